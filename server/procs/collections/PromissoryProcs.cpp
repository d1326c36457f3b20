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

// The figures and dates a note is saved with, as sent.
struct NoteFigures {
    QVariant dueDate, dcrDate, noticeDate;
    Money amount = 0, rate = 0, deduction = 0, hospBill = 0, profFee = 0, arBalance = 0, loa = 0, card = 0, mbf = 0;
};

NoteFigures readNoteFigures(ProcContext &ctx, const QVariantList &a)
{
    NoteFigures f;
    f.dueDate = date(ctx, a, 1, QStringLiteral("due date"));
    f.amount = money(ctx, a, 5, QStringLiteral("amount due"));
    f.rate = money(ctx, a, 11, QStringLiteral("interest rate"));
    f.deduction = money(ctx, a, 12, QStringLiteral("total deduction"));
    f.hospBill = money(ctx, a, 13, QStringLiteral("total hospital bill"));
    f.profFee = money(ctx, a, 14, QStringLiteral("professional fee"));
    f.arBalance = money(ctx, a, 15, QStringLiteral("AR balance"));
    f.loa = money(ctx, a, 16, QStringLiteral("LOA"));
    f.card = money(ctx, a, 17, QStringLiteral("credit card"));
    f.mbf = money(ctx, a, 18, QStringLiteral("MBF"));
    f.dcrDate = date(ctx, a, 20, QStringLiteral("discharge date"));
    f.noticeDate = date(ctx, a, 21, QStringLiteral("notice date"));
    return f;
}

// The note's figures agree with one another and with the visit's ledger.
void checkNoteFigures(ProcContext &ctx, const Visit &visit, const NoteFigures &f)
{
    // A note promises money: every figure of it in whole cents.
    for (const auto &[m, what] : {std::pair{f.amount, "amount due"}, std::pair{f.deduction, "total deduction"},
                                  std::pair{f.hospBill, "total hospital bill"}, std::pair{f.profFee, "PF"},
                                  std::pair{f.arBalance, "AR balance"}, std::pair{f.loa, "LOA"},
                                  std::pair{f.card, "credit card"}, std::pair{f.mbf, "MBF"}})
        requireWholeCents(ctx, m, QLatin1String(what));
    // The deductions and the total are figures of one another; a note that
    // says otherwise would print a total nobody computed.
    if (f.loa < 0 || f.card < 0 || f.mbf < 0)
        fail(ctx, QStringLiteral("a deduction cannot be below 0"));
    if (f.deduction != f.loa + f.card + f.mbf)
        fail(ctx, QStringLiteral("the total deduction %1 is not LOA + credit card + MBF (%2)")
                          .arg(shownAmount(f.deduction), shownAmount(f.loa + f.card + f.mbf)));
    if (f.hospBill != f.arBalance - f.deduction)
        fail(ctx, QStringLiteral("the total hospital bill %1 is not the AR balance less the deductions (%2)")
                          .arg(shownAmount(f.hospBill), shownAmount(f.arBalance - f.deduction)));
    if (f.rate < 0)
        fail(ctx, QStringLiteral("the interest rate cannot be below 0"));
    // The AR balance is what the visit still owes the hospital as its lines
    // give it now (what the window shows), and the PF at most what it still
    // owes its doctors: a note never promises more than the visit owes.
    const Money openHospital = openHospitalBill(ctx, visit);
    const Money openFees = openDoctorFees(ctx, visit);
    if (f.arBalance != openHospital)
        fail(ctx, QStringLiteral("the AR balance %1 is not the open hospital bill of admission '%2' (%3); open the "
                                 "note again")
                      .arg(shownAmount(f.arBalance), visit.idNum.trimmed(), shownAmount(openHospital)));
    if (f.profFee < 0 || f.profFee > (openFees < 0 ? Money(0) : openFees))
        fail(ctx, QStringLiteral("the PF %1 is not between 0.00 and the open doctors' fees of admission '%2' (%3)")
                      .arg(shownAmount(f.profFee), visit.idNum.trimmed(), shownAmount(openFees)));
    // A note promises a payment: a negative amount due would be a promise
    // the hospital pays, and one above the total and the PF a promise of
    // what is not owed.
    if (f.amount < 0)
        fail(ctx, QStringLiteral("the amount due %1 cannot be below 0").arg(shownAmount(f.amount)));
    if (f.amount > f.hospBill + f.profFee)
        fail(ctx, QStringLiteral("the amount due %1 is more than the total hospital bill and the PF (%2)")
                      .arg(shownAmount(f.amount), shownAmount(f.hospBill + f.profFee)));
    if (f.amount > openHospital + openFees)
        fail(ctx, QStringLiteral("the amount due %1 is more than admission '%2' owes (%3)")
                      .arg(shownAmount(f.amount), visit.idNum.trimmed(), shownAmount(openHospital + openFees)));
}

