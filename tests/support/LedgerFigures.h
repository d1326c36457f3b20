#pragma once
// A visit's figures as the ledger window shows them (the ledger's own
// procedure), for tests that check a save moved them by exactly its sums.

#include "app/ModFunctionsBasic.h"
#include "app/SharedConnection.h"
#include "platform/runtime/Currency.h"

namespace testsupport {

struct LedgerFigures {
    bool found = false;
    Currency hospitalBill, profFee, medicare, totalPayment;
    Currency balance() const { return hospitalBill + profFee - medicare - totalPayment; }
};

inline LedgerFigures ledgerFigures(const QString &idNum)
{
    db::Recordset rs = SharedConnection().execute(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill '")
                                                  + SqlQuote(idNum) + QStringLiteral("'"));
    LedgerFigures f;
    if (rs.eof())
        return f;
    auto c = [&rs](const char *name) { return Currency::fromVariant(rs.value(QString::fromLatin1(name))); };
    f.found = true;
    f.hospitalBill = c("HospitalBill");
    f.profFee = c("ProfFee");
    f.medicare = c("Medicare");
    f.totalPayment = c("TotalPayment");
    return f;
}

} // namespace testsupport
