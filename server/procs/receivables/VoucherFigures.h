#pragma once
// What a refund voucher's ledger lines say: the refund (its 'R' lines) and
// the doctor's tax withheld under it (its 'W' lines, as a positive figure);
// the voucher paid out refund - tax. And the columns and figures every
// listing of refund vouchers shares.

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

// The columns of a listing of refund vouchers: the voucher and its patient,
// account and recipient, the listing's own MIDDLE columns, then the
// voucher's figures.
inline QStringList refundListColumns(const QStringList &middle)
{
    return QStringList{QStringLiteral("VoucherNum"), QStringLiteral("VoucherDate"), QStringLiteral("IDNum"),
                       QStringLiteral("HospNum"),    QStringLiteral("PatientName"), QStringLiteral("AccountNum"),
                       QStringLiteral("Company"),    QStringLiteral("RefundType"),  QStringLiteral("Recipient")}
           + middle + QStringList{QStringLiteral("Refund"), QStringLiteral("TaxWithheld"), QStringLiteral("NetRefund")};
}

// Appends the voucher's refund, tax withheld and net (what it paid out) to
// ROW. False, ROW as it was, when its lines take the refund back to 0: the
// voucher is no refund any more and is left out of the listing.
inline bool appendRefundFigures(ProcContext &ctx, const QString &voucher, const QString &idNum, QVariantList &row)
{
    const auto [refund, tax] = voucherFigures(ctx, voucher, idNum);
    if (refund == 0)
        return false;
    row << shell::moneyValue(refund) << shell::moneyValue(tax) << shell::moneyValue(refund - tax);
    return true;
}

} // namespace srv
