/*
 * Turns the choices of the disbursement window into a Plan: a template name, its parameter list
 * and the export question to ask. The functions for single reports share one parameter prefix from
 * head() and append their own values, whose order differs from report to report. The remittance
 * functions pair a preparing procedure with the layout that belongs to it, and two helpers clean
 * the exported text and write it to a folder. Nothing here keeps state or opens a report, so a
 * plan depends on its arguments alone.
 */
#include "fees/DisbursementReports.h"

#include "platform/report/Export.h"
#include "platform/runtime/ProcCall.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace disbreports {

namespace {

const QString kTax = QStringLiteral("W");

// The code goes to the report as a parameter, the title is the heading sent with it.
struct Patient {
    QString code, title;
};

// The main tab's patient group and title (In, Cash, AR tested first).
Patient mainPatient(QChar p)
{
    if (p == QLatin1Char('I'))
        return {QStringLiteral("I"), QStringLiteral("IN-PATIENT TRANSACTIONS (CASH)")};
    if (p == QLatin1Char('C'))
        return {QStringLiteral("C"), QStringLiteral("CASH TRANSACTIONS")};
    if (p == QLatin1Char('A'))
        return {QStringLiteral("A"), QStringLiteral("AR TRANSACTIONS")};
    // Any other letter counts as out-patient here, whereas accountingReport falls back to
    // in-patient.
    return {QStringLiteral("O"), QStringLiteral("OUT-PATIENT TRANSACTIONS")};
}

// The dash variant is for layouts that get the text as a suffix: copy 2 gives " - BANK COPY" with
// it and "BANK COPY" without. Values other than 1 and 2 read as both copies, in step with
// copyCode.
QString copyText(int copy, bool dash)
{
    const QString d = dash ? QStringLiteral(" - ") : QString();
    if (copy == 1)
        return d + QStringLiteral("LOCAL COPY");
    if (copy == 2)
        return d + QStringLiteral("BANK COPY");
    return d + QStringLiteral("BOTH BANK & LOCAL");
}

// Keeps the number sent within 1 to 3: 2 stays 2, while 0 or 7 becomes 3.
int copyCode(int copy) { return copy == 1 || copy == 2 ? copy : 3; }

// Needs both the option and a doctor; a field of blanks counts as no doctor.
bool hasDoctor(const MainChoice &c, const Common &v) { return c.perDoctor && !v.doctor.trimmed().isEmpty(); }

// Only this client gets the question; for the others the plan asks nothing.
Ask kqf(const Common &v) { return v.client == QLatin1String("KQF") ? Ask::Report : Ask::None; }

// The eight leading parameters, in the order the callers build on. TO is passed separately because
// postedReport puts the from date there as well; a value added here would shift all that the
// callers append.
QVariantList head(const Common &v, const QString &to, int copy)
{
    return {v.from, to, v.doctor, v.company, copy, v.address, v.user, kTax};
}

} // namespace

Plan mainReport(const MainChoice &c, const Common &v)
{
    const Patient p = mainPatient(c.patient);
    const bool ar = p.code == QLatin1String("A");
    int copy = copyCode(c.copy);
    Plan plan;
    // Mode 1 is decided before the grouping, so a Day or WTax choice has no effect on the detailed
    // report. The card and check reports test Day first instead.
    if (c.mode == 1) {
        if (hasDoctor(c, v)) {
            plan.templ = QStringLiteral("rptDoctorsReportDetailsPayroll.rpt");
            // The per-doctor layout gets copy number 4 whatever was chosen, but the text below
            // still follows c.copy: choice 2 sends 4 together with " - BANK COPY".
            copy = 4;
        } else {
            plan.templ = ar ? QStringLiteral("rptDoctorsReportDetailsAR.rpt") : QStringLiteral("rptDoctorsReportDetails.rpt");
        }
    } else if (c.group == Group::Day) {
        // Reached in the modes other than 1. Day goes before the AR test because it has an AR
        // layout of its own.
        plan.templ = ar ? QStringLiteral("rptDoctorsReportGroupByDayAR.rpt") : QStringLiteral("rptDoctorsReportGroupByDay.rpt");
    } else if (ar) {
        plan.templ = c.group == Group::WTax ? QStringLiteral("rptDoctorsReportAR_GroupbyWTax.rpt")
                                            : QStringLiteral("rptDoctorsReportAR.rpt");
    } else {
        plan.templ = c.group == Group::WTax ? QStringLiteral("rptDoctorsReport_GroupbyWTax.rpt")
                                            : QStringLiteral("rptDoctorsReport.rpt");
    }
    // Eleven values in all: the eight of head, then copy text, patient code and title.
    plan.params = head(v, v.to, copy) << copyText(c.copy, true) << p.code << p.title;
    plan.ask = kqf(v);
    return plan;
}

