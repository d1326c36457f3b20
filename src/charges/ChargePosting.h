#pragma once
// The commands charge entry sends when it saves a slip or redeems loyalty
// points, built in one place: the window hands over its cells, and the
// operation-sequence test sends exactly the same text.

#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace charges {

// One row of the slip as its cells hold it.
struct ChargeLine {
    QString docNum; // '' takes the slip number drawn for the save
    QString revenueId, itemId, quantity;
    Currency amount; // the cell's amount, read once: the value checked is the value posted, taxed and sent
    QString drCr, arCode, account;
    QString disbursementType, disbursementDate, orDate; // an AR fee disbursement, a manual O.R. date
};

struct ChargeSlip {
    QString admission, hospNum, room, employee;
    QString status; // the account status the ledger chose ('' leaves it)
    bool correction = false; // the correction copy posts each amount negated
    QList<ChargeLine> lines;
};

// The patient type the ledger files a visit under: "I" for an admission number
// (all digits), "O" for a consultation.
QString visitType(const QString &idNum);

// Sends the save on C, inside the caller's transaction: each line's posting
// (a doctor's fee entered is followed by the VAT it contains), then the
// receivable record's refresh. A line without a slip number takes the number
// drawn, once, for the save.
void postChargeSlip(db::Connection &c, const ChargeSlip &slip);

// A loyalty redemption: the credit line of the programme ("DL" a doctor's,
// "JQ" the patient's card), the points it uses, the receivable refresh.
struct LoyaltyRedemption {
    QString idNum, hospNum, code, holder, employee, room;
    Currency amount;
};
void redeemLoyaltyPoints(db::Connection &c, const LoyaltyRedemption &r);

} // namespace charges
