/*
 * Sends a laid-out report to a QPrinter, picks the system's paper size and derives a name for the
 * printed copy. printDirect looks up a device and hands over to printDocument, which paints
 * straight to a device or, when the printer has an output file name, through writeReportFile and
 * its scratch file. Both routes end in paint, which sets the page layout before the painter begins
 * and draws page after page. Failures travel as Error exceptions, and printDirect turns them into
 * false.
 */
#include "platform/report/viewer/ReportPrinter.h"

#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"

#include <QPainter>
#include <QRegularExpression>
#include <QPrinter>
#include <QPrinterInfo>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <cstdint>

namespace report {

QPageSize systemPageSize()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid())
        return printer.defaultPageSize();
#if defined(__GLIBC__) && defined(_NL_PAPER_WIDTH)
    // glibc returns these two items as integers, in millimetres, stored in the pointer itself, so
    // the pointer is converted and never dereferenced.
    const auto w = int(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    const auto h = int(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    // Only sides between 51 and 1999 mm count as paper; anything else falls through to the
    // territory list.
    if (w > 50 && h > 50 && w < 2000 && h < 2000) {
        const QPageSize byId(QPageSize::id(QSizeF(w, h), QPageSize::Millimeter, QPageSize::FuzzyMatch));
        return byId.isValid() && byId.id() != QPageSize::Custom ? byId
                                                                 : QPageSize(QSizeF(w, h), QPageSize::Millimeter);
    }
#endif
    switch (QLocale::system().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

QPageLayout onSystemPaper(const QPageLayout &designed)
{
    QPageLayout pl = designed;
    pl.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    pl.setPageSize(systemPageSize(), designed.margins());
    pl.setMargins(designed.margins());
    return pl;
}

QString printName(const Document &doc)
{
    QString name = doc.templateName.isEmpty() ? doc.title : doc.templateName;
    if (!doc.subject.isEmpty())
        name += QLatin1Char('_') + doc.subject;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    // A run of other characters becomes one underscore: title "A/R Aging" with subject "300001"
    // gives "A_R_Aging_300001". "Report" appears only when template name, title and subject are
    // all empty.
    name.replace(unsafe, QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

namespace {

void paint(const Document &doc, QPrinter &printer)
{
    printer.setFullPage(true); // the report places its own margins
    QPageLayout pl = doc.pageLayout;
    pl.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    pl.setMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageLayout(pl);
    printer.setDocName(printName(doc));
    QPainter p;
    if (!p.begin(&printer))
        throw Error(QStringLiteral("The printer %1 cannot be opened").arg(printer.printerName()));
    for (int i = 0; i < doc.pageCount(); ++i) {
        // begin() already opens the first page, so newPage() is called only from the second on;
        // calling it for page 0 would put out a blank sheet.
        if (i > 0 && !printer.newPage())
            throw Error(QStringLiteral("The printer %1 stopped at page %2").arg(printer.printerName()).arg(i + 1));
        renderPage(doc, i, p);
    }
    p.end();
}

} // namespace

void printDocument(const Document &doc, QPrinter &printer)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty())
        return paint(doc, printer);
    // The printer writes only to a name: it is given the writer's scratch
    // file, never the name the user chose. Owner-only: it holds patient data.
    writeReportFile(
        file,
        [&](srv::FileWriter &out) {
            // The destructor puts the chosen name back even when paint throws, so the caller's
            // printer never keeps pointing at the scratch file.
            struct Back {
                QPrinter &printer;
                QString file;
                ~Back() { printer.setOutputFileName(file); }
            } back{printer, file};
            printer.setOutputFileName(out.scratchName());
            paint(doc, printer);
        },
        {.ownerOnly = true});
}

bool printDirect(const Document &doc, const QString &printerName)
{
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    // Only Error becomes false; other exceptions still reach the caller.
    try {
        printDocument(doc, printer);
    } catch (const Error &) {
        return false;
    }
    return true;
}

} // namespace report
