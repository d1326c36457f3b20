/*
 * Totals a visit's lines into the debit, credit, fee and Medicare figures of one object.
 * ComputeDebitCreditAndBalance copies the lines out of the shared search record set, closes it,
 * and hands them to ComputeFromLines. There each line is sorted by its two codes into running
 * totals, and the setters are called only after the last line, so a bad amount leaves the earlier
 * figures whole.
 */
#include "dataaccess/clsAccountStatus.h"

#include "dataaccess/ProcedureClass.h"
#include "platform/runtime/TextFunctions.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The computation's command runs on the search record set like any search.
class AccountStatusCommands : public ProcedureClass {
public:
    AccountStatusCommands() : ProcedureClass("clsAccountStatus", &SearchRecordset) {}
};

Currency cents(Currency c) { return c.roundedHalfAwayFromZero(2); }

// The line's amount as posted; a NULL amount counts as 0 everywhere.
Currency amountOf(const QVariant &v)
{
    // Turns the conversion error into db::Error, the one error type callers are promised.
    try {
        return Currency::fromVariant(v);
    } catch (const std::invalid_argument &) {
        throw db::Error(QStringLiteral("A line's amount \"%1\" is no number.").arg(v.toString()));
    }
}

struct Totals {
    Currency creditWith, creditWithout, debitWith, debitWithout, feeDebit, feeCredit, payment, deposit,
        debitNoPayDep, creditNoPayDep, creditNoFeesMedicare, debitNoFeesMedicare;
    // Kept out of the credit totals, because the balances subtract it later through the deduction;
    // adding it there too would count it twice.
    Currency share;  // S: "SS" credits and "MF" fee rows
    Currency mcredit; // N: "MN" credits
    Currency mdebit;  // P: "MP" debits
    // Set by the mere presence of an MN credit or MP debit, even one of amount 0.
    bool adjusted = false;

    // C and D lines enter the totals with and without fees alike, P lines only those with. Other
    // codes add nothing.
    void add(const QString &code, const QString &revenue, Currency raw)
    {
        const Currency two = cents(raw);
        const auto addCents = [](Currency &total, Currency a) { total = cents(total + a); };
        if (code == u"C") {
            // Payments and deposits count as credit but stay out of creditNoPayDep.
            if (revenue == u"PY" || revenue == u"PP") {
                addCents(revenue == u"PY" ? payment : deposit, two);
                addCents(creditNoFeesMedicare, two);
                addCents(creditWith, raw);
                addCents(creditWithout, raw);
            } else if (revenue == u"SS") {
                addCents(share, two);
            } else if (revenue == u"MN") {
                addCents(mcredit, two);
                adjusted = true;
            } else {
                addCents(creditNoPayDep, two);
                addCents(creditNoFeesMedicare, two);
                addCents(creditWith, raw);
                addCents(creditWithout, raw);
            }
        } else if (code == u"D") {
            if (revenue == u"MP") {
                addCents(mdebit, two);
                adjusted = true;
            } else {
                addCents(debitWith, raw);
                addCents(debitWithout, raw);
                addCents(debitNoPayDep, two);
                addCents(debitNoFeesMedicare, two);
            }
        } else if (code == u"P") {
            if (revenue == u"MD") {
                // Fee totals are not rounded here: two lines of 10.004 make feeDebit 20.008, while
                // debitNoPayDep gets 20.00.
                debitWith += raw;
                feeDebit += raw;
                debitNoPayDep += two;
            } else if (revenue == u"MF") {
                addCents(share, two);
            } else {
                creditWith += raw;
                feeCredit += raw;
                creditNoPayDep += two;
            }
        }
    }
};

} // namespace

clsAccountStatus::~clsAccountStatus()
{
    // Closes the record set whoever opened it, so no other search may be in progress when this
    // object is destroyed.
    ReleaseSearchRecordset();
}

bool clsAccountStatus::EstablishedConnection(const QString &, const QString &) const
{
    return false;
}

bool clsAccountStatus::ComputeDebitCreditAndBalance(const QString &AdmissionNumber)
{
    QList<QVariantList> lines;
    {
        AccountStatusCommands commands;
        SharedRecordset &rs =
            commands.Rows(QStringLiteral("ComputeDebitCreditAndBalance"), {AdmissionNumber});
        // Ends with the inner block, so the record set is closed before the totalling starts and
        // also when reading a row throws.
        const CloseOnExit closing(rs);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines.append({rs.value(QStringLiteral("DrCr")), rs.value(QStringLiteral("RevenueID")),
                          rs.value(QStringLiteral("Amount"))});
    }
    return ComputeFromLines(lines);
}

bool clsAccountStatus::ComputeFromLines(const QList<QVariantList> &lines)
{
    // Returns before the setters, so a reused object still shows the previous account.
    if (lines.isEmpty())
        return false;
    Totals t;
    for (const QVariantList &line : lines) {
        // A missing or NULL code becomes empty text and matches no branch.
        const auto text = [&](int i) { return i < line.size() && !line.at(i).isNull() ? line.at(i).toString() : QString(); };
        t.add(UpperTrim(text(0)), UpperTrim(text(1)), amountOf(line.value(2)));
    }

    // The Medicare deduction: the share alone, or once adjusted the larger
    // of share plus Medicare credits and Medicare debits (equal: either).
    const Currency shareAndCredit = t.share + t.mcredit;
    // With share 100, MN credits 20 and MP debits 150 the deduction is the larger of 120 and 150,
    // so 150.
    const Currency deduction = !t.adjusted ? t.share : std::max(shareAndCredit, t.mdebit);
    const auto settled = [&](Currency c) { return t.adjusted ? cents(c) : c; };

    setCreditWithMedicalFees(t.creditWith);
    setCreditWithoutMedicalFees(t.creditWithout);
    setDebitWithMedicalFees(t.debitWith);
    setDebitWithoutMedicalFees(t.debitWithout);
    setMedicalFeeDebit(t.feeDebit);
    setMedicalFeeCredit(t.feeCredit);
    // Debits of 1000, credits of 300 and a deduction of 150 leave 550.
    setBalanceWithMedicalFees(settled(t.debitWith - t.creditWith - deduction));
    setBalanceWithoutMedicalFees(settled(t.debitWithout - t.creditWithout - deduction));
    setMedicalFeeTotal(t.feeDebit - t.feeCredit);
    setDeposit(t.deposit);
    setPayment(t.payment);
    setDebitWithoutPaymentAndDeposit(t.debitNoPayDep);
    setCreditWithoutPaymentAndDeposit(t.creditNoPayDep);
    setTotalCreditMemoAndDeposit(Currency());
    setMedicare(!t.adjusted ? t.share : (cents(t.share - t.mdebit + t.mcredit) > Currency() ? Currency() : t.share));
    setCreditWithoutMedicalFeesAndMedicare(t.creditNoFeesMedicare);
    setDebitWithoutMedicalFeesAndMedicare(t.debitNoFeesMedicare);
    setBalanceWithoutMedicalFeesAndMedicare(t.adjusted
                                                ? cents(t.debitNoFeesMedicare - t.creditNoFeesMedicare - deduction)
                                                : t.debitNoFeesMedicare - t.creditNoFeesMedicare);
    // The four Receivable figures are not touched here.
    return true;
}
