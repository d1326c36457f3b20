#include "app/ReportRunner.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/TextFunctions.h"
#include "app/ReportPrinting.h"
#include "app/frmReportViewer.h"
#include "app/frmReportViewervbModal.h"
#include "platform/forms/Ui.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/viewer/ReportPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#ifndef ZEVA_REPORTS_DIR
#define ZEVA_REPORTS_DIR ""
#endif

namespace {

report::DataSource *g_source = nullptr;
std::function<QDateTime()> g_clock;
// Inside a function: a test may install its observer while statics are
// still being set up.
ReportRunObserver &observer()
{
    static ReportRunObserver o;
    return o;
}

QString normalised(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// The file NAME in DIR, letters in any case (templates were named on a
// file system that ignores case); empty when absent.
QString findIn(const QString &dir, const QString &name)
{
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    const QDir d(dir);
    if (!d.exists())
        return QString();
    const QString exact = d.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = d.entryList(QDir::Files);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return QString();
}

} // namespace

QString ClientReportFolder(const QString &clientName)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/REPORTS_") + clientName;
}

QString ShippedReportRoot()
{
    const QDir program(QCoreApplication::applicationDirPath());
    // Beside the program, then where the install rule puts them (relative to
    // the program, so an installed tree may move), then the source tree of a build.
    for (const QString &candidate : {program.filePath(QStringLiteral("reports")),
                                     program.filePath(QStringLiteral(ZEVA_INSTALLED_REPORTS_DIR))}) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    return QStringLiteral(ZEVA_REPORTS_DIR);
}

QString ResolveReportFile(const QString &ReportFile)
{
    const QString path = normalised(ReportFile);
    const QFileInfo fi(path);
    if (fi.isFile())
        return path;
    const QString name = fi.fileName();
    QString found = findIn(fi.path(), name);
    const QString root = ShippedReportRoot();
    if (found.isEmpty() && !root.isEmpty()) {
        if (!ClientName.isEmpty())
            found = findIn(root + QStringLiteral("/REPORTS_") + ClientName, name);
        if (found.isEmpty())
            found = findIn(root + QStringLiteral("/REPORTS_DEFAULT"), name);
    }
    return found.isEmpty() ? path : found;
}

namespace {

// Opens REPORTFILE (the run's previous report released first, so none is
// open when the opening fails): STAMP sets what the opener sets, PARAMS fill
// the fields by position, and it is laid out on the system's paper, not the
// one the template was drawn on.
std::shared_ptr<report::Report> openAs(const QString &ReportFile, const QVariantList &Params,
                                       const std::function<void(report::Report &)> &stamp)
{
    std::shared_ptr<report::Report> rpt = report::Report::open(ResolveReportFile(ReportFile));
    stamp(*rpt);
    if (!Params.isEmpty())
        rpt->setParameterValues(Params);
    rpt->setPageLayout(report::onSystemPaper(rpt->pageLayout()));
    return rpt;
}

} // namespace

void ReportRunner::open(const QString &ReportFile, const QVariantList &Params)
{
    release();
    m_report = openAs(ReportFile, Params, [](report::Report &rpt) {
        rpt.setCompanyName(Company.toUpper());
        rpt.setCompanyAddress(ProperCase(Address1));
        rpt.setUserCode(EmployeeCode);
        rpt.setUserName(shellUser().employeename());
        // The embedded server has no per-table log-on: the shared
        // connection already is the user's session.
        rpt.setDatabase(QStringLiteral("Billing"));
    });
}

void ReportRunner::openOn(const QString &ReportFile, const QString &Database, const QVariantList &Params)
{
    release();
    m_report = openAs(ReportFile, Params, [&Database](report::Report &rpt) {
        rpt.setCompanyName(Company);
        rpt.setUserCode(EmployeeCode);
        rpt.setDatabase(Database);
    });
}

