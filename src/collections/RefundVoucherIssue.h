#pragma once
// Issuing a refund voucher: the record, the voucher number and the charge
// lines the refund makes on the admission's bill, written together in one
// transaction. No widgets; the refund-voucher window uses it.

#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>
#include <stdexcept>
#include "platform/runtime/ProcCall.h"

namespace db {
class Connection;
}

namespace collections {

// One voucher as it is saved.
struct RefundVoucherEntry {
    QString voucherNum; // "R" + 8 digits once issued
    QString idNum, hospNum, accountNum;
    QString refundType; // "A" to "H"; "D" is "C" with withholding tax
    QString doctorCode;
    QString description; // the charge cancelled by types E to H
    QString recipient, relationship;
    QString userCode;
    Currency refundAmount;   // what the voucher pays: the amount less the tax
    Currency payment;        // paid to the doctor (types C and D)
    Currency withholdingTax; // withheld from the doctor
};

struct RefundChargeLine {
    QString revenueId;
    QString doctorCode;
    Currency amount;
    QString letter;           // "D" or "P"
    bool withDescription = false; // also records the special-procedure text
};

// The figures of a new voucher from the window's boxes: AMOUNT the amount to
// refund, PAYMENT the doctor's payment, TAX the tax withheld from him. With
// tax, the voucher pays the amount less the tax and type "C" becomes "D".
// Returns why the boxes are refused ("" when V was filled): the amount must
// be above 0, the payment and the tax not negative and together within it.
QString FillRefundFigures(RefundVoucherEntry &v, Currency amount, Currency payment, Currency tax);
extern const QString RefundTooMuch;

// The revenue code each refund type posts besides its refund line
// ("CA", "MT", "DX", "SP"), or "" when none.
QString RefundChargeCode(const QString &refundType);

// The lines a new voucher posts: the refund ("99" for Medicare, else "RV");
// for types C/D the doctor's payment "FP" and, for D, his withholding "WD";
// for E to H the charge cancelled, negated. The refund line of type D is the
// payment and the tax together, so the credit used up is what the doctor's
// fee is settled by.
QList<RefundChargeLine> RefundChargeLines(const RefundVoucherEntry &v);

// "R" and the counter as eight digits (123 gives R00000123).
QString VoucherNumber(qint64 counter);

// The command texts.
ProcCall SaveRefundVoucherCommand(const RefundVoucherEntry &v);
ProcCall RefundChargeLineCommand(const RefundVoucherEntry &v, const RefundChargeLine &line);
ProcCall RefundSpecificationCommand(const RefundVoucherEntry &v, const RefundChargeLine &line);
inline constexpr char NextRefundVoucherNumberSql[] =
    "SELECT ( ISNULL(LastRVNum, 0 ) + 1 ) as RVNum FROM BILLING..tbBillRefundVoucherNumber";

// The counter table holds no row.
class RefundCounterMissing : public std::runtime_error {
public:
    RefundCounterMissing();
};

// Issues a new voucher on CONN in one transaction: draws the next number
// (the write lock is held from the first command, so two workstations never
// draw the same one), saves the voucher under it, advances the counter and
// posts the lines. Returns the number. On any failure everything is rolled
// back and the error is thrown: no voucher, no line, no number used.
QString IssueRefundVoucher(db::Connection &conn, RefundVoucherEntry v);

} // namespace collections
