#pragma once
// What a ledger line adds to what is owed (NetAmount) by its side (DrCr) and
// group (LGRP): nothing for 'V' and 'K'; the amount for a debit, a doctor's
// fee ('P' in 'F'), a refund ('R') and interest ('I'); less the amount for
// every other credit. The line tables and their archives compute it as a
// generated column (server/schema/Billing.sql); this is the same rule for a
// line not stored yet (the demo builder's running balances), and
// test_line_archive_columns holds every table to it, on both engines.

#include <QStringView>

namespace srv::linesign {

template <class Amount>
inline Amount netAmount(QStringView drCr, QStringView lgrp, Amount amount)
{
    if (lgrp == u"V" || lgrp == u"K")
        return Amount(0);
    if (drCr == u"D" || (drCr == u"P" && lgrp == u"F") || lgrp == u"R" || lgrp == u"I")
        return amount;
    return -amount;
}

} // namespace srv::linesign
