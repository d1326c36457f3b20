#include "payments/AllocationCalc.h"

#include "app/ModFunctionsBasic.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"

namespace payments {

namespace {

// A box or cell as a value; blank counts 0 (the checks refuse other text).
Currency value(const QString &text)
{
    return Currency::fromTyped(text, QString(), 4).value;
}

bool isP(const AllocationInput &in)
{
    return in.formType.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
}

// Position 5 and 17: mode "P" sends the amount as entered; other modes the
// negated value, so an adjustment takes back what an allocation posted.
QString signedAmount(const AllocationInput &in, const QString &text)
{
    if (isP(in))
        return AllocationCalc::amountText(value(text));
    return (-value(text)).toString();
}

QString patientType(const QString &admissionNumber)
{
    const QString t = admissionNumber.trimmed();
    bool digits = !t.isEmpty();
    for (QChar c : t)
        digits = digits && c.isDigit();
    return digits ? QStringLiteral("I") : QStringLiteral("O");
}

} // namespace

Currency WithholdingTax(Currency amount, Currency ratePercent, bool vat)
{
    return Currency::percentOf(amount, ratePercent, vat ? VatDivisor : Currency(1));
}

BillSplit SplitGross(Currency gross, Currency ratePercent, bool vat)
{
    const Currency tax = WithholdingTax(gross, ratePercent, vat);
    return {tax, (gross - tax).roundedHalfEven(2)};
}

void ApplyRate(AllocationFeeLine &line, const QString &rateText, bool vat)
{
    const Currency rate = value(rateText);
    line.vatDivisor = vat ? QStringLiteral("1.12") : QStringLiteral("0");
    const Currency gross = value(line.gross);
    if (gross > Currency() && !line.code.trimmed().isEmpty()) {
        const Currency tax = WithholdingTax(gross, rate, vat);
        line.tax = AllocationCalc::amountText(tax);
        line.amount = AllocationCalc::amountText(gross - tax);
    }
}

QString AllocationCalc::amountText(Currency c)
{
    return c.roundedHalfEven(2).toText(2);
}

Currency AllocationCalc::allocatedTotal(const AllocationInput &in)
{
    Currency sum;
    for (const AllocationFeeLine &l : in.lines)
        if (!l.code.trimmed().isEmpty())
            sum += value(l.amount);
    if (!in.net.trimmed().isEmpty())
        sum += value(in.net);
    return sum;
}

AllocationRefusal AllocationCalc::check(const AllocationInput &in)
{
    const QString info = QStringLiteral("Information");
    // Amounts to the cent, the rate to the fourth decimal of a percent.
    const auto refused = [&](const QString &text, const QString &what, int row, int places = 2) {
        const Currency::Typed t = Currency::fromTyped(text, what, places);
        return t.ok() ? AllocationRefusal{}
                      : AllocationRefusal{QStringLiteral("Please enter a valid amount!\n") + t.message,
                                          QStringLiteral("Warning"), row, false};
    };
    for (const auto &[box, what] : {std::pair{in.net, QStringLiteral("Net Amount")},
                                    std::pair{in.discount, QStringLiteral("Discount")},
                                    std::pair{in.tax, QStringLiteral("Withholding Tax")}})
        if (const AllocationRefusal r = refused(box, what, -1); !r.ok())
            return r;
    if (const AllocationRefusal r = refused(in.rate, QStringLiteral("Withholding Tax Percent"), -1, 4); !r.ok())
        return r;

    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const AllocationFeeLine &l = in.lines[i];
        const int row = int(i) + 1;
        if (l.code.isEmpty())
            continue;
        for (const QString &cell : {l.tax, l.discount, l.amount})
            if (const AllocationRefusal r = refused(cell, l.description, row); !r.ok())
                return r;
        if (value(l.amount) < Currency())
            return {QStringLiteral("You are not allowed to enter a negative amount for the exam.") + l.description
                        + QStringLiteral("."),
                    QString(), row, false};
    }
    // The fee lines and the hospital bill come out of the same remittance.
    if (isP(in) && value(in.remittance) < allocatedTotal(in))
        return {QStringLiteral("Total amount entered is greater than remaining remittance.\n"
                               "Please edit the amount before proceeding."),
                info, -1, !in.net.trimmed().isEmpty()};
    return {};
}

QString AllocationCalc::saveCommand(const QStringList &p)
{
    const auto q = [&](int n) { return SqlQuote(p.value(n - 1)); };
    const auto num = [&](int n) { return value(p.value(n - 1)).toString(); };
    return QStringLiteral("Billing..sp_ZEVA_SaveAllocatedCharges  '") + q(1) + QStringLiteral("', '") + q(2)
        + QStringLiteral("' ,  '") + q(3) + QStringLiteral("', '") + q(4) + QStringLiteral("' ,  '") + q(5)
        + QStringLiteral("','") + q(6) + QStringLiteral("',  '") + q(7) + QStringLiteral("', '") + q(8)
        + QStringLiteral("', '") + q(9) + QStringLiteral("',  '") + q(10) + QStringLiteral("', '") + q(11)
        + QStringLiteral("', '") + q(12) + QStringLiteral("',  '") + q(13) + QStringLiteral("', '") + q(14)
        + QStringLiteral("', '") + q(15) + QStringLiteral("',  '") + q(16) + QStringLiteral("', ") + num(17)
        + QStringLiteral(", ") + num(18) + QStringLiteral(",  ") + num(19) + QStringLiteral(", '") + q(20)
        + QStringLiteral("'");
}

