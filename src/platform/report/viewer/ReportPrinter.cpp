#include "platform/report/viewer/ReportPrinter.h"

#include "platform/report/Error.h"
#include "platform/report/Render.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

void printDocument(const Document &doc, QPrinter &printer)
{
    printer.setFullPage(true); // the report places its own margins
    QPageLayout pl = doc.pageLayout;
    pl.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    pl.setMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageLayout(pl);
    printer.setDocName(doc.title.isEmpty() ? doc.templateName : doc.title);
    QPainter p;
    if (!p.begin(&printer))
        throw Error(QStringLiteral("The printer %1 cannot be opened").arg(printer.printerName()));
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !printer.newPage())
            throw Error(QStringLiteral("The printer %1 stopped at page %2").arg(printer.printerName()).arg(i + 1));
        renderPage(doc, i, p);
    }
    p.end();
}

bool printDirect(const Document &doc, const QString &printerName)
{
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    try {
        printDocument(doc, printer);
    } catch (const Error &) {
        return false;
    }
    return true;
}

} // namespace report
