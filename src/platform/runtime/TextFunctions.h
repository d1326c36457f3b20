#pragma once
// Text and number helpers shared by nearly every window: quoting for SQL,
// trimming and case, padding, lenient number conversions and amount text.
// Pure functions; no state, no database, no messages.

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Length of the text without leading and trailing blanks.
std::int16_t TrimmedLength(const QString &text);
// Every apostrophe replaced by a back-tick.
QString TickQuotes(const QString &text);
// Every apostrophe doubled: the one quoting helper for a text placed between
// single quotes in SQL text.
QString SqlQuote(const QString &text);
// Trimmed and upper-cased (inner blanks stay).
QString UpperTrim(const QString &text);
// True when the text is empty after trimming.
bool IsBlank(const QString &text);
// True when the first character, upper-cased, is one of A to Z.
bool StartsWithLetter(const QString &text);
// First character unchanged; later characters upper-cased after ",", "-"
// or " ", lower-cased otherwise ("ABC DEF-GHI, JKL" -> "Abc Def-Ghi, Jkl").
QString ProperCase(const QString &text);

// Pads on the right with the first character of `fill` up to `length`, or
// cuts to the first `length` characters. An empty fill pads nothing. The
// overload taking a modifiable fill cuts the caller's fill to its first
// character as the old helper did. A negative length throws
// std::invalid_argument.
QString PadRight(const QString &text, const QString &fill, int length);
QString PadRight(const QString &text, QString &fill, int length);
// The same on the left: PadLeft("41", "0", 8) is "00000041".
QString PadLeft(const QString &text, const QString &fill, int length);
QString PadLeft(const QString &text, QString &fill, int length);
// The first `maxLength` characters when longer, else the text unchanged.
// A negative maximum throws std::invalid_argument.
QString TruncateText(const QString &text, int maxLength);

// "" when the value, trimmed, is empty (NULL included); a numeric value as
// plain decimal text without blanks (" 007" -> "7", 1234.50 -> "1234.5");
// a date in the general date form; anything else as its text, blanks kept.
QString VariantToText(const QVariant &value);

// "0.00" for the empty text (not trimmed); else the text formatted
// "####0.00" (style 1) or "#,##0.00" (any other style), half away from zero.
// A non-empty text that is no number comes back unchanged.
QString FormatAmountText(const QString &text, std::int16_t style);

// The text's numeric value when numeric, else 0.
double ValueOrZero(const QString &text);
// The text's numeric value when numeric, else 0 (4 decimals, half away from
// zero). An amount beyond the currency range throws std::overflow_error.
Currency TextToCurrency(const QString &text);
// 0 unless the value, as trimmed text, is numeric; else the value rounded
// half to even (12.5 -> 12, 13.5 -> 14). NULL gives 0. A value outside
// -32,768..32,767 after rounding throws std::out_of_range.
std::int16_t TextToInteger(const QVariant &value);