void ReportRunner::openSubreport(const QString &SubreportName, const QVariantList &Params)
{
    if (!m_report)
        throw report::Error(QStringLiteral("No report is open."));
    report::Report &sub = m_report->subreport(SubreportName);
    sub.setDatabase(QStringLiteral("Billing"));
    if (!Params.isEmpty())
        sub.setParameterValues(Params);
    m_doc.reset();
}

void ReportRunner::release()
{
    m_report.reset();
    m_doc.reset();
}

std::shared_ptr<const report::Document> ReportRunner::document()
{
    if (!m_report)
        throw report::Error(QStringLiteral("No report is open."));
    if (m_doc)
        return m_doc;
    if (g_source) {
        m_doc = read(*m_report, *g_source);
    } else {
        report::ConnectionDataSource source(SharedConnection());
        m_doc = read(*m_report, source);
    }
    return m_doc;
}

std::shared_ptr<const report::Document> ReportRunner::read(const report::Report &report, report::DataSource &source)
{
    // The viewer shows the first page while later pages are formatted as
    // they are turned to, printed or exported.
    return report.run(source, report::Report::Pages::OnDemand);
}

void ReportRunner::show(bool ShowGroupTree, const QString &Caption, bool DirectPrint, bool Modal)
{
    // Read the data first: a failing command reaches the caller, not a
    // half-built window. A large report's rows take a while to read.
    std::shared_ptr<const report::Document> doc;
    {
        forms::Hourglass busy;
        doc = document();
    }
    if (observer())
        observer()(m_report, doc);
    if (DirectPrint) {
        PrintReportDocument(*doc);
        release();
        return;
    }
    // From here the viewer owns the report.
    std::shared_ptr<report::Report> rpt = std::move(m_report);
    release();
    if (Modal) {
        QPointer<frmReportViewervbModal> v = forms::newInstance<frmReportViewervbModal>();
        // Handed first: setting the caption loads the window.
        v->setReport(std::move(rpt), std::move(doc));
        v->ShowGroupTree = ShowGroupTree;
        v->setCaption(Caption);
        v->DirectPrint = false;
        v->showModal();
        // Hidden instead of closed: close it, so its report is released.
        if (v && v->isLoaded())
            v->unload();
        return;
    }
    auto *v = forms::newInstance<frmReportViewer>();
    v->setReport(std::move(rpt), std::move(doc));
    v->ShowGroupTree = ShowGroupTree;
    v->setCaption(Caption);
    v->DirectPrint = false;
    v->show();
}

QString ExcelExportFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

QString ExcelExportFileName(const QString &ReportFile, const QDateTime &at)
{
    return QFileInfo(normalised(ReportFile)).completeBaseName() + QLatin1Char('.')
           + at.toString(QStringLiteral("yyyy.MM.dd.HH.mm.ss")) + QStringLiteral(".xlsx");
}

void ReportRunner::exportToExcel(const QString &ReportFile, ExportQuestion Question, int FormatCode)
{
    using namespace forms;
    const QDateTime now = g_clock ? g_clock() : QDateTime::currentDateTime();
    const QString path = QDir(ExcelExportFolder()).filePath(ExcelExportFileName(ReportFile, now));
    Answer a;
    int code = 29;
    if (Question == ExportQuestion::Report) {
        a = MsgBox(QStringLiteral("Do you wish to export the report?"), Buttons::YesNo,
                   QStringLiteral("Export Report to Disk"));
    } else {
        a = MsgBox(QStringLiteral("Do you want to export the file?"), Buttons::YesNo | Icon::Information);
        if (FormatCode == 21)
            code = 21;
    }
    if (a != Answer::Yes)
        return;
    report::exportFile(*document(), path, code);
    MsgBox(QStringLiteral("Report was successfully exported to ") + path, Icon::Information,
           QStringLiteral("Information"));
}

void SetReportDataSource(report::DataSource *source)
{
    g_source = source;
}

report::DataSource *ReportDataSource()
{
    return g_source;
}

void SetReportClock(std::function<QDateTime()> clock)
{
    g_clock = std::move(clock);
}

void SetReportRunObserver(ReportRunObserver told)
{
    observer() = std::move(told);
}
