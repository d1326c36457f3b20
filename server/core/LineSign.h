#pragma once
// What a ledger line adds to what is owed (NetAmount) by its side (DrCr) and
// group (LGRP): nothing for 'V' and 'K'; the amount for a debit, a doctor's
// fee ('P' in 'F'), a refund ('R') and interest ('I'); less the amount for
// every other credit. And its bill part: 'P' (professional fee) on the
// doctors' side, 'H' (hospital bill) on every other.
//
// The rule is written once, as the lists below. netAmount reads them for a
// line not stored yet (the demo builder's running balances);
// lineFiguresSql() writes them as the generated columns the schema's line
// tables and archives take in place of "{LineFigures}" (embeddedSchema()),
// on both engines. test_line_archive_columns holds the stored tables to
// netAmount for every side and group.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <string_view>

namespace srv::linesign {

// Groups whose lines count nothing (memo lines).
inline constexpr std::array<std::u16string_view, 2> kNothingGroups{u"V", u"K"};
// Groups whose lines add their amount whatever the side (refund, interest).
inline constexpr std::array<std::u16string_view, 2> kAddingGroups{u"R", u"I"};
// The debit side adds; so does the doctors' side in the fee group.
inline constexpr std::u16string_view kDebitSide = u"D";
inline constexpr std::u16string_view kDoctorsSide = u"P";
inline constexpr std::u16string_view kFeeGroup = u"F";

namespace detail {
inline QStringView view(std::u16string_view v) { return QStringView(v.data(), qsizetype(v.size())); }
template <std::size_t N>
inline bool inGroups(QStringView lgrp, const std::array<std::u16string_view, N> &groups)
{
    for (std::u16string_view g : groups)
        if (lgrp == view(g))
            return true;
    return false;
}
inline QString quoted(std::u16string_view v) { return u'\'' + view(v).toString() + u'\''; }
template <std::size_t N>
inline QString quotedList(const std::array<std::u16string_view, N> &values)
{
    QStringList out;
    for (std::u16string_view v : values)
        out << quoted(v);
    return out.join(QStringLiteral(", "));
}
} // namespace detail

template <class Amount>
inline Amount netAmount(QStringView drCr, QStringView lgrp, Amount amount)
{
    using detail::inGroups;
    using detail::view;
    if (inGroups(lgrp, kNothingGroups))
        return Amount(0);
    if (drCr == view(kDebitSide) || (drCr == view(kDoctorsSide) && lgrp == view(kFeeGroup))
        || inGroups(lgrp, kAddingGroups))
        return amount;
    return -amount;
}

// The two generated columns of a line table, NetAmount and BillPart, as
// schema text over its DrCr, LGRP and Amount columns (indented as a column
// list, no comma after the last).
inline QString lineFiguresSql()
{
    using detail::quoted;
    using detail::quotedList;
    return QStringLiteral("    -- What the line adds to the amount owed; the one sign rule of the ledger.\n"
                          "    NetAmount MONEY GENERATED ALWAYS AS (\n"
                          "        CASE WHEN LGRP IN (%1) THEN 0\n"
                          "             WHEN DrCr = %2 OR (DrCr = %3 AND LGRP = %4) OR LGRP IN (%5) THEN Amount\n"
                          "             ELSE -Amount END) VIRTUAL,\n"
                          "    -- 'H' hospital bill, 'P' professional fee.\n"
                          "    BillPart TEXT COLLATE TSQL GENERATED ALWAYS AS (\n"
                          "        CASE WHEN DrCr = %3 THEN 'P' ELSE 'H' END) VIRTUAL\n")
        .arg(quotedList(kNothingGroups), quoted(kDebitSide), quoted(kDoctorsSide), quoted(kFeeGroup),
             quotedList(kAddingGroups));
}

} // namespace srv::linesign
