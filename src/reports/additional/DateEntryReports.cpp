/*
 * Turns a report selector and the values read from a date-range window into a ready report run:
 * template, values, caption, export offer and group tree. reportOf() compares the selector with
 * one row after another, and the first match answers; a selector without a row gives nothing,
 * which the caller has to tell the user. The smaller functions prepare what goes in: the pickers'
 * preset, the status digit and the radiologist code. Nothing here touches a window or keeps
 * changing state, so the same input gives the same answer.
 */
#include "reports/additional/DateEntryReports.h"

using reportkit::ExportOffer;
using reportkit::Mdy;
using reportkit::ReportRun;

namespace dateentry {

namespace {


// Builds one row of the table. The defaults are the ClientKQF offer and no group tree, so a row
// names them only where it differs. The values are handed on in the order written, without names,
// so they must not be reordered.
ReportRun row(const char *templateName, QVariantList params, const char *caption,
              ExportOffer offer = ExportOffer::ClientKQF, bool groupTree = false)
{
    ReportRun r;
    r.templateName = QString::fromLatin1(templateName);
    r.params = std::move(params);
    r.caption = QString::fromLatin1(caption);
    r.exportOffer = offer;
    r.groupTree = groupTree;
    // The window stays open with its values: OK may be pressed again.
    r.closesWindow = false;
    return r;
}

} // namespace

// Only the radiologist and ISIC rows look at the window; the other rows answer for either one.
std::optional<ReportRun> reportOf(const Inputs &in)
{
    const QString &t = in.reportType;
    const QString S = Mdy(in.start), E = Mdy(in.end);
    const QString &Co = in.company, &Ad = in.address;
    const bool radio = in.window == Window::Radio;
    // The radiologist window has no cut-off box: its flag is always 0.
    const QVariant cutOff = QVariant::fromValue<qint16>(!radio && in.cutOff ? 1 : 0);
    // The transmittal-aging rows also offer the export to client "PZV".
    const ExportOffer agingOffer = in.client == QLatin1String("PZV") ? ExportOffer::EveryClient : ExportOffer::ClientKQF;

    // The empty texts hold places in the list: S has to stay the seventh value and E the ninth.
    if (t == QLatin1String("KRN REPORT"))
        return row("DailyOPDChargesBC_KRN.rpt",
                   {QString(), Ad, QString(), QString(), QString(), QString(), S, QStringLiteral("M"), E},
                   "Daily Charges");
    if (t == QLatin1String("Radio Report") && radio)
        return row("RadiologistPatientList.rpt", {in.radiologist, S, E, QStringLiteral("XR")},
                   "Radiologist PatientList");
    if (t == QLatin1String("TRANSMITTED SOA - SUMMARY"))
        return row("ListOfTransmittedSOA.rpt", {S, E, Co, Ad}, "List of Transmitted SOA");
    if (t == QLatin1String("TRANSMITTED SOA - DETAILED"))
        return row("ListOfTransmittedSOADetailed.rpt", {S, E, Co, Ad}, "List of Transmitted SOA");
    if (t == QLatin1String("TRANSMITTAL AGING"))
        return row("TransmittalAging.rpt", {S, E, Co, Ad, in.userName, cutOff},
                   "Aging - Transmitted Accounts (Summary)", agingOffer);
    if (t == QLatin1String("TRANSMITTAL AGING - DETAILED"))
        return row("TransmittalAgingDetailed.rpt", {S, E, Co, Ad, in.userName, cutOff},
                   "Aging - Transmitted Accounts (Detailed)", agingOffer);
    if (t == QLatin1String("HMO LEDGER"))
        return row("TransmittedOutstandingBalances.rpt", {S, E, QString(), Co, Ad, in.userName}, "HMO LEDGER",
                   ExportOffer::EveryClientFile, true);
    if (t == QLatin1String("ALLOCATED HOSPITAL BILL PAYMENTS"))
        return row("SummaryOfHospitalBillPayments.rpt", {S, E, Co, Ad}, "");
    if (t == QLatin1String("ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED"))
        return row("SummaryOfHospitalBillPaymentsDetailed.rpt", {S, E, Co, Ad},
                   "Summary of Allocated Hospital Bill Payments");
    // The receivable date-range window opens the same template with an
    // account and two signatures: this window's values fill that list, with
    // every account and no signatures.
    if (t == QLatin1String("PF ALLOCATED PAYMENTS"))
        return row("DoctorsAllocatedPayment.rpt", {S, E, QString(), Co, Ad, QString(), QString()},
                   "Summary of Allocated Prof. Fee", ExportOffer::EveryClientFile);
    // The "Department" tick changes only the template; both templates take the same five values.
    // In the radiologist window the condition fails and the selector ends at nullopt.
    if (t == QLatin1String("ISIC Report") && !radio)
        return row(in.department ? "ISICChargesByDepartment.rpt" : "ISICCharges.rpt", {S, E, in.isicStatus, Co, Ad},
                   "ISIC Charges Report");
    // This version has a single template, so the "Department" tick has no effect on it.
    if (t == QLatin1String("ISIC Report Ver 2") && !radio)
        return row("ISICCHARGESV1.rpt", {S, E, in.isicStatus, Co, Ad}, "ISIC Charges Report");
    return std::nullopt;
}

bool Presets(int formType, const QDate &today, QDate &start, QDate &end)
{
    switch (formType) {
    case 1:
    case 5:
    case 6:
        start = end = today;
        return true;
    // Counting both ends, the range holds eight days: on 10 March it runs from 3 March to 10
    // March.
    case 2:
        end = today;
        start = today.addDays(-7);
        return true;
    case 3:
        // June still belongs to the first half: 30 June gives 1 January to 30 June, and 1 July
        // gives 1 July to 31 December. The end can therefore lie after today.
        if (today.month() > 6) {
            start = QDate(today.year(), 7, 1);
            end = QDate(today.year(), 12, 31);
        } else {
            start = QDate(today.year(), 1, 1);
            end = QDate(today.year(), 6, 30);
        }
        return true;
    case 4:
        end = today;
        start = QDate(today.year(), today.month(), 1);
        return true;
    // START and END are left untouched here, so a caller must not use them after false.
    default:
        return false;
    }
}

QString IsicStatus(bool paid, bool posted)
{
    // Paid is asked first and wins: with both flags true the answer is "0".
    if (paid)
        return QStringLiteral("0");
    return posted ? QStringLiteral("2") : QStringLiteral("1");
}

QString RadiologistCode(const QString &boxText)
{
    // Only the first dash counts: "12-NAME-X" gives "12". A code in the list must therefore hold
    // no dash itself.
    const qsizetype dash = boxText.indexOf(QLatin1Char('-'));
    return (dash < 0 ? boxText : boxText.left(dash)).trimmed();
}

const QList<Opener> &openers()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each text must match its row in reportOf() letter for letter, or the window opened
    // for it finds no report.
    static const QList<Opener> o = {
        {QStringLiteral("TRANSMITTAL AGING"), Window::DateEntry},
        {QStringLiteral("TRANSMITTAL AGING - DETAILED"), Window::DateEntry},
        {QStringLiteral("TRANSMITTED SOA - SUMMARY"), Window::DateEntry},
        {QStringLiteral("TRANSMITTED SOA - DETAILED"), Window::DateEntry},
        {QStringLiteral("HMO LEDGER"), Window::DateEntry},
        {QStringLiteral("ALLOCATED HOSPITAL BILL PAYMENTS"), Window::DateEntry},
        {QStringLiteral("ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED"), Window::DateEntry},
        {QStringLiteral("PF ALLOCATED PAYMENTS"), Window::DateEntry},
        {QStringLiteral("KRN REPORT"), Window::DateEntry},
        {QStringLiteral("ISIC Report"), Window::DateEntry},
        {QStringLiteral("ISIC Report Ver 2"), Window::DateEntry},
        {QStringLiteral("Radio Report"), Window::Radio},
    };
    return o;
}

} // namespace dateentry
