/*
 * Turns one allocation form's typed texts into either a refusal to show or an ordered list of
 * stored procedure calls. Posting parses the input once into Figures, checks those figures, builds
 * the commands from the same figures and runs them inside one transaction. The mode decides the
 * sign of what is posted and which codes go with it, and a running account balance is threaded
 * through the commands as they are built. Separate helpers work out withholding tax and fill in a
 * fee line's tax and net before the form is saved.
 */
#include "payments/AllocationCalc.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/ProcCall.h"

namespace payments {

namespace {

// A box or cell as a value; blank counts 0 (the checks refuse other text).
Currency value(const QString &text)
{
    return Currency::fromTyped(text, QString(), 4).value;
}

// Case and surrounding spaces don't matter, so " p " counts. Other text, blank included, selects
// the negating mode.
bool isP(const AllocationInput &in)
{
    return in.formType.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
}

// The amounts of a save, each read once from its box or cell: the typed
// ones to the cent (the rate to the fourth decimal of a percent), with the
// message a refusal shows; the loaded ones (gross, VAT divisor, remittance)
// as they stand. Every check and every command works on these values.
struct LineFigures {
    Currency::Typed tax, discount, amount;
    Currency gross, vatDivisor;
};
// The entries in lines pair with the input's lines by index, so Figures must be used with the same
// AllocationInput it was read from.
struct Figures {
    Currency::Typed net, discount, tax, rate;
    Currency remittance;
    std::vector<LineFigures> lines; // one per line of the input
};

// Refuses nothing itself: a parse failure stays in its Typed value until check looks at it. The
// second argument names the box or fee line in the message.
Figures read(const AllocationInput &in)
{
    Figures f;
    f.net = Currency::fromTyped(in.net, QStringLiteral("Net Amount"));
    f.discount = Currency::fromTyped(in.discount, QStringLiteral("Discount"));
    f.tax = Currency::fromTyped(in.tax, QStringLiteral("Withholding Tax"));
    f.rate = Currency::fromTyped(in.rate, QStringLiteral("Withholding Tax Percent"), 4);
    f.remittance = value(in.remittance);
    // Lines without a code are pushed too; skipping them would shift the indexes that the checks
    // and commands rely on.
    for (const AllocationFeeLine &l : in.lines)
        f.lines.push_back({Currency::fromTyped(l.tax, l.description), Currency::fromTyped(l.discount, l.description),
                           Currency::fromTyped(l.amount, l.description), value(l.gross), value(l.vatDivisor)});
    return f;
}

// Position 5 and 17: mode "P" sends the amount as entered (to the cent);
// other modes the negated value, so an adjustment takes back what an
// allocation posted.
Currency signedAmount(const AllocationInput &in, Currency amount)
{
    return isP(in) ? amount.roundedHalfEven(2) : -amount;
}

// Position 5 as text: two decimals in mode "P", else the plain value.
QString amountPosition(const AllocationInput &in, Currency amount)
{
    return isP(in) ? AllocationCalc::centsText(amount) : amount.toString();
}

// Discounts and taxes are not counted. Fee amounts of 300 and 200 with a net of 1000 give 1500; a
// line with a blank code adds nothing.
Currency allocatedTotal(const AllocationInput &in, const Figures &f)
{
    Currency sum;
    for (std::size_t i = 0; i < in.lines.size(); ++i)
        if (!in.lines[i].code.trimmed().isEmpty())
            sum += f.lines[i].amount.value;
    if (!in.net.trimmed().isEmpty())
        sum += f.net.value;
    return sum;
}

// The first failure wins: header boxes, then fee lines from the top, then the total. The total
// comes last because it adds up values that must have parsed. In mode "P" a total equal to the
// remittance passes; other modes skip that test.
AllocationRefusal check(const AllocationInput &in, const Figures &f)
{
    const QString info = QStringLiteral("Information");
    const auto refused = [](const Currency::Typed &t, int row) {
        return t.ok() ? AllocationRefusal{}
                      : AllocationRefusal{QStringLiteral("Please enter a valid amount!\n") + t.message,
                                          QStringLiteral("Warning"), row, false};
    };
    for (const Currency::Typed *box : {&f.net, &f.discount, &f.tax, &f.rate})
        if (const AllocationRefusal r = refused(*box, -1); !r.ok())
            return r;

    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const AllocationFeeLine &l = in.lines[i];
        const LineFigures &lf = f.lines[i];
        // Rows are reported from 1, so index 0 is row 1; -1 means the refusal belongs to no fee
        // line.
        const int row = int(i) + 1;
        if (l.code.isEmpty())
            continue;
        for (const Currency::Typed *cell : {&lf.tax, &lf.discount, &lf.amount})
            if (const AllocationRefusal r = refused(*cell, row); !r.ok())
                return r;
        // The mode supplies the sign. Outside mode "P" a typed -50 would be negated to 50 and post
        // in the wrong direction.
        if (lf.amount.value < Currency())
            return {QStringLiteral("You are not allowed to enter a negative amount for the exam.") + l.description
                        + QStringLiteral("."),
                    QString(), row, false};
    }
    // The fee lines and the hospital bill come out of the same remittance.
    if (isP(in) && f.remittance < allocatedTotal(in, f))
        return {QStringLiteral("Total amount entered is greater than remaining remittance.\n"
                               "Please edit the amount before proceeding."),
                info, -1, !in.net.trimmed().isEmpty()};
    return {};
}

ProcCalls commands(const AllocationInput &in, const Figures &f, Currency *balanceAfter)
{
    const bool p = isP(in);
    const QString type = db::patientTypeOf(in.admissionNumber);
    Currency balance = in.accountBalance;
    ProcCalls out;
    // Captures balance by reference, so each command carries the balance as it stands when that
    // command is appended. The order of the calls below therefore affects what is sent.
    const auto post = [&](const QString &adm, const QString &kind, Currency amount, const QString &part,
                          const QString &code, const QString &part2, const QString &group, const QString &payer,
                          const QString &option, const AllocationCalc::SaveFigures &figures, const QString &date) {
        out << AllocationCalc::saveCommand({type, adm, in.hospNum, kind, amountPosition(in, amount), in.employeeCode,
                                            part, code, part2, in.remarks, group, payer, in.docNum.trimmed(),
                                            balance.toString(), in.account, option, date},
                                           figures);
    };
    const AllocationCalc::SaveFigures none;
    // Built once and appended twice on either path: after the fee lines, and again as the last
    // command.
    const ProcCall receivable = ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"),
                                        {in.admissionNumber, ProcArg::null()})
                                   .gap(QStringLiteral(" ,"))
                                   .arg(in.employeeCode);
    const QString postingDate = in.feeOptionAR ? in.postingDate : QString();