Plan cardReport(const TabChoice &c, const Common &v)
{
    Plan plan;
    // Day wins over the mode, so modes 1 and 2 open the same template with it. WTax counts only in
    // mode 2; in mode 1 the details template is used with or without it.
    if (c.group == Group::Day)
        plan.templ = QStringLiteral("rptDoctorsReportDetails_CardbyDay.rpt");
    else if (c.mode == 2)
        plan.templ = c.group == Group::WTax ? QStringLiteral("rptDoctorsReport_Card_GroupbyWTax.rpt")
                                            : QStringLiteral("rptDoctorsReport_Card.rpt");
    else
        plan.templ = QStringLiteral("rptDoctorsReportDetails_Card.rpt");
    const QString patient = c.outPatient ? QStringLiteral("O") : QStringLiteral("I");
    const QString title = c.outPatient ? QStringLiteral("OUT-PATIENT TRANSACTIONS (CARD)")
                                       : QStringLiteral("IN-PATIENT TRANSACTIONS (CARD)");
    // Here the patient code goes before the copy text, the reverse of mainReport and checkReport,
    // and the text has no dash.
    plan.params = head(v, v.to, copyCode(c.copy)) << patient << copyText(c.copy, false) << title;
    plan.ask = kqf(v);
    return plan;
}

Plan checkReport(const TabChoice &c, const Common &v)
{
    Plan plan;
    if (c.group == Group::Day)
        plan.templ = QStringLiteral("rptDoctorsReport_CheckGroupbyDay.rpt");
    else if (c.mode == 2)
        plan.templ = c.group == Group::WTax ? QStringLiteral("rptDoctorsReport_Check_GroupbyWTax.rpt")
                                            : QStringLiteral("rptDoctorsReport_Check.rpt");
    else
        plan.templ = QStringLiteral("rptDoctorsReportDetails_Check.rpt");
    // Ten values: copy text, then patient code, and no title.
    plan.params = head(v, v.to, copyCode(c.copy)) << copyText(c.copy, false)
                                                  << (c.outPatient ? QStringLiteral("O") : QStringLiteral("I"));
    // The check report asks the file question for every client, unlike the reports that use kqf.
    plan.ask = Ask::File;
    return plan;
}

Plan postedReport(const MainChoice &c, const Common &v)
{
    Plan plan;
    plan.templ = c.detailed ? QStringLiteral("rptDoctorsReportDetailsPosted.rpt")
                            : QStringLiteral("rptDoctorsReportPosted.rpt");
    const int copy = copyCode(c.copy);
    // The from date fills both date places, so v.to is not used: the posted report covers one
    // date. For all copies the text is empty instead of "BOTH BANK & LOCAL". Any patient but O is
    // sent as I, so C and A are not told apart here. The ask stays at None.
    plan.params = head(v, v.from, copy) << (copy == 3 ? QString() : copyText(copy, false))
                                        << (c.patient == QLatin1Char('O') ? QStringLiteral("O") : QStringLiteral("I"));
    return plan;
}

Plan accountingReport(const MainChoice &c, const Common &v)
{
    Plan plan;
    if (c.detailed)
        plan.templ = c.group == Group::WTax ? QStringLiteral("rptDoctorsReport_AR_POSTED_Details_GroupbyWTax.rpt")
                                            : QStringLiteral("rptDoctorsReport_AR_POSTED_Details.rpt");
    else
        plan.templ = c.group == Group::WTax ? QStringLiteral("rptDoctorsReport_AR_POSTED_GroupbyWTax.rpt")
                                            : QStringLiteral("rptDoctorsReport_AR_POSTED.rpt");
    const int copy = copyCode(c.copy);
    // In-patient is the starting value; only O, C and A replace it.
    QString patient = QStringLiteral("I"), type, title;
    if (c.patient == QLatin1Char('O') || c.patient == QLatin1Char('C') || c.patient == QLatin1Char('A'))
        patient = c.patient;
    // The order decides the type. C and A win over the transaction, so A with Card gives "AR". O
    // with Cash gives "CC" under the out-patient title, while O with Card passes that test and
    // gives "CD", the same type as for in-patients; the patient code sent beside it keeps the two
    // apart.
    if (c.patient == QLatin1Char('C'))
        type = QStringLiteral("CA"), title = QStringLiteral("CASH TRANSACTION");
    else if (c.patient == QLatin1Char('A'))
        type = QStringLiteral("AR"), title = QStringLiteral("AR TRANSACTION");
    // Out-patients' check and card postings are documents of their own, as
    // the in-patients' are.
    else if (c.patient == QLatin1Char('O') && c.trans == Trans::Cash)
        type = QStringLiteral("CC"), title = QStringLiteral("OUT-PATIENT TRANSACTION");
    else if (c.trans == Trans::Check)
        type = QStringLiteral("CH"), title = QStringLiteral("CHECK TRANSACTION");
    else if (c.trans == Trans::Card)
        type = QStringLiteral("CD"), title = QStringLiteral("CARD TRANSACTION");
    else
        type = QStringLiteral("CC"), title = QStringLiteral("IN-PATIENT TRANSACTION - CASH");
    // Twelve values: after head come copy text (empty for all copies), patient, type and title.
    plan.params = head(v, v.to, copy) << (copy == 3 ? QString() : copyText(copy, true)) << patient << type << title;
    plan.ask = kqf(v);
    return plan;
}

