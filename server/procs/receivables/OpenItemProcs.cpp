// The rows of the open-items, confinement-balances and refund reports. Every
// amount is summed from the ledger lines of the visit (or of the voucher);
// the interest and the attorney's fee of an open item are computed here, in
// exact arithmetic, from the rates the window passes as fractions.

#include "server/procs/receivables/OpenItemProcs.h"

#include "server/procs/store/PayerShares.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/receivables/VoucherFigures.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QDate>

#include <algorithm>

namespace srv {

using namespace store;

namespace {

// A rate as an exact fraction NUMERATOR / 10^9.
struct Rate {
    std::int64_t numerator = 0;
    static constexpr std::int64_t kDenominator = 1000000000;
};

// Reads a rate written as a decimal fraction ("0.125", "0.07", "1.5e-05":
// the text of the number the window passed). Blank reads as 0. Digits
// beyond the ninth decimal are rounded half to even; a negative rate, a
// text that is no number or one above 1,000,000 is refused.
Rate parseRate(const ProcContext &ctx, const QVariantList &args, int i, const QString &what)
{
    const QString s = trimmed(args, i);
    Rate r;
    if (s.isEmpty())
        return r;
    auto refuse = [&] { fail(ctx, QStringLiteral("%1 '%2' is not a rate of 0 or more").arg(what, text(args, i))); };
    qsizetype k = 0;
    if (s.at(0) == QLatin1Char('+'))
        ++k;
    QString digits;
    int decimals = 0;
    bool point = false, any = false;
    for (; k < s.size(); ++k) {
        const QChar c = s.at(k);
        if (c.isDigit()) {
            digits += c;
            any = true;
            if (point)
                ++decimals;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    int exponent = 0;
    if (k < s.size() && (s.at(k) == QLatin1Char('e') || s.at(k) == QLatin1Char('E'))) {
        bool ok = false;
        exponent = s.mid(k + 1).toInt(&ok);
        if (!ok || exponent < -30 || exponent > 30)
            refuse();
        k = s.size();
    }
    if (!any || k != s.size())
        refuse();
    // value = digits * 10^(exponent - decimals); wanted: value * 10^9.
    const int shift = 9 + exponent - decimals;
    while (digits.size() > 1 && digits.at(0) == QLatin1Char('0'))
        digits.remove(0, 1);
    if (shift >= 0) {
        if (digits.size() + shift > 16)
            refuse();
        r.numerator = (digits + QString(shift, QLatin1Char('0'))).toLongLong();
    } else {
        const int drop = -shift;
        if (drop >= digits.size()) {
            // Below 10^-9: 1 only when past the half.
            const QString half = QLatin1Char('5') + QString(digits.size() - 1, QLatin1Char('0'));
            r.numerator = drop == digits.size() && digits > half ? 1 : 0;
        } else {
            const QString kept = digits.left(digits.size() - drop);
            const QString rest = digits.mid(digits.size() - drop);
            if (kept.size() > 16)
                refuse();
            r.numerator = kept.toLongLong();
            const QString half = QLatin1Char('5') + QString(rest.size() - 1, QLatin1Char('0'));
            if (rest > half || (rest == half && r.numerator % 2 == 1))
                ++r.numerator;
        }
    }
    if (r.numerator > 1000000LL * Rate::kDenominator)
        refuse();
    return r;
}

// The rate in percent, as text ("12.5" for 0.125).
QString percentText(const Rate &r)
{
    QString s = QString::number(r.numerator).rightJustified(8, QLatin1Char('0'));
    s.insert(s.size() - 7, QLatin1Char('.'));
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

Money applyRate(Money amount, const Rate &r)
{
    return moneyScaled(amount, r.numerator, Rate::kDenominator, 2, MoneyRounding::HalfEven);
}

const QString kPatientName = fullNameSql(u"m");

// The figures of a visit as result columns.
QVariantList figureColumns(const Figures &f)
{
    return {moneyValue(f.hospitalBill), moneyValue(f.profFee), moneyValue(f.medicare), moneyValue(f.totalPayment),
            moneyValue(f.balance)};
}

const QStringList kFigureNames = {QStringLiteral("HospitalBill"), QStringLiteral("ProfFee"),
                                  QStringLiteral("Medicare"), QStringLiteral("Payments"), QStringLiteral("Balance")};

// Billing..sp_Zeva_RepOpenItems '<account>', '<I|O|A>', '<rate>', '<fee>':
// the discharged receivable visits of the account (every account when
// empty) that still owe it, in-patients ("I"), out-patients ("O") or both
// (anything else), with their figures, the interest (balance x rate) and
// the attorney's fee ((balance + interest) x fee), each rounded half to
// even to the cent. A visit with a stored split is listed once per payer
// that owes, with the payer's share (payerShares); a visit not yet
// discharged is no payer's receivable yet.
void repOpenItems(ProcContext &ctx, const QVariantList &a)
{
    const QString account = trimmed(a, 0);
    const QString type = trimmed(a, 1).toUpper();
    const Rate rate = parseRate(ctx, a, 2, QStringLiteral("interest rate"));
    const Rate fee = parseRate(ctx, a, 3, QStringLiteral("attorney's fee"));
    const QString select = QStringLiteral(
        "SELECT z.IDNum, z.HospNum, z.AccountNum, coalesce(c.Company, ''), "
        "coalesce(p.AdmDate, o.admdate, z.AdmissionDate), coalesce(p.dcrdate, o.dcrdate, z.DcrDate), %1 "
        "FROM Billing__tbZevaMaster z "
        "LEFT JOIN Patient_Data__tbPatient p ON p.IDNum = z.IDNum "
        "LEFT JOIN Patient_Data__tbOutPatient o ON o.IDNum = z.IDNum "
        "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = z.AccountNum "
        "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = z.HospNum "
        "WHERE coalesce(p.dcrdate, o.dcrdate, z.DcrDate) IS NOT NULL AND %2");
    // The other visits through the account index, in account order when all
    // are listed; the split visits by their keys.
    const ResultSet whole = ctx.query(
        select.arg(kPatientName,
                   (account.isEmpty() ? QStringLiteral("z.AccountNum >= '' AND ") : QStringLiteral("z.AccountNum = ? AND "))
                       + splitVisitSql(u"z", true)
                       + (account.isEmpty() ? QStringLiteral(" ORDER BY z.AccountNum, z.DcrDate, z.IDNum")
                                            : QStringLiteral(" ORDER BY z.DcrDate, z.IDNum"))),
        account.isEmpty() ? QVariantList{} : QVariantList{account});
    const ResultSet split = ctx.query(select.arg(kPatientName, splitVisitSql(u"z")));

    ResultSet out;
    out.columns = QStringList{QStringLiteral("IDNum"),      QStringLiteral("HospNum"),   QStringLiteral("PatientName"),
                              QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                              QStringLiteral("AdmDate"),     QStringLiteral("DcrDate")}
                  + kFigureNames
                  + QStringList{QStringLiteral("Interest"), QStringLiteral("AttorneyFee"), QStringLiteral("AmountDue"),
                                QStringLiteral("InterestRate"), QStringLiteral("AttorneyFeeRate")};
    QList<QVariantList> rows;
    const auto add = [&](const Visit &visit, const QVariantList &v, const QVariant &payer, const QVariant &company,
                         const Figures &f) {
        if (f.balance <= 0)
            return;
        const Money interest = applyRate(f.balance, rate);
        const Money attorney = applyRate(f.balance + interest, fee);
        QVariantList row{visit.idNum, v.at(1), v.at(6), visit.inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                         payer, company, v.at(4), v.at(5)};
        row << figureColumns(f) << moneyValue(interest) << moneyValue(attorney)
            << moneyValue(f.balance + interest + attorney) << percentText(rate) << percentText(fee);
        rows << row;
    };
    const auto wanted = [&](const Visit &visit) {
        return !((type == QLatin1String("I") && !visit.inPatient) || (type == QLatin1String("O") && visit.inPatient));
    };
    for (const auto &v : whole.rows) {
        Visit visit;
        visit.idNum = str(v.at(0)).trimmed();
        visit.inPatient = isInPatientNumber(visit.idNum);
        if (wanted(visit))
            add(visit, v, v.at(2), v.at(3), visitFigures(ctx, visit));
    }
    const qsizetype wholeRows = rows.size();
    for (const auto &v : split.rows) {
        const Visit visit = listedVisit(v.at(0), isInPatientNumber(str(v.at(0)).trimmed()), v.at(1), v.at(2));
        if (!wanted(visit))
            continue;
        for (const PayerShare &s : payersOf(ctx, visit, QString(), account)) {
            Figures f;
            f.hospitalBill = s.billedHosp;
            f.profFee = s.billedFee;
            f.medicare = s.medicare;
            f.totalPayment = s.payments;
            f.balance = s.balance();
            add(visit, v, s.account.trimmed(), s.company, f);
        }
    }
    // The payers' rows in their places: by account when all are listed,
    // then by discharge and visit.
    if (rows.size() > wholeRows)
        std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &x, const QVariantList &y) {
            const auto key = [&](const QVariantList &r) {
                return QStringList{account.isEmpty() ? str(r.at(4)) : QString(), str(r.at(7)), str(r.at(0))};
            };
            return key(x) < key(y);
        });
    for (const auto &r : std::as_const(rows))
        out.rows.push_back(r);
    ctx.addResult(out);
}

// Billing..sp_Zeva_RepConfinementBalances '<HospNum>', '<account>', '<TRUE|FALSE>':
// every visit of the patient, admissions and consultations, with its figures;
// only the visits of the account when one is given; without the settled
// ones (balance 0) when the flag is TRUE.
void repConfinementBalances(ProcContext &ctx, const QVariantList &a)
{
    const QString hospNum = trimmed(a, 0);
    const QString account = trimmed(a, 1);
    const QString exclude = trimmed(a, 2).toUpper();
    if (exclude != QLatin1String("TRUE") && exclude != QLatin1String("FALSE") && !exclude.isEmpty())
        fail(ctx, QStringLiteral("the exclude flag '%1' is not TRUE or FALSE").arg(text(a, 2)));
    ResultSet out;
    out.columns = QStringList{QStringLiteral("IDNum"),      QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                              QStringLiteral("PatientType"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                              QStringLiteral("AdmDate"),     QStringLiteral("DcrDate")}
                  + kFigureNames;
    if (hospNum.isEmpty()) {
        ctx.addResult(out);
        return;
    }
    const QString select = QStringLiteral(
        "SELECT v.IDNum, v.HospNum, v.AccountNum, coalesce(c.Company, ''), v.AdmDate, v.dcrdate, %1 "
        "FROM %2 v LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = v.AccountNum "
        "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = v.HospNum WHERE v.HospNum = ?%3");
    const QString byAccount = account.isEmpty() ? QString() : QStringLiteral(" AND v.AccountNum = ?");
    QVariantList params{hospNum};
    if (!account.isEmpty())
        params << account;
    QList<QVariantList> rows;
    for (const bool inPatient : {true, false}) {
        const ResultSet r = ctx.query(select.arg(kPatientName,
                                                 store::visitTable(inPatient),
                                                 byAccount),
                                      params);
        for (const auto &v : r.rows) {
            Visit visit;
            visit.idNum = str(v.at(0)).trimmed();
            visit.inPatient = inPatient;
            const Figures f = visitFigures(ctx, visit);
            if (exclude == QLatin1String("TRUE") && f.balance == 0)
                continue;
            QVariantList row{visit.idNum, v.at(1), v.at(6), inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                             v.at(2), v.at(3), v.at(4), v.at(5)};
            row << figureColumns(f);
            rows << row;
        }
    }
    // Oldest visit first, as the ledger lists them.
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantList &x, const QVariantList &y) {
        const QString dx = str(x.at(6)), dy = str(y.at(6));
        return dx != dy ? dx < dy : str(x.at(0)) < str(y.at(0));
    });
    for (const auto &r : std::as_const(rows))
        out.rows.push_back(r);
    ctx.addResult(out);
}

// Billing..sp_Zeva_RepRefunds '<account>', '<start>', '<end>', '<sort>': the
// refund vouchers of the account (every account when empty), issued from
// the start day through the whole end day (all dates when both are blank).
// Each voucher's refund is summed from its ledger lines: the refund lines
// ('R') less the doctor's tax withheld under the voucher ('W'), which is
// what the voucher paid out. Sort "2" lists by discharge date, anything
// else by the voucher's date; both within the account.
void repRefunds(ProcContext &ctx, const QVariantList &a)
{
    const QString account = trimmed(a, 0);
    const QVariant start = date(ctx, a, 1, QStringLiteral("start date"));
    const QVariant end = date(ctx, a, 2, QStringLiteral("end date"));
    if (start.isNull() != end.isNull())
        fail(ctx, QStringLiteral("a period needs both its start and its end date"));
    const bool byDischarge = trimmed(a, 3) == QLatin1String("2");

    QString where = QStringLiteral("1 = 1");
    QVariantList params;
    if (!account.isEmpty()) {
        where += QStringLiteral(" AND r.AccountNum = ?");
        params << account;
    }
    if (!start.isNull()) {
        where += QStringLiteral(" AND r.TransDate >= ? AND r.TransDate < ?");
        params << reportdays::dayStart(reportdays::dayOf(start)) << reportdays::dayAfter(reportdays::dayOf(end));
    }
    const ResultSet vouchers = ctx.query(
        QStringLiteral("SELECT r.VoucherNum, r.IDNum, r.HospNum, r.AccountNum, coalesce(c.Company, ''), r.RefundType, "
                       "coalesce(r.Recipient, ''), r.TransDate, coalesce(p.AdmDate, o.admdate), "
                       "coalesce(p.dcrdate, o.dcrdate), %1 "
                       "FROM Billing__tbBillRefundVoucher r "
                       "LEFT JOIN Patient_Data__tbPatient p ON p.IDNum = r.IDNum "
                       "LEFT JOIN Patient_Data__tbOutPatient o ON o.IDNum = r.IDNum "
                       "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = r.AccountNum "
                       "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = r.HospNum "
                       "WHERE %2 ORDER BY r.AccountNum, %3, r.VoucherNum")
            .arg(kPatientName, where,
                 byDischarge ? QStringLiteral("coalesce(p.dcrdate, o.dcrdate), r.TransDate")
                             : QStringLiteral("r.TransDate")),
        params);

    ResultSet out;
    out.columns = refundListColumns({QStringLiteral("AdmDate"), QStringLiteral("DcrDate")});
    QList<RefundRow> rows;
    for (const auto &v : vouchers.rows) {
        const QString voucher = str(v.at(0)).trimmed();
        const QString idNum = str(v.at(1)).trimmed();
        QVariantList row{voucher, v.at(7), idNum, v.at(2), v.at(10), v.at(3), v.at(4), v.at(5), v.at(6), v.at(8), v.at(9)};
        rows.push_back({voucher, idNum, std::move(row)});
    }
    appendRefundRows(ctx, std::move(rows), out);
    ctx.addResult(out);
}

} // namespace

void registerOpenItemProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Zeva_RepOpenItems"), 4, 4, repOpenItems, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepConfinementBalances"), 3, 3, repConfinementBalances,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepRefunds"), 4, 4, repRefunds, ProcAccess::ReadOnly);
}

} // namespace srv
