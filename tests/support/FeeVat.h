#pragma once
// The VAT memo lines a generator wrote beside doctors' fees, each held to the
// VAT rule: what the fee before it (same visit and doctor) contains.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/rules/Vat.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/TestLooks.h"

#include <QStringList>

namespace testsupport {

// "visit doctor: fee F, VAT V" for each VAT line that is not the rule's
// figure of its fee; COUNT gets how many VAT lines were read.
inline QStringList feeVatMismatches(srv::Session &s, int &count)
{
    QStringList out;
    count = 0;
    for (const char *table : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"}) {
        const QString sql = QStringLiteral(
            "SELECT v.IDNum, v.ItemID, v.Amount, (SELECT f.Amount FROM %1 f WHERE f.IDNum = v.IDNum AND "
            "f.ItemID = v.ItemID AND f.LGRP = 'F' AND f.LineID < v.LineID ORDER BY f.LineID DESC LIMIT 1) "
            "FROM %1 v WHERE v.RevenueID = 'VT'")
                                .arg(QLatin1String(table));
        for (const auto &row : engineQuery(s, sql).rows) {
            ++count;
            const srv::Money fee = srv::store::moneyFromColumn(row.at(3));
            const srv::Money vat = srv::store::moneyFromColumn(row.at(2));
            if (row.at(3).isNull() || srv::vat::contained(fee) != vat)
                out << QStringLiteral("%1 %2: fee %3, VAT %4")
                           .arg(row.at(0).toString(), row.at(1).toString(), srv::moneyText(fee), srv::moneyText(vat));
        }
    }
    return out;
}

} // namespace testsupport