Plan localCopyReport(const MainChoice &c, const Common &v)
{
    Plan plan;
    // Leaves templ empty and fills why, which is how a caller can tell that there is no report to
    // open.
    if (!hasDoctor(c, v)) {
        plan.why = QStringLiteral("The local copy is printed for one doctor. Choose \"Per Doctor\" and pick the "
                                  "doctor first.");
        return plan;
    }
    plan.templ = QStringLiteral("rptDoctorsReportDetailsPayroll.rpt");
    const Patient p = mainPatient(c.patient);
    // Uses the template of the per-doctor details but sends copy 1 and the local text, whatever
    // c.copy holds.
    plan.params = head(v, v.to, 1) << copyText(1, true) << p.code << p.title;
    plan.ask = kqf(v);
    return plan;
}

Remittance mainRemittance(QChar patient)
{
    if (patient == QLatin1Char('C'))
        return {QStringLiteral("sp_Report_BankRemittance_Disk_Cash"), QStringLiteral("DiskStringReportCash.rpt")};
    if (patient == QLatin1Char('A'))
        return {QStringLiteral("sp_Report_BankRemittance_Disk_AR"), QStringLiteral("DiskStringReportAR.rpt")};
    if (patient == QLatin1Char('O'))
        return {QStringLiteral("sp_Report_BankRemittance_Disk_OP"), QStringLiteral("DiskStringReportOP.rpt")};
    return {QStringLiteral("sp_Report_BankRemittance_Disk"), QStringLiteral("DiskStringReport.rpt")};
}

Remittance checkRemittance()
{
    // Has its own procedure but shares the layout of the in-patient remittance.
    return {QStringLiteral("sp_Report_BankRemittance_Disk_Check"), QStringLiteral("DiskStringReport.rpt")};
}

Remittance cardRemittance()
{
    return {QStringLiteral("sp_Report_BankRemittance_Disk_Card"), QStringLiteral("DiskStringReportCard.rpt")};
}

ProcCall remittanceCommand(const Remittance &r, const QString &from, const QString &to, const QString &user)
{
    // The procedure names in Remittance carry no database prefix; it is added here.
    return ProcCall(QStringLiteral("Billing..") + r.procedure, {from, to, user});
}

// Works on bytes and splits at CR, taking an LF that follows as part of the same line end; an LF
// without a CR stays inside its line. For example " A", CR LF, CR LF, " B", CR LF comes out as
// "A", CR LF, "B".
QByteArray RewriteExportText(const QByteArray &text)
{
    QByteArray out;
    bool started = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype end = text.indexOf('\r', i);
        // A last line without a CR runs to the end of the text; i then becomes n + 1 and the loop
        // stops.
        if (end < 0)
            end = n;
        QByteArray line = text.mid(i, end - i);
        i = end + 1;
        if (i < n && end < n && text.at(i) == '\n')
            ++i;
        if (line.isEmpty())
            continue;
        // Only the first blank goes, so further indentation stays: two blanks before a value leave
        // one.
        if (line.at(0) == ' ')
            line.remove(0, 1);
        // The separator is written ahead of each line but the first, so none follows the last.
        if (started)
            out += "\r\n";
        out += line;
        started = true;
    }
    return out;
}

QString writeFileSafely(const QString &folder, const QString &name, const QByteArray &bytes)
{
    // Checked before the path is joined: a separator or a dot name could make the result point
    // outside FOLDER.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        throw std::runtime_error("The export file name is not a plain file name.");
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isDir())
        throw std::runtime_error(QStringLiteral("The folder %1 does not exist.").arg(folder).toStdString());
    // Made absolute, so the path returned to the caller does not depend on the current directory.
    const QString path = QDir(dir.absoluteFilePath()).filePath(name);
    // Never the database or its files; owner-only, it holds what doctors are paid.
    report::writeReportFile(
        path, [&](auto &out) { out.write(bytes); }, {.ownerOnly = true, .what = QStringLiteral("the file")});
    return path;
}

Plan consolidatedReport(bool detailed, bool groupByTax, const QString &remittance, const QString &from,
                        const QString &to, const QString &company)
{
    Plan plan;
    if (detailed)
        plan.templ = groupByTax ? QStringLiteral("rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt")
                                : QStringLiteral("rptDoctorsReport_Acctng_Consolidated_Details.rpt");
    else
        plan.templ = groupByTax ? QStringLiteral("rptDoctorsReport_Acctng_Consolidated_WTax.rpt")
                                : QStringLiteral("rptDoctorsReport_Acctng_Consolidated.rpt");
    // This list does not use head: the remittance value comes first, the dates last, and the copy
    // text is fixed to the bank copy.
    plan.params = {remittance, company, QStringLiteral(" - BANK COPY"), from, to};
    plan.ask = Ask::File;
    return plan;
}

} // namespace disbreports