// The maker and the co-makers named on the note, each on file.
QStringList readMakers(ProcContext &ctx, const QVariantList &a)
{
    QStringList makers;
    for (int i = 28; i <= 32; ++i) {
        makers << trimmed(a, i);
        checkCoMaker(ctx, makers.last());
    }
    return makers;
}

// The note's stored columns and their values.
struct NoteRow {
    QStringList names;
    QVariantList values;
};

NoteRow shapeNoteRow(const QVariantList &a, const Visit &visit, const QString &pn, const NoteFigures &f,
                     const QStringList &makers)
{
    QStringList extras;
    for (int i = 33; i <= 44; ++i)
        extras << (i < a.size() ? text(a, i) : QString());
    const bool withValues = a.size() > 39;

    QVariantList v{pn,
                   visit.hospNum.isEmpty() ? trimmed(a, 19) : visit.hospNum,
                   f.dcrDate,
                   moneyValue(f.amount),
                   f.dueDate,
                   f.noticeDate,
                   trimmed(a, 6),
                   moneyValue(f.rate),
                   moneyValue(f.deduction),
                   moneyValue(f.hospBill),
                   moneyValue(f.profFee),
                   moneyValue(f.arBalance),
                   moneyValue(f.loa),
                   moneyValue(f.mbf),
                   moneyValue(f.card)};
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
    return {names, v};
}

// The visit's note updated in place, or inserted when it has none.
void storeNote(ProcContext &ctx, const QString &idNum, bool exists, NoteRow row)
{
    if (exists) {
        QStringList sets;
        for (const QString &n : row.names)
            sets << n + QStringLiteral(" = ?");
        row.values << idNum;
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaPromisory SET %1 WHERE IDNum = ?").arg(sets.join(QStringLiteral(", "))),
                 row.values);
    } else {
        row.names.prepend(QStringLiteral("IDNum"));
        row.values.prepend(idNum);
        QStringList marks;
        for (int i = 0; i < row.names.size(); ++i)
            marks << QStringLiteral("?");
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaPromisory (%1) VALUES (%2)")
                     .arg(row.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 row.values);
    }
}

// sp_ZEVA_UpdatePromisory: 39 values, 45 with the six additional values.
// Saves the visit's note; a new note gets the next PN number (the number
// sent is only what the window proposed). Returns the stored PnNumber.
void updatePromisory(ProcContext &ctx, const QVariantList &a)
{
    if (a.size() != 39 && a.size() != 45)
        fail(ctx, QStringLiteral("expects 39 values, or 45 with the additional values, not %1").arg(a.size()));
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const NoteFigures figures = readNoteFigures(ctx, a);
    checkNoteFigures(ctx, visit, figures);
    const QStringList makers = readMakers(ctx, a);

    const QVariant stored = scalar(ctx, QStringLiteral("SELECT PnNumber FROM Billing__tbZevaPromisory WHERE IDNum = ?"),
                                   {visit.idNum});
    const bool exists = stored.isValid();
    QString pn = str(stored).trimmed();
    if (pn.isEmpty())
        pn = drawPnNumber(ctx);

    storeNote(ctx, visit.idNum, exists, shapeNoteRow(a, visit, pn, figures, makers));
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
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdatePromisory"), 39, 45, updatePromisory, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Billing_LoadPF"), 1, 1, loadPF, ProcAccess::ReadOnly);
}

} // namespace srv
