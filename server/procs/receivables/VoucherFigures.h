#pragma once
// What a refund voucher's ledger lines say: the refund (its 'R' lines) and
// the doctor's tax withheld under it (its 'W' lines, as a positive figure);
// the voucher paid out refund - tax. And the columns and figures every
// listing of refund vouchers shares, read for the whole listing at once.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>
#include <QSet>

namespace srv {

struct VoucherFigures {
    Money refund = 0, tax = 0;
};

// Vouchers whose figures one statement reads: far below the bound-value
// limits of both engines, few statements for a year's listing.
inline constexpr int kVouchersPerStatement = 400;

// The statement that sums the ledger lines of COUNT vouchers in one line
// table, each bound as its number and its visit in turn: one row per voucher
// with lines, the number and visit as sent (so they match back exactly,
// whatever the case of the lines' own), the refund lines ('R') and the tax
// lines ('W', as the ledger signs them: the tax withheld is minus that sum).
// LGRP is compared trimmed and in capitals; the lines are found by index.
// Read once over the live lines and, with ARCHIVE, once over the archived
// ones (a settled visit's voucher lines go there with its other lines).
inline QString voucherFiguresSql(bool inPatient, int count, bool archive = false)
{
    return store::onLineHalf(
        QStringLiteral("SELECT k.column1, k.column2, "
                       "coalesce(sum(CASE WHEN upper(trim(l.LGRP)) = 'R' THEN l.NetAmount ELSE 0 END), 0) AS Refund, "
                       "coalesce(sum(CASE WHEN upper(trim(l.LGRP)) = 'W' THEN l.NetAmount ELSE 0 END), 0) AS Tax "
                       "FROM (VALUES %1) AS k JOIN {lines} l ON l.RefNum = k.column1 AND l.IDNum = k.column2 "
                       "GROUP BY k.column1, k.column2")
            .arg(QStringList(count, QStringLiteral("(?, ?)")).join(QStringLiteral(", "))),
        inPatient, archive);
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

// A voucher of a listing (number and visit as the voucher table has them,
// trimmed) and the listing's columns for it.
struct RefundRow {
    QString voucher, idNum;
    QVariantList row;
};

// Appends each voucher of ROWS to OUT, in their order, its row followed by
// the voucher's refund, tax withheld and net (what it paid out). A voucher
// whose lines take the refund back to 0 is no refund any more and is left
// out. The figures of all the vouchers are read set-wise, a few hundred
// vouchers a statement, in the line table of each voucher's visit.
inline void appendRefundRows(ProcContext &ctx, QList<RefundRow> rows, ResultSet &out)
{
    using namespace store;
    // Keyed by the voucher and visit as sent: a voucher listed twice is read once.
    const auto key = [](const RefundRow &r) { return r.voucher + QChar(0) + r.idNum; };
    QHash<QString, VoucherFigures> figures;
    for (const bool inPatient : {false, true}) {
        QVariantList pairs;
        QSet<QString> seen;
        for (const RefundRow &r : std::as_const(rows))
            if (isInPatientNumber(r.idNum) == inPatient && !seen.contains(key(r))) {
                seen.insert(key(r));
                pairs << r.voucher << r.idNum;
            }
        const bool archived = !pairs.isEmpty() && archiveHoldsLines(ctx, inPatient);
        for (qsizetype i = 0; i < pairs.size(); i += 2 * kVouchersPerStatement) {
            const QVariantList part = pairs.mid(i, 2 * kVouchersPerStatement);
            for (const bool archive : {false, true}) {
                if (archive && !archived)
                    continue;
                const ResultSet sums = ctx.query(voucherFiguresSql(inPatient, int(part.size() / 2), archive), part);
                for (const auto &s : sums.rows) {
                    VoucherFigures &f = figures[str(s.at(0)) + QChar(0) + str(s.at(1))];
                    f.refund += moneyFromColumn(s.at(2));
                    f.tax -= moneyFromColumn(s.at(3));
                }
            }
        }
    }
    for (RefundRow &r : rows) {
        const auto [refund, tax] = figures.value(key(r));
        if (refund == 0)
            continue;
        r.row << moneyValue(refund) << moneyValue(tax) << moneyValue(refund - tax);
        out.rows.push_back(std::move(r.row));
    }
}

} // namespace srv