    if (in.clientName == QLatin1String("KQF"))
        out << ProcCall(QStringLiteral("Billing..sp_Zeva_InsertARTransdate"), {in.docNum.trimmed(), postingDate});

    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const AllocationFeeLine &l = in.lines[i];
        const LineFigures &lf = f.lines[i];
        // A zero amount drops the whole line, including its gross, tax and discount.
        if (l.code.trimmed().isEmpty() || lf.amount.value == Currency())
            continue;
        const bool taxed = lf.tax.value != Currency();
        post(in.admissionNumber, QStringLiteral("FP"), signedAmount(in, lf.amount.value), QStringLiteral("P"),
             p ? QStringLiteral("MM506") : QStringLiteral("MA506"), QStringLiteral("P"), QStringLiteral("AR"), l.code,
             in.feeOptionAR ? QStringLiteral("AR") : QString(),
             {taxed ? signedAmount(in, lf.tax.value) : Currency(), taxed ? f.rate.value : Currency(),
              in.vat ? lf.vatDivisor : Currency()},
             postingDate);
        // The "AI" entry posts the loaded gross, not the typed amount, and goes out with an empty
        // admission number.
        const Currency gross = signedAmount(in, lf.gross);
        post(QString(), QStringLiteral("AI"), gross, QStringLiteral("P"),
             p ? QStringLiteral("HA801") : QStringLiteral("HM801"), QStringLiteral("P"), QStringLiteral("AR"), l.code,
             QString(), none, QString());
        // Lowered only after the "FP" and "AI" entries. With a balance of 5000 and a gross of 1000
        // in mode "P", those two carry 5000, while this line's tax and discount and the next line
        // carry 4000. In other modes the gross is negative, so the balance rises to 6000.
        balance -= gross;
        if (taxed)
            post(in.admissionNumber, QStringLiteral("66"), signedAmount(in, lf.tax.value), QStringLiteral("P"),
                 p ? QStringLiteral("MM504") : QStringLiteral("MA500"), QStringLiteral("P"), QStringLiteral("WT"),
                 l.code, QString(), none, QString());
        if (lf.discount.value != Currency())
            post(in.admissionNumber, QStringLiteral("FD"), signedAmount(in, lf.discount.value), QStringLiteral("P"),
                 p ? QStringLiteral("MM500") : QStringLiteral("MA500"), QStringLiteral("P"), QStringLiteral("DS"),
                 l.code, QString(), none, QString());
    }
    out << receivable;
    // Final already at this point, because the hospital entries below don't change the balance.
    // Callers may pass null.
    if (balanceAfter)
        *balanceAfter = balance;
    // A blank net leaves out the hospital discount and tax as well. A typed 0 is not blank and
    // still posts the "CP" pair.
    if (in.net.trimmed().isEmpty())
        return out << receivable;

    // Posts each hospital figure twice with the same amount: under its own kind with the admission
    // number, then as "AI" without it and with the counter code.
    const auto hospital = [&](const QString &kind, Currency typed, const QString &code, const QString &counterCode,
                              const QString &payer) {
        const Currency amount = signedAmount(in, typed);
        const QString C = QStringLiteral("C"), H = QStringLiteral("H"), AR = QStringLiteral("AR");
        post(in.admissionNumber, kind, amount, C, code, H, AR, payer, QString(), none, QString());
        post(QString(), QStringLiteral("AI"), amount, C, counterCode, H, AR, payer, QString(), none, QString());
    };
    // The two codes swap places with the mode, so an adjustment mirrors the allocation's pair.
    hospital(QStringLiteral("CP"), f.net.value, p ? QStringLiteral("HM801") : QStringLiteral("HA801"),
             p ? QStringLiteral("HA801") : QStringLiteral("HM801"), in.companyId);
    if (f.discount.value != Currency())
        hospital(in.clientName == QLatin1String("HQTNB") ? QStringLiteral("CO") : QStringLiteral("CD"),
                 f.discount.value, QString(), QString(), QString());
    if (f.tax.value != Currency())
        hospital(QStringLiteral("WT"), f.tax.value, QString(), QString(), QString());
    return out << receivable;
}

} // namespace

