/*
 * Holds ledger lines that belong to a refund voucher to what the stored voucher says. isRefundLine
 * decides whether a line falls under these rules, and checkRefundLine then loads the voucher,
 * works out the amount, entry type and doctor its refund type allows for the code, and looks for
 * an earlier posting. checkRefundSpecification applies the voucher, visit, code and amount rules
 * to the text of a cancelled charge. Failures throw through refuseLine, and nothing is written
 * here, so the checks have to run before the insert.
 */
#include "server/procs/store/RefundLines.h"
#include "server/procs/store/LineTables.h"

#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"

#include <QRegularExpression>

namespace srv::store {

namespace {

// The charge each refund type cancels, by the code it posts.
QString cancelledChargeCode(const QString &type)
{
    // A type outside this table yields an empty string, which equals none of the four codes, so
    // such a voucher cancels no charge.
    static const QHash<QString, QString> codes{{QStringLiteral("E"), QStringLiteral("CA")},
                                               {QStringLiteral("F"), QStringLiteral("MT")},
                                               {QStringLiteral("G"), QStringLiteral("DX")},
                                               {QStringLiteral("H"), QStringLiteral("SP")}};
    return codes.value(type);
}

// Must list the same codes as the values in cancelledChargeCode: a code added there alone would
// not be recognised as a voucher's line.
bool isCancelledChargeCode(const QString &code)
{
    return code == QLatin1String("CA") || code == QLatin1String("MT") || code == QLatin1String("DX")
        || code == QLatin1String("SP");
}

// The voucher as the checks compare it: texts trimmed, the type in capitals, amounts as Money.
struct StoredVoucher {
    QString idNum, type, doctor;
    Money refund = 0, tax = 0;
};

// Throws when the voucher is missing or belongs to another admission, so callers go on with a
// voucher of their own visit.
StoredVoucher storedVoucher(ProcContext &ctx, const QString &refNum, const QString &idNum)
{
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT IDNum, coalesce(RefundType, '') AS RefundType, coalesce(DoctorCode, '') AS DoctorCode, "
                       "RefundAmount, WithholdingTax FROM Billing__tbBillRefundVoucher WHERE VoucherNum = ?"),
        {refNum});
    if (r.rows.empty())
        refuseLine(QStringLiteral("refund voucher '%1' is not on file; a refund line needs its stored voucher")
                   .arg(refNum));
    const auto &row = r.rows.front();
    // Filled by position: the order of the SELECT list and that of the struct's members must stay
    // the same. A NULL amount reads as 0.
    StoredVoucher v{str(row.value(0)).trimmed(), str(row.value(1)).trimmed().toUpper(),
                    str(row.value(2)).trimmed(), moneyFromColumn(row.value(3)), moneyFromColumn(row.value(4))};
    if (v.idNum.compare(idNum.trimmed(), Qt::CaseInsensitive) != 0)
        refuseLine(QStringLiteral("refund voucher '%1' is for admission %2, not %3").arg(refNum, v.idNum, idNum));
    return v;
}

} // namespace

bool isVoucherNumber(const QString &number)
{
    // Surrounding blanks and a small "r" are accepted, so " r00000012 " counts as a voucher
    // number, while "R123" does not.
    static const QRegularExpression form(QStringLiteral("^R[0-9]{8}$"), QRegularExpression::CaseInsensitiveOption);
    return form.match(number.trimmed()).hasMatch();
}

bool isRefundLine(const QString &refNum, const QString &revenueId, const QString &drCr)
{
    const QString code = revenueId.trimmed().toUpper();
    // A refund under any reference, as a debit or a credit, is a voucher's;
    // a doctor's line of the code is a fee of its doctor.
    if ((code == QLatin1String("RV") || code == QLatin1String("99")) && drCr.trimmed().toUpper() != QLatin1String("P"))
        return true;
    // These codes also occur on lines that have nothing to do with a refund, so here the reference
    // decides.
    return isVoucherNumber(refNum)
        && (code == QLatin1String("FP") || code == QLatin1String("WD") || isCancelledChargeCode(code));
}

