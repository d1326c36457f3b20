// Loyalty points redeemed against a visit's hospital bill. A holder's points
// are the sum of the programme's transaction rows (earnings positive,
// redemptions negative); no running balance is kept anywhere.

#include "server/procs/collections/CollectionProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// One redemption may take at most this many points.
constexpr Money kRedeemLimit = 50000 * kMoneyScale;

bool isLoyaltyCode(const QString &revenueId)
{
    const QString c = revenueId.trimmed().toUpper();
    return c == QLatin1String("DL") || c == QLatin1String("JQ") || c == QLatin1String("LP");
}

struct LoyaltyBill {
    Money hospitalBalance = 0; // what is still owed on the hospital bill
    Money otherDiscounts = 0;  // discounts other than loyalty credits
};

LoyaltyBill loyaltyBill(ProcContext &ctx, const Visit &visit)
{
    // The visit's index narrows the lines to one visit.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT BillPart, LGRP, RevenueID, NetAmount FROM %1 l WHERE IDNum = ?")
            .arg(allLinesTable(ctx, visit.inPatient)),
        {visit.idNum});
    LoyaltyBill b;
    for (const auto &row : r.rows) {
        const Money net = moneyFromColumn(row.at(3));
        if (row.at(0).toString().trimmed().toUpper() == QLatin1String("H"))
            b.hospitalBalance += net;
        if (row.at(1).toString().trimmed().toUpper() == QLatin1String("D") && !isLoyaltyCode(row.at(2).toString()))
            b.otherDiscounts -= net;
    }
    return b;
}

// The points asked for, within the per-redemption limit and the holder's points.
Money checkedPoints(const ProcContext &ctx, const QVariantList &a, int i, Money available, const QString &holder)
{
    const Money points = money(ctx, a, i, QStringLiteral("points to redeem"));
    if (points <= 0)
        fail(ctx, QStringLiteral("the points to redeem must be above 0, not %1").arg(moneyText(points)));
    if (points > kRedeemLimit)
        fail(ctx, QStringLiteral("a card holder can only redeem 50,000 points per transaction, not %1")
                      .arg(moneyText(points)));
    if (points > available)
        fail(ctx, QStringLiteral("%1 has %2 redeemable points; %3 cannot be redeemed")
                      .arg(holder, moneyText(available), moneyText(points)));
    return points;
}

// The credit posted before the record must not take the hospital bill below 0.
void checkBillCovers(ProcContext &ctx, const Visit &visit)
{
    const Money balance = loyaltyBill(ctx, visit).hospitalBalance;
    if (balance < 0)
        fail(ctx, QStringLiteral("the points applied are above the hospital bill of admission '%1' by %2")
                       .arg(visit.idNum, moneyText(-balance)));
}

// sp_ZEVA_ComputeHospitalBill_Loyalty '<IDNum>': one row, Services = the
// hospital bill still owed (never below 0), the most points can pay;
// Discount = the discounts other than loyalty credits on the visit. No row
// for an unknown visit.
void computeHospitalBillLoyalty(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("Services"), QStringLiteral("Discount")};
    if (visit.found) {
        const LoyaltyBill b = loyaltyBill(ctx, visit);
        out.rows.push_back({moneyValue(qMax<Money>(b.hospitalBalance, 0)), moneyValue(b.otherDiscounts)});
    }
    ctx.addResult(out);
}

// spDoctors_LoyaltyRedeem '<doctor>', '<IDNum>', '<type>', '', '', <points>, 0.00
// Records the doctor's points redeemed on the visit as a negative row. Sent
// after the visit's credit line, in the caller's transaction.
void doctorsLoyaltyRedeem(ProcContext &ctx, const QVariantList &a)
{
    const QString card = trimmed(a, 0);
    if (card.isEmpty())
        fail(ctx, QStringLiteral("the card number is empty"));
    const ResultSet doctor =
        ctx.query(QStringLiteral("SELECT DoctorID FROM Build_File__tbCoDoctor WHERE DoctorID = ?"), {card});
    if (doctor.rows.empty())
        fail(ctx, QStringLiteral("Card number '%1' is not found on file").arg(card));
    const QString doctorId = doctor.rows.front().at(0).toString();
    const Visit visit = requireVisit(ctx, trimmed(a, 1));
    money(ctx, a, 6, QStringLiteral("doctor's points"));

    const Money available = moneyFromColumn(scalar(
        ctx, QStringLiteral("SELECT coalesce(sum(HospitalPoints), 0) AS Points FROM Billing__DoctorsLoyaltyTrans "
                            "WHERE DoctorID = ?"),
        {doctorId}));
    const Money points = checkedPoints(ctx, a, 5, available, QStringLiteral("Doctor '%1'").arg(doctorId));
    checkBillCovers(ctx, visit);
    ctx.exec(QStringLiteral("INSERT INTO Billing__DoctorsLoyaltyTrans "
                            "(DoctorID, IDNum, PatientType, HospitalPoints, Amount, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {doctorId, visit.idNum, visit.inPatient ? QStringLiteral("I") : QStringLiteral("O"),
              moneyValue(-points), moneyValue(points), ctx.now()});
}

// spCash_Insert_CardTransaction_Deduct '<HospNum>', '<IDNum>', '<Emp>',
//   '<reference>', '<card>', <points>: the patient's card points redeemed on
// the visit, as a negative row.
void insertCardTransactionDeduct(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, a, 2);
    const QString card = trimmed(a, 4);
    if (card.isEmpty())
        fail(ctx, QStringLiteral("the card number is empty"));
    const ResultSet master =
        ctx.query(QStringLiteral("SELECT HospNum FROM Patient_Data__tbCardMaster WHERE HospNum = ?"), {card});
    if (master.rows.empty())
        fail(ctx, QStringLiteral("Card number '%1' is not found on file").arg(card));
    const QString cardNumber = master.rows.front().at(0).toString();
    const Visit visit = requireVisit(ctx, trimmed(a, 1));

    const Money available = moneyFromColumn(
        scalar(ctx, QStringLiteral("SELECT coalesce(sum(Points), 0) AS Points FROM Billing__CardTransaction "
                                   "WHERE CardNumber = ?"),
               {cardNumber}));
    const Money points = checkedPoints(ctx, a, 5, available, QStringLiteral("Card '%1'").arg(cardNumber));
    checkBillCovers(ctx, visit);
    QString hospNum = trimmed(a, 0);
    if (hospNum.isEmpty())
        hospNum = visit.hospNum;
    ctx.exec(QStringLiteral("INSERT INTO Billing__CardTransaction "
                            "(CardNumber, HospNum, IDNum, Points, Amount, UserID, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {cardNumber, hospNum, visit.idNum, moneyValue(-points), moneyValue(points), user, ctx.now()});
}

} // namespace

void registerCollectionProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeHospitalBill_Loyalty"), 1, 1, computeHospitalBillLoyalty,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spDoctors_LoyaltyRedeem"), 7, 7, doctorsLoyaltyRedeem, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("spCash_Insert_CardTransaction_Deduct"), 6, 6, insertCardTransactionDeduct, ProcAccess::Writes);
}

} // namespace srv
