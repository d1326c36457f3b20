#pragma once
// The report runner of ModZEVA: every report window opens its template with
// OpenReport (and OpenSubreport for subreports), may offer the Excel export,
// and ends with ShowReport, which prints at once or hands the report to a
// new viewer window. There is one open report at a time, the runner's own:
// only these functions open, fill and release it; CurrentReport() reads it.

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

// The one open report (null when none): set by OpenReport, released by the
// next OpenReport, by a direct print and by the closing of a viewer window.
std::shared_ptr<report::Report> CurrentReport();

// Opens the template REPORTFILE into CurrentReport (the previous report is
// released first, so it stays empty when the opening fails), stamps the
// hospital's name (upper case) and address (proper case), re-points every
// table to Billing and fills the parameter fields by position: element i
// fills field i, surplus elements are ignored, fields beyond the list get no
// value. "\" in the path is read as "/". A template missing from the client's
// report folder is taken from the shipped folders (ResolveReportFile).
// Throws report::Error (missing template, faulty template, a value that does
// not fit its field).
void OpenReport(const QString &ReportFile, const QVariantList &Params);
// The same on DATABASE, stamped with the hospital's name as it is written
// and the clerk's code only (the discount form's opener).
void OpenReportOn(const QString &ReportFile, const QString &Database, const QVariantList &Params);

// Fills the parameters of the subreport SUBREPORTNAME of CurrentReport by
// position. Throws report::Error when no report is open or the template has
// no subreport of that name.
void OpenSubreport(const QString &SubreportName, const QVariantList &Params);

// DirectPrint: prints CurrentReport on the program's printer without a
// dialog and releases it. Otherwise shows it in a new viewer window:
// frmReportViewervbModal (modal: returns when it closes) or frmReportViewer
// (a child window of the main window; returns at once). The report's data is
// read before the viewer opens, so a failing data command throws
// report::Error to the caller and no window opens.
void ShowReport(bool ShowGroupTree, const QString &Caption, bool DirectPrint, bool Modal);

// The two forms of the export question.
enum class ExportQuestion {
    Report, // "Do you wish to export the report?", title "Export Report to Disk"
    File,   // "Do you want to export the file?", information icon, the program's title
};

// The Excel export offer: asks, and on Yes writes CurrentReport as Excel
// (.xlsx; format 29, or 21 in the file form when the caller says so) to
// ExcelExportFolder() as ExcelExportFileName(...) and tells where. Export
// faults throw report::Error to the caller.
void ExportReportToExcel(const QString &ReportFile, ExportQuestion Question = ExportQuestion::Report,
                         int FormatCode = 29);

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

// Releases CurrentReport (a direct print and the closing of a viewer).
void ReleaseCurrentReport();


// The open report's laid-out document, read once per opening (the export
// and the viewer share it). Throws report::Error when no report is open.
std::shared_ptr<const report::Document> CurrentReportDocument();

// Test seams: where report data comes from (default: the shared
// connection) and the clock of the export file name (default: now).
void SetReportDataSource(report::DataSource *source);
void SetReportClock(std::function<QDateTime()> clock);
