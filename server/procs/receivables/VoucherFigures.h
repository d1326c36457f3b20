#pragma once
// What a refund voucher's ledger lines say: the refund (its 'R' lines) and
// the doctor's tax withheld under it (its 'W' lines, as a positive figure);
// the voucher paid out refund - tax.

#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

namespace srv {

struct VoucherFigures {
    Money refund = 0, tax = 0;
};

inline VoucherFigures voucherFigures(ProcContext &ctx, const QString &voucher, const QString &idNum)
{
    using namespace shell;
    const ResultSet lines =
        ctx.query(QStringLiteral("SELECT LGRP, NetAmount FROM %1 WHERE RefNum = ? AND IDNum = ?")
                      .arg(lineTable(isInPatientNumber(idNum))),
                  {voucher, idNum});
    VoucherFigures f;
    for (const auto &l : lines.rows) {
        const QString lgrp = str(l.at(0)).trimmed().toUpper();
        if (lgrp == QLatin1String("R"))
            f.refund += moneyFromColumn(l.at(1));
        else if (lgrp == QLatin1String("W"))
            f.tax -= moneyFromColumn(l.at(1));
    }
    return f;
}

} // namespace srv
