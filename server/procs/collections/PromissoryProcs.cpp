// Promissory notes: one note per visit, numbered when it is first saved.
// The number is drawn inside the save's write transaction, so two clerks
// who opened new notes at the same time never store the same number.

#include "server/procs/collections/NoteProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;


// PN numbers are eight digits wide.
constexpr long long kLastPnNumber = 99999999;

const QString kNoteColumns = QStringLiteral(
    "PnNumber, Amount, DueDate, PromisoryDate, Remarks, InterestRate, deduction, HospBill, ProfFee, loa, MBF, "
    "CreditCard, ApprovedBy, AdmittingStaff, BillingStaff, ReceivableStaff, Collateral, Terms, "
    "Additional1, Additional2, Additional3, Additional4, Additional5, Additional6, "
    "AdditionalValue1, AdditionalValue2, AdditionalValue3, AdditionalValue4, AdditionalValue5, AdditionalValue6, "
    "TCT, RCM, CHM, PostDated, Others, MakerCode, CoMakerCode, CoMaker3, CoMaker4, CoMaker5");

// sp_ZEVA_LoadPromisory '<IDNum>' (read-only): the visit's note, no row
// when it has none.
void loadPromisory(ProcContext &ctx, const QVariantList &a)
{
    ctx.addResult(ctx.query(QStringLiteral("SELECT %1 FROM Billing__tbZevaPromisory WHERE IDNum = ?").arg(kNoteColumns),
                            {trimmed(a, 0)}));
}

// The next free PN number: one above the highest all-digit number on file
// (numbers written another way are not part of the series).
QString drawPnNumber(ProcContext &ctx)
{
    const ResultSet r = ctx.query(QStringLiteral("SELECT PnNumber FROM Billing__tbZevaPromisory "
                                                 "WHERE PnNumber IS NOT NULL"));
    long long highest = 0;
    for (const auto &row : r.rows) {
        const QString n = row.at(0).toString().trimmed();
        bool digits = !n.isEmpty() && n.size() <= 18;
        for (QChar c : n)
            digits = digits && c.isDigit();
        if (digits)
            highest = qMax(highest, n.toLongLong());
    }
    if (highest >= kLastPnNumber)
        fail(ctx, QStringLiteral("the promissory-note numbers are used up (the last one, %1, is on file)")
                          .arg(kLastPnNumber));
    return QStringLiteral("%1").arg(highest + 1, 8, 10, QLatin1Char('0'));
}

// A co-maker named on a note must be on file.
void checkCoMaker(ProcContext &ctx, const QString &code)
{
    if (code.isEmpty())
        return;
    if (ctx.query(QStringLiteral("SELECT code FROM Billing__tbZevaCoMaker WHERE code = ?"), {code}).rows.empty())
        fail(ctx, QStringLiteral("co-maker '%1' is not on file").arg(code));
}

