#pragma once
// Revenue-centre checks for exam charges: the department a revenue code
// names, and whether an exam item is locked in the billing database.

#include <QString>

class clsTransactionValidations {
public:
    // "XRAY DEPARTMENT" for " xr "; "" for a code outside the list.
    QString ReturnRevenueCenterName(const QString &RevenueID) const;
    // True when the first row's `fixed` reads "Y" (any case, blanks cut).
    // Runs on SearchRecordset, which must be closed; it is closed again
    // afterwards, also when the read fails.
    bool ReturnExamLocking(const QString &strParamRevenueID, const QString &strParamItemID) const;

    // Flags kept for the caller; nothing here sets them.
    bool ItemsFound = false;
    bool ActiveItemsFound = false;
};
