#pragma once
// The ledger lines a refund voucher posts under its number (the refund,
// the doctor's payment and tax, the charge cancelled) and the text of a
// cancelled charge: each must match the stored voucher of the same visit,
// once, to the cent. A refund line without its voucher would take money
// off a visit with no document behind it.

#include "server/ProcRegistry.h"
#include "server/core/Money.h"
#include "server/procs/store/Visits.h"

#include <QString>

namespace srv::store {

// "R" followed by eight digits.
bool isVoucherNumber(const QString &number);

// True when a line belongs to a refund voucher: every refund ("RV", or "99"
// for a Medicare refund) under any reference and in entry type D or C (a
// 'P' line is a doctor's fee), and the other codes a voucher posts when the
// reference is a voucher number.
bool isRefundLine(const QString &refNum, const QString &revenueId, const QString &drCr);

// Refuses the refund line (not yet written) that its voucher does not
// carry: an unknown voucher, another visit, a code the refund type does not
// post, another doctor, another amount, or a code already posted.
void checkRefundLine(ProcContext &ctx, const Visit &visit, const QString &refNum,
                     const QString &revenueId, const QString &drCr, const QString &doctor, Money amount);

// The same for the text of the charge a voucher cancels ("CA", "MT", "DX",
// "SP" under a voucher number): its voucher, visit, code and amount.
void checkRefundSpecification(ProcContext &ctx, const QString &idNum,
                              const QString &refNum, const QString &revenueId, Money amount);

} // namespace srv::store