// sp_ZEVA_UpdatePromisory: 39 values, 45 with the six additional values.
// Saves the visit's note; a new note gets the next PN number (the number
// sent is only what the window proposed). Returns the stored PnNumber.
void updatePromisory(ProcContext &ctx, const QVariantList &a)
{
    if (a.size() != 39 && a.size() != 45)
        fail(ctx, QStringLiteral("expects 39 values, or 45 with the additional values, not %1").arg(a.size()));
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QVariant dueDate = date(ctx, a, 1, QStringLiteral("due date"));
    const Money amount = money(ctx, a, 5, QStringLiteral("amount due"));
    const Money rate = money(ctx, a, 11, QStringLiteral("interest rate"));
    const Money deduction = money(ctx, a, 12, QStringLiteral("total deduction"));
    const Money hospBill = money(ctx, a, 13, QStringLiteral("total hospital bill"));
    const Money profFee = money(ctx, a, 14, QStringLiteral("professional fee"));
    const Money arBalance = money(ctx, a, 15, QStringLiteral("AR balance"));
    const Money loa = money(ctx, a, 16, QStringLiteral("LOA"));
    const Money card = money(ctx, a, 17, QStringLiteral("credit card"));
    const Money mbf = money(ctx, a, 18, QStringLiteral("MBF"));
    const QVariant dcrDate = date(ctx, a, 20, QStringLiteral("discharge date"));
    const QVariant noticeDate = date(ctx, a, 21, QStringLiteral("notice date"));

    // A note promises money: every figure of it in whole cents.
    for (const auto &[m, what] : {std::pair{amount, "amount due"}, std::pair{deduction, "total deduction"},
                                  std::pair{hospBill, "total hospital bill"}, std::pair{profFee, "PF"},
                                  std::pair{arBalance, "AR balance"}, std::pair{loa, "LOA"},
                                  std::pair{card, "credit card"}, std::pair{mbf, "MBF"}})
        requireWholeCents(ctx, m, QLatin1String(what));
    // The deductions and the total are figures of one another; a note that
    // says otherwise would print a total nobody computed.
    if (loa < 0 || card < 0 || mbf < 0)
        fail(ctx, QStringLiteral("a deduction cannot be below 0"));
    if (deduction != loa + card + mbf)
        fail(ctx, QStringLiteral("the total deduction %1 is not LOA + credit card + MBF (%2)")
                          .arg(shownAmount(deduction), shownAmount(loa + card + mbf)));
    if (hospBill != arBalance - deduction)
        fail(ctx, QStringLiteral("the total hospital bill %1 is not the AR balance less the deductions (%2)")
                          .arg(shownAmount(hospBill), shownAmount(arBalance - deduction)));
    if (rate < 0)
        fail(ctx, QStringLiteral("the interest rate cannot be below 0"));
    // The AR balance is the visit's hospital bill as its lines give it now
    // (what the window shows), and the PF at most its doctors' fees: a note
    // never promises a bill the ledger does not hold.
    const Figures figures = visitFigures(ctx, visit);
    if (arBalance != figures.hospitalBill)
        fail(ctx, QStringLiteral("the AR balance %1 is not the hospital bill of admission '%2' (%3); open the note "
                                 "again")
                      .arg(shownAmount(arBalance), visit.idNum.trimmed(), shownAmount(figures.hospitalBill)));
    if (profFee < 0 || profFee > figures.profFee)
        fail(ctx, QStringLiteral("the PF %1 is not between 0.00 and the doctors' fees of admission '%2' (%3)")
                      .arg(shownAmount(profFee), visit.idNum.trimmed(), shownAmount(figures.profFee)));
    // A note promises a payment: a negative amount due would be a promise
    // the hospital pays, and one above the total and the PF a promise of
    // what is not owed.
    if (amount < 0)
        fail(ctx, QStringLiteral("the amount due %1 cannot be below 0").arg(shownAmount(amount)));
    if (amount > hospBill + profFee)
        fail(ctx, QStringLiteral("the amount due %1 is more than the total hospital bill and the PF (%2)")
                      .arg(shownAmount(amount), shownAmount(hospBill + profFee)));

    QStringList makers;
    for (int i = 28; i <= 32; ++i) {
        makers << trimmed(a, i);
        checkCoMaker(ctx, makers.last());
    }
    QStringList extras;
    for (int i = 33; i <= 44; ++i)
        extras << (i < a.size() ? text(a, i) : QString());
    const bool withValues = a.size() > 39;

    const QVariant stored = scalar(ctx, QStringLiteral("SELECT PnNumber FROM Billing__tbZevaPromisory WHERE IDNum = ?"),
                                   {visit.idNum});
    const bool exists = stored.isValid();
    QString pn = str(stored).trimmed();
    if (pn.isEmpty())
        pn = drawPnNumber(ctx);

    QVariantList v{pn,
                   visit.hospNum.isEmpty() ? trimmed(a, 19) : visit.hospNum,
                   dcrDate,
                   moneyValue(amount),
                   dueDate,
                   noticeDate,
                   trimmed(a, 6),
                   moneyValue(rate),
                   moneyValue(deduction),
                   moneyValue(hospBill),
                   moneyValue(profFee),
                   moneyValue(arBalance),
                   moneyValue(loa),
                   moneyValue(mbf),
                   moneyValue(card)};
    for (int i = 22; i <= 27; ++i)
        v << trimmed(a, i);
    v << text(a, 3) << text(a, 7) << text(a, 8) << text(a, 4) << text(a, 9) << text(a, 10);
    for (const QString &m : makers)
        v << m;
    for (int i = 0; i < 6; ++i)
        v << extras.at(i);
    const QString cols = QStringLiteral(
        "PnNumber, HospNum, dcrDate, Amount, DueDate, PromisoryDate, Remarks, InterestRate, deduction, HospBill, "
        "ProfFee, ARBalance, loa, MBF, CreditCard, ApprovedBy, AdmittingStaff, BillingStaff, ReceivableStaff, "
        "Collateral, Terms, CoMakerName1, CoMakerAddress1, CoMakerTel1, CoMakerName2, CoMakerAddress2, CoMakerTel2, "
        "MakerCode, CoMakerCode, CoMaker3, CoMaker4, CoMaker5, "
        "Additional1, Additional2, Additional3, Additional4, Additional5, Additional6");
    QStringList names = cols.split(QStringLiteral(", "));
    // The six values are only sent by the clients that show them; the
    // others keep what is stored.
    if (withValues) {
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("AdditionalValue%1").arg(i);
        for (int i = 6; i < 12; ++i)
            v << extras.at(i);
    }

    if (exists) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        v << visit.idNum;
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaPromisory SET %1 WHERE IDNum = ?").arg(sets.join(QStringLiteral(", "))),
                 v);
    } else {
        names.prepend(QStringLiteral("IDNum"));
        v.prepend(visit.idNum);
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaPromisory (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 v);
    }
    ctx.addResult(oneRow({QStringLiteral("PnNumber")}, {pn}));
}

// sp_Billing_LoadPF '<IDNum>' (read-only): the visit's doctors' fees, one
// row per doctor whose fee lines do not sum to 0.
void loadPF(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("DoctorID"), QStringLiteral("DoctorName"), QStringLiteral("Amount")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (visit.found) {
        const ResultSet rows = ctx.query(
            QStringLiteral("SELECT ItemID AS DoctorID, max(Description) AS DoctorName, sum(NetAmount) AS Amount "
                           "FROM %1 l GROUP BY ItemID ORDER BY ItemID")
                .arg(visitLines(visit, QStringLiteral(" AND LGRP = 'F'")).sql),
            visitLines(visit).params);
        for (const auto &r : rows.rows)
            if (moneyFromColumn(r.at(2)) != 0)
                out.rows.push_back({r.at(0), r.at(1), moneyValue(moneyFromColumn(r.at(2)))});
    }
    ctx.addResult(out);
}

} // namespace

void registerPromissoryProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadPromisory"), 1, 1, loadPromisory, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdatePromisory"), 39, 45, updatePromisory);
    registerProcedure(db, QStringLiteral("sp_Billing_LoadPF"), 1, 1, loadPF, ProcAccess::ReadOnly);
}

} // namespace srv