void checkRefundLine(ProcContext &ctx, const Visit &visit, const QString &refNum,
                     const QString &revenueId, const QString &drCr, const QString &doctor, Money amount)
{
    const QString code = revenueId.trimmed().toUpper();
    const StoredVoucher v = storedVoucher(ctx, refNum.trimmed(), visit.idNum);

    // What the voucher's type posts under this code: the amount, the entry
    // type and whether the line names the voucher's doctor. The refund line
    // of a fee refund with tax (D) is the payment and the tax together; the
    // other types refund what the voucher pays.
    std::optional<Money> expected;
    // "D" is the entry type of the refund itself and of a cancelled charge; the latter is a debit
    // with a negative amount. A type E voucher of 250.00 thus posts its CA line as D for -250.00.
    QString letter = QStringLiteral("D");
    bool doctorLine = false;
    if (code == QLatin1String("RV") && v.type != QLatin1String("B"))
        expected = v.type == QLatin1String("D") ? v.refund + v.tax : v.refund;
    else if (code == QLatin1String("99") && v.type == QLatin1String("B"))
        expected = v.refund;
    else if (code == QLatin1String("WD") && v.type == QLatin1String("D")) {
        expected = v.tax;
        letter = QStringLiteral("P");
        doctorLine = true;
    } else if (code == QLatin1String("FP") && (v.type == QLatin1String("C") || v.type == QLatin1String("D"))) {
        // EXPECTED stays empty for the doctor's payment, because it has a range and no fixed
        // amount. With a refund of 900.00, 900.00 or 450.00 passes and 900.01 is refused.
        letter = QStringLiteral("P");
        doctorLine = true;
    } else if (isCancelledChargeCode(code) && cancelledChargeCode(v.type) == code)
        expected = -v.refund;
    else
        refuseLine(QStringLiteral("refund voucher '%1' of type %2 posts no '%3' line").arg(refNum, v.type, code));

    // Compared exactly as passed, without trimming or capitals. LETTER is D or P, so a refund
    // entered as C, which isRefundLine does recognise, is refused here.
    if (drCr != letter)
        refuseLine(QStringLiteral("the '%1' line of refund voucher '%2' is of entry type %3, not %4")
                   .arg(code, refNum, letter, drCr));
    if (doctorLine && doctor.trimmed().compare(v.doctor, Qt::CaseInsensitive) != 0)
        refuseLine(QStringLiteral("refund voucher '%1' is for doctor '%2', not '%3'").arg(refNum, v.doctor, doctor));
    // The doctor is paid at most what the voucher pays.
    if (code == QLatin1String("FP") && (amount <= 0 || amount > v.refund))
        refuseLine(QStringLiteral("the doctor's payment %1 on refund voucher '%2' must be above 0 and at most %3")
                   .arg(moneyText(amount), refNum, moneyText(v.refund)));
    // Exact comparison works because Money is a whole number of ten-thousandths; there is no
    // rounding to allow for.
    if (expected && amount != *expected)
        refuseLine(QStringLiteral("the '%1' line of refund voucher '%2' is %3, not %4")
                   .arg(code, refNum, moneyText(*expected), moneyText(amount)));
    // Posted once, wherever its line went since: consolidated into an
    // admission (or back), or moved to the archive with its settled visit.
    for (const bool inPatient : {true, false})
        for (const QString &table : {lineTable(inPatient), lineTable(inPatient) + QStringLiteral("Old")})
            if (!scalar(ctx, QStringLiteral("SELECT 1 FROM %1 WHERE RefNum = ? AND RevenueID = ? LIMIT 1").arg(table),
                        {refNum.trimmed(), code})
                     .isNull())
                refuseLine(QStringLiteral("the '%1' line of refund voucher '%2' is already posted").arg(code, refNum));
}

void checkRefundSpecification(ProcContext &ctx, const QString &idNum,
                              const QString &refNum, const QString &revenueId, Money amount)
{
    const QString code = revenueId.trimmed().toUpper();
    // Text of an ordinary charge passes without a query; the rules below are for a cancelling code
    // under a voucher number.
    if (!isVoucherNumber(refNum) || !isCancelledChargeCode(code))
        return;
    const StoredVoucher v = storedVoucher(ctx, refNum.trimmed(), idNum);
    if (!isWholeCents(amount))
        refuseLine(QStringLiteral("the amount %1 is finer than a cent").arg(moneyText(amount)));
    if (cancelledChargeCode(v.type) != code)
        refuseLine(QStringLiteral("refund voucher '%1' of type %2 posts no '%3' line").arg(refNum, v.type, code));
    // The text carries the same negative amount as the ledger line it describes, so a voucher of
    // 250.00 needs -250.00 here.
    if (amount != -v.refund)
        refuseLine(QStringLiteral("the '%1' line of refund voucher '%2' is %3, not %4")
                   .arg(code, refNum, moneyText(-v.refund), moneyText(amount)));
}

} // namespace srv::store
