#pragma once
// The commands of the partition window's save (a visit's bill split among
// up to six payers), built in one place: the window hands over its boxes and
// grids, and the operation-sequence test sends exactly the same text.

#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include "platform/runtime/ProcCall.h"

namespace db {
class Connection;
}

namespace partition {

// An amount as the partition window writes it into the split's call.
QString splitAmountText(Currency c);

// One payer of the split: its account as typed and its three amounts.
struct SplitSlot {
    QString account;
    Currency total, hospital, fee;
};

// A doctor's fee carried by a partition ("set to"), in the order of the tabs.
struct FeeMove {
    QString account, doctor;
    Currency amount;
    QString revenueId; // the doctor's revenue code, sent only where the client asks (withRevenue)
};

struct SplitSave {
    QString admission, employee;
    QString status; // the account status the ledger chose ('' leaves it)
    SplitSlot payers[6]; // the primary first, then the five partitions
    QList<FeeMove> moves;
    // What the partitions carried when the window opened, "ACCOUNT\nDOCTOR"
    // upper-cased: a line carried no longer goes back to the primary.
    QStringList loaded;
    bool withRevenue = false; // the fee call of client "HQTNB"
};

// The split's own call (sp_ZEVA_MultipleCompany).
ProcCall splitCommand(const SplitSave &s);

// The save on C, inside the caller's transaction: the split, the fee lines a
// partition no longer carries (amount 0, first, so a doctor moved from one
// partition to another never counts twice), each fee a partition carries,
// the recompute of the cached figures and the receivable refresh.
void saveSplit(db::Connection &c, const SplitSave &s);

} // namespace partition
