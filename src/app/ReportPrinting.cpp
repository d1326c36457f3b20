#include "app/ReportPrinting.h"

#include "platform/forms/Ui.h"
#include "platform/report/viewer/ReportPrinter.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The print dialog proposes a file named after the report and its visit.
QPrinter &printerFor(const report::Document &doc)
{
    QPrinter &p = forms::printer();
    p.setDocName(report::printName(doc));
    return p;
}

// A file chosen for one print is not reused: the next print would silently
// overwrite it with another patient's statement. A file the clerk chose in
// the print dialog (Print to File, PDF) is named once written: nothing
// else shows where it went.
void printAndForgetFile(const report::Document &doc, QPrinter &p, bool chosenInDialog)
{
    const QString file = chosenInDialog ? p.outputFileName() : QString();
    {
        struct Forget {
            QPrinter &p;
            ~Forget() { p.setOutputFileName(QString()); }
        } forget{p};
        forms::Hourglass busy; // every page is formatted and sent now
        report::printDocument(doc, p);
    }
    if (!file.isEmpty())
        forms::MsgBox(QStringLiteral("The report was printed to the file %1.").arg(QDir::toNativeSeparators(file)),
                      forms::Icon::Information);
}

} // namespace

void PrintReportDocument(const report::Document &doc)
{
    QPrinter &p = printerFor(doc);
    // No printer installed and no file chosen: the print dialog lets the
    // user print to a PDF file instead of failing.
    const bool ask = QPrinterInfo::availablePrinters().isEmpty() && p.outputFileName().isEmpty();
    if (ask && !forms::printDialog(QStringLiteral("Print")))
        return;
    printAndForgetFile(doc, p, ask);
}

bool PrintReportWithDialog(const report::Document &doc)
{
    QPrinter &p = printerFor(doc);
    if (!forms::printDialog(QStringLiteral("Print")))
        return false;
    printAndForgetFile(doc, p, true);
    return true;
}
