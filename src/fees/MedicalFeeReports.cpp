/*
 * Maps a report type to a template file, a caption and an ordered parameter list by way of one
 * table, and answers the questions about which fields a type uses. Lookups upper-case the type
 * first, so callers may pass any letter case. The medical fee collection is not in the table:
 * isFeeCollection recognises it and feeCollectionParams builds its values separately.
 */
#include "fees/MedicalFeeReports.h"

namespace fees {

namespace {

// Names the order and content of a parameter list, so that reports with the same list share one
// case in planFeeReport.
enum class Params {
    ChargesDoctorFirst,  // doctor untrimmed, start, end, Company, Address1
    PaymentKind1,        // doctor, start, end, "1", account code, account name
    PaymentKind2,        // the same with "2"
    Ledger,              // doctor, start, end, account code, account name
    Receivable,          // start, end, doctor, account code, Company, Address1
};

struct Row {
    const char *type; // upper-cased
    const char *file;
    const char *balancesFile; // "With Balances" ticked; null when the report has none
    Params params;
    bool tree;
};

// The types must be written in upper case, as find compares them with upper-cased text. A new
// report with a known parameter list needs only a row.
const Row Rows[] = {
    {"DOCTORS REPORT", "DoctorsReport.rpt", "DoctorsReport_WBalances.rpt", Params::ChargesDoctorFirst, false},
    {"DOCTOR CHARGES DETAILED", "DoctorsReportDetailed.rpt", "DoctorsReportDetailed_WBalances.rpt",
     Params::ChargesDoctorFirst, true},
    {"DOCTORS PAYMENT REPORT", "DoctorsPayment.rpt", nullptr, Params::PaymentKind1, false},
    {"OUTSTANDING DOCTOR CHARGES", "DoctorsPayment.rpt", nullptr, Params::PaymentKind2, false},
    {"OUTSTANDING DOCTOR CHARGES DETAILED", "DoctorsPaymentDetail.rpt", nullptr, Params::PaymentKind2, false},
    {"OUTSTANDING DOCTOR CHARGES SUMMARY", "DoctorsPaymentSummary.rpt", nullptr, Params::PaymentKind2, false},
    {"PF PATIENT'S LEDGER", "DoctorsPFAccountLedger.rpt", nullptr, Params::Ledger, false},
    {"PF AR REPORT AGING", "PFARReportVer2.rpt", nullptr, Params::Receivable, false},
    {"PF AR REPORT AGING DETAILED", "PFARReportVer2Detailed.rpt", nullptr, Params::Receivable, false},
    {"PF AR REPORT", "PFARReport.rpt", nullptr, Params::Receivable, false},
};

const Row *find(const QString &reportType)
{
    // The whole text must match, so "PF AR Report" does not pick the aging rows; surrounding
    // blanks make it fail.
    const QString type = reportType.toUpper();
    for (const Row &r : Rows)
        if (type == QLatin1String(r.type))
            return &r;
    return nullptr;
}

} // namespace

QString feeDateText(const QDate &date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

std::optional<FeeReportPlan> planFeeReport(const QString &reportType, const FeeReportFields &f)
{
    const Row *row = find(reportType);
    // An unknown type, the fee collection included, gives no plan.
    if (!row)
        return std::nullopt;
    FeeReportPlan plan;
    // The balances choice is ignored for reports without such a file: "PF AR Report" opens
    // PFARReport.rpt either way.
    plan.templateName = QLatin1String(f.withBalances && row->balancesFile ? row->balancesFile : row->file);
    plan.caption = reportType;
    plan.groupTree = row->tree;
    const QString doctor = f.doctorCode.trimmed();
    const QString start = feeDateText(f.start), end = feeDateText(f.end);
    const QString code = f.accountCode.trimmed(), name = f.accountName.trimmed();
    switch (row->params) {
    // The only case that sends the doctor code as typed; the others use the trimmed one.
    case Params::ChargesDoctorFirst: plan.params = {f.doctorCode, start, end, f.company, f.address1}; break;
    case Params::PaymentKind1: plan.params = {doctor, start, end, QStringLiteral("1"), code, name}; break;
    case Params::PaymentKind2: plan.params = {doctor, start, end, QStringLiteral("2"), code, name}; break;
    case Params::Ledger: plan.params = {doctor, start, end, code, name}; break;
    case Params::Receivable: plan.params = {start, end, doctor, code, f.company, f.address1}; break;
    }
    return plan;
}

bool feeReportUsesAccount(const QString &reportType)
{
    const Row *row = find(reportType);
    // An unknown type gives false. Of the known ones, only those with the charges list send no
    // account code.
    return row && row->params != Params::ChargesDoctorFirst;
}

bool feeReportAllowsEmptyDoctor(const QString &reportType)
{
    // Exact match: the two aging reports are not covered.
    return reportType.toUpper() == QLatin1String("PF AR REPORT");
}

bool isFeeCollection(const QString &reportType)
{
    return reportType.toUpper() == QLatin1String("MEDICAL FEE COLLECTION");
}

QVariantList feeCollectionParams(const FeeCollectionFields &f)
{
    const QString user = f.userCode.trimmed();
    return {feeDateText(f.start),
            feeDateText(f.end),
            f.address1,
            f.certifierName,
            f.certifierTitle,
            f.collectionHead,
            f.collectionHeadTitle,
            user,
            user == QLatin1String("ALL") ? QStringLiteral("ALL USERS") : f.userName,
            f.controlNo,
            f.categoryCode.trimmed()};
}

} // namespace fees