QStringList AllocationCalc::commands(const AllocationInput &in, Currency *balanceAfter)
{
    const bool p = isP(in);
    const QString type = patientType(in.admissionNumber);
    Currency balance = in.accountBalance;
    QStringList out;
    const auto post = [&](const QString &adm, const QString &kind, const QString &amount, const QString &part,
                          const QString &code, const QString &part2, const QString &group, const QString &payer,
                          const QString &option, const QString &tax, const QString &rate, const QString &divisor,
                          const QString &date) {
        out << saveCommand({type, adm, in.hospNum, kind, amount, in.employeeCode, part, code, part2, in.remarks, group,
                            payer, in.docNum.trimmed(), balance.toString(), in.account, option, tax, rate, divisor,
                            date});
    };
    const QString receivable = ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"),
                                        {in.admissionNumber, ProcArg::null()})
                                   .gap(QStringLiteral(" ,"))
                                   .arg(in.employeeCode);
    const QString postingDate = in.feeOptionAR ? in.postingDate : QString();

    if (in.clientName == QLatin1String("KQF"))
        out << ProcCall(QStringLiteral("Billing..sp_Zeva_InsertARTransdate"), {in.docNum.trimmed(), postingDate});

    for (const AllocationFeeLine &l : in.lines) {
        if (l.code.trimmed().isEmpty() || value(l.amount) == Currency())
            continue;
        const bool taxed = value(l.tax) != Currency();
        post(in.admissionNumber, QStringLiteral("FP"), signedAmount(in, l.amount), QStringLiteral("P"),
             p ? QStringLiteral("MM506") : QStringLiteral("MA506"), QStringLiteral("P"), QStringLiteral("AR"), l.code,
             in.feeOptionAR ? QStringLiteral("AR") : QString(), taxed ? signedAmount(in, l.tax) : QStringLiteral("0"),
             taxed ? value(in.rate).toString() : QStringLiteral("0"),
             in.vat ? value(l.vatDivisor).toString() : QStringLiteral("0"), postingDate);
        const QString gross = signedAmount(in, l.gross);
        post(QString(), QStringLiteral("AI"), gross, QStringLiteral("P"),
             p ? QStringLiteral("HA801") : QStringLiteral("HM801"), QStringLiteral("P"), QStringLiteral("AR"), l.code,
             QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString());
        balance -= value(gross);
        if (taxed)
            post(in.admissionNumber, QStringLiteral("66"), signedAmount(in, l.tax), QStringLiteral("P"),
                 p ? QStringLiteral("MM504") : QStringLiteral("MA500"), QStringLiteral("P"), QStringLiteral("WT"),
                 l.code, QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString());
        if (value(l.discount) != Currency())
            post(in.admissionNumber, QStringLiteral("FD"), signedAmount(in, l.discount), QStringLiteral("P"),
                 p ? QStringLiteral("MM500") : QStringLiteral("MA500"), QStringLiteral("P"), QStringLiteral("DS"),
                 l.code, QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString());
    }
    out << receivable;
    if (balanceAfter)
        *balanceAfter = balance;
    if (in.net.trimmed().isEmpty())
        return out << receivable;

    const auto hospital = [&](const QString &kind, const QString &amountText, const QString &code,
                              const QString &counterCode, const QString &payer) {
        const QString amount = signedAmount(in, amountText);
        const QString C = QStringLiteral("C"), H = QStringLiteral("H"), AR = QStringLiteral("AR"),
                      zero = QStringLiteral("0");
        post(in.admissionNumber, kind, amount, C, code, H, AR, payer, QString(), zero, zero, zero, QString());
        post(QString(), QStringLiteral("AI"), amount, C, counterCode, H, AR, payer, QString(), zero, zero, zero,
             QString());
    };
    hospital(QStringLiteral("CP"), in.net, p ? QStringLiteral("HM801") : QStringLiteral("HA801"),
             p ? QStringLiteral("HA801") : QStringLiteral("HM801"), in.companyId);
    if (value(in.discount) != Currency())
        hospital(in.clientName == QLatin1String("HQTNB") ? QStringLiteral("CO") : QStringLiteral("CD"), in.discount,
                 QString(), QString(), QString());
    if (value(in.tax) != Currency())
        hospital(QStringLiteral("WT"), in.tax, QString(), QString(), QString());
    return out << receivable;
}

AllocationRefusal AllocationCalc::post(db::Connection &c, const AllocationInput &in, Currency *balanceAfter)
{
    const AllocationRefusal refusal = check(in);
    if (!refusal.ok())
        return refusal;
    const QStringList all = commands(in, balanceAfter);
    c.transaction([&] {
        for (const QString &command : all)
            c.execute(command);
    });
    return {};
}

} // namespace payments
