#pragma once
// The report runner of ModZEVA: a report window makes a ReportRunner where
// it prints, opens its template with open() (and openSubreport() for
// subreports), may offer the Excel export, and ends with show(), which
// prints at once or hands the report to a new viewer window. Each run owns
// its report until then; there is no program-wide open report.

#include "app/ReportPrinting.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace report {
class DataSource;
}

// The two forms of the export question.
enum class ExportQuestion {
    Report, // "Do you wish to export the report?", title "Export Report to Disk"
    File,   // "Do you want to export the file?", information icon, the program's title
};

// One run of a report: the window that prints makes one where it prints
// and opens, fills, exports and shows its report through it. A run holds at
// most one report; nothing outside the run reads it.
class ReportRunner {
public:
    ReportRunner() = default;
    ReportRunner(const ReportRunner &) = delete;
    ReportRunner &operator=(const ReportRunner &) = delete;

    // Opens the template REPORTFILE as the run's report (its previous report
    // is released first, so it stays empty when the opening fails), stamps
    // the hospital's name (upper case) and address (proper case), re-points
    // every table to Billing and fills the parameter fields by position:
    // element i fills field i, surplus elements are ignored, fields beyond
    // the list get no value. "\" in the path is read as "/". A template
    // missing from the client's report folder is taken from the shipped
    // folders (ResolveReportFile). Throws report::Error (missing template,
    // faulty template, a value that does not fit its field).
    void open(const QString &ReportFile, const QVariantList &Params);
    // The same on DATABASE, stamped with the hospital's name as it is
    // written and the clerk's code only (the discount form's opener).
    void openOn(const QString &ReportFile, const QString &Database, const QVariantList &Params);

    // Fills the parameters of the subreport SUBREPORTNAME of the run's
    // report by position. Throws report::Error when no report is open or the
    // template has no subreport of that name.
    void openSubreport(const QString &SubreportName, const QVariantList &Params);

    // The Excel export offer: asks, and on Yes writes the run's report as
    // Excel (.xlsx; format 29, or 21 in the file form when the caller says
    // so) to ExcelExportFolder() as ExcelExportFileName(...) and tells
    // where. Export faults throw report::Error to the caller.
    void exportToExcel(const QString &ReportFile, ExportQuestion Question = ExportQuestion::Report,
                       int FormatCode = 29);

    // DirectPrint: prints the run's report on the program's printer without
    // a dialog and releases it. Otherwise hands it to a new viewer window,
    // which owns it from then on (the run is empty again):
    // frmReportViewervbModal (modal: returns when it closes) or
    // frmReportViewer (a child window of the main window; returns at once).
    // The report's data is read before the viewer opens, so a failing data
    // command throws report::Error to the caller and no window opens.
    void show(bool ShowGroupTree, const QString &Caption, bool DirectPrint, bool Modal);

    // The run's report (null when none is open).
    std::shared_ptr<report::Report> report() const { return m_report; }
    // Its laid-out document, read once per opening (the export and the
    // viewer share it). Throws report::Error when no report is open.
    std::shared_ptr<const report::Document> document();
    // The document of REPORT read from SOURCE as document() reads it. It
    // touches nothing but the two, so a thread of its own may call it.
    static std::shared_ptr<const report::Document> read(const report::Report &report, report::DataSource &source);
    // Hands the run the document of its report, read elsewhere (read()).
    void setDocument(std::shared_ptr<const report::Document> doc) { m_doc = std::move(doc); }
    // Lets the report go.
    void release();

private:
    std::shared_ptr<report::Report> m_report;
    std::shared_ptr<const report::Document> m_doc;
};

// The user's documents folder, or the home folder when there is none.
QString ExcelExportFolder();
// "<template base name>.yyyy.MM.dd.hh.mm.ss.xlsx".
QString ExcelExportFileName(const QString &ReportFile, const QDateTime &at);

// "<program folder>/REPORTS_<client>": the value start-up gives ReportFolder.
QString ClientReportFolder(const QString &clientName);
// The shipped templates: "reports" beside the program, else where the
// install rule puts them (share/zeva/reports of the prefix the program is
// installed in), else reports/ of the source tree it was built from.
QString ShippedReportRoot();
// Where a template is really read from: the path itself when the file
// exists, else the same file name in the shipped REPORTS_<ClientName>
// folder, else in the shipped REPORTS_DEFAULT folder; the path as given
// (separators normalised) when none exists. Callers that test a template
// for existence test this path.
QString ResolveReportFile(const QString &ReportFile);

// Test seams: where report data comes from (default: the shared
// connection), the clock of the export file name (default: now) and who
// is told of each report a run shows or prints, with its document, just
// before the viewer opens or the printer gets it (default: nobody).
void SetReportDataSource(report::DataSource *source);
// The source a test installed; null: the shared connection.
report::DataSource *ReportDataSource();
void SetReportClock(std::function<QDateTime()> clock);
using ReportRunObserver =
    std::function<void(const std::shared_ptr<report::Report> &, const std::shared_ptr<const report::Document> &)>;
void SetReportRunObserver(ReportRunObserver observer);
