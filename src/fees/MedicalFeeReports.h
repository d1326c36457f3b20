#pragma once
// The doctors' fee reports of the fee report window: for each report type,
// the template, its parameter list and how the viewer shows it. No widgets,
// so the whole table is tested without a window.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace fees {

// The window's fields as they stand when OK is pressed.
struct FeeReportFields {
    QString doctorCode; // as typed: the doctors' charges reports get it untrimmed
    QDate start, end;
    QString accountCode, accountName;
    bool withBalances = false;
    QString company, address1;
};

struct FeeReportPlan {
    QString templateName; // "DoctorsReport.rpt"
    QVariantList params;  // by position
    QString caption;      // the viewer's caption
    bool groupTree = false;
};

// The plan of REPORTTYPE (compared upper-cased; the caption keeps it as
// passed); nothing for a type the window does not print.
std::optional<FeeReportPlan> planFeeReport(const QString &reportType, const FeeReportFields &fields);

// Whether the report reads the account fields, and whether it takes an
// empty doctor code (every doctor) without a search.
bool feeReportUsesAccount(const QString &reportType);
bool feeReportAllowsEmptyDoctor(const QString &reportType);

// True for the fee-collection run ("Medical Fee Collection").
bool isFeeCollection(const QString &reportType);

// The fee-collection report's values (they are printed as given).
struct FeeCollectionFields {
    QDate start, end;
    QString address1;
    QString certifierName, certifierTitle;
    QString collectionHead, collectionHeadTitle;
    QString userCode, userName;
    QString controlNo;
    QString categoryCode;
};

inline const char *const FeeCollectionTemplate = "MedicalFeeCollection.rpt";
inline const char *const FeeCollectionCaption = "Medical Fee Collection Report";

// The eleven values of MedicalFeeCollection.rpt.
QVariantList feeCollectionParams(const FeeCollectionFields &fields);

// Dates as the templates and the run procedures take them.
QString feeDateText(const QDate &date);

} // namespace fees