Currency VatDivisor()
{
    return Currency::fromMoney(db::vatDivisor());
}

QString VatCaption() { return QStringLiteral("With %1% VAT").arg(db::vatPercent()); }

// Without VAT the divisor is 1, so the rate applies to the full amount: 10 percent of 1000 is 100.
Currency WithholdingTax(Currency amount, Currency ratePercent, bool vat)
{
    return Currency::percentOf(amount, ratePercent, vat ? VatDivisor() : Currency(1));
}

// The net is what remains after tax, rounded to the cent: a tax of 100 on a gross of 1000 leaves
// 900.
BillSplit SplitGross(Currency gross, Currency ratePercent, bool vat)
{
    const Currency tax = WithholdingTax(gross, ratePercent, vat);
    return {tax, (gross - tax).roundedHalfEven(2)};
}

// Changes the line in place. The VAT divisor is rewritten every time, but tax and amount are
// replaced only when the gross is positive and the line has a code; otherwise the typed figures
// stay.
void ApplyRate(AllocationFeeLine &line, const QString &rateText, bool vat)
{
    const Currency rate = value(rateText);
    // "0" records that no VAT applies; the divisor of 1 used in the calculation is not stored.
    line.vatDivisor = vat ? VatDivisor().toString() : QStringLiteral("0");
    const Currency gross = value(line.gross);
    if (gross > Currency() && !line.code.trimmed().isEmpty()) {
        const BillSplit split = SplitGross(gross, rate, vat);
        line.tax = AllocationCalc::centsText(split.tax);
        line.amount = AllocationCalc::centsText(split.net);
    }
}

// Ties go to the even cent: 0.125 becomes 0.12 and 0.135 becomes 0.14.
QString AllocationCalc::centsText(Currency c)
{
    return c.roundedHalfEven(2).toText(2);
}

AllocationRefusal AllocationCalc::check(const AllocationInput &in)
{
    return payments::check(in, read(in));
}

// The texts are positional: t[0] to t[15] come first, then tax, rate and VAT divisor, then t[16]
// as the twentieth argument. A text missing from the list is sent as an empty string.
ProcCall AllocationCalc::saveCommand(const QStringList &t, const SaveFigures &figures)
{
    // What stands before each of the texts 2 to 16: the call's uneven spacing.
    static const char *const before[] = {", ", " ,  ", ", ", " ,  ", ",", ",  ", ", ", ", ",
                                         ",  ", ", ", ", ", ",  ", ", ", ", ", ",  "};
    ProcCall call(QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges  "));
    call.arg(t.value(0));
    // Text i takes the gap at i - 1, so the table needs exactly 15 entries for texts 1 to 15.
    for (int i = 1; i < 16; ++i)
        call.gap(QString::fromLatin1(before[i - 1])).arg(t.value(i));
    call.arg(figures.tax).arg(figures.rate).gap(QStringLiteral(",  ")).arg(figures.vatDivisor).arg(t.value(16));
    return call;
}

// Builds without checking, so run check on the same input first; post does both.
ProcCalls AllocationCalc::commands(const AllocationInput &in, Currency *balanceAfter)
{
    return payments::commands(in, read(in), balanceAfter);
}

// The result reports only the checks. On a refusal nothing is sent and balanceAfter is left alone;
// otherwise balanceAfter is written before the transaction starts, so a value there does not prove
// that the commands were stored.
AllocationRefusal AllocationCalc::post(db::Connection &c, const AllocationInput &in, Currency *balanceAfter)
{
    // One reading of the amounts for the checks and the commands.
    const Figures figures = read(in);
    const AllocationRefusal refusal = payments::check(in, figures);
    if (!refusal.ok())
        return refusal;
    const ProcCalls all = payments::commands(in, figures, balanceAfter);
    c.transaction([&] {
        for (const ProcCall &command : all)
            c.execute(command);
    });
    return {};
}

} // namespace payments
