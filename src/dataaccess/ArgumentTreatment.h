#pragma once
// How one argument of a procedure-class member enters its command text.
// The one place that turns a caller's value into command text: what stands
// between apostrophes has its apostrophes doubled, what stands bare must
// read as a number.

#include <QString>
#include <QVariant>

enum class Treatment {
    UpperTrim,   // blanks cut at both ends, letters upper-cased
    Trimmed,     // blanks cut at both ends, letter case kept
    Unchanged,   // exactly as passed
    Date,        // "mm/dd/yyyy" (or the row's pattern); no date: as passed
    Time,        // "hh:mm:ss" (or the row's pattern); no time: as passed
    Amount,      // "##########0.00" (or the row's pattern); no grouping
    PlainNumber, // general form: no grouping, no trailing zeros
    Integer,     // a 16-bit whole number
    Cut,         // the first `length` characters (80 unless the row says)
    Backquoted,  // as passed, every apostrophe turned into a backquote
};

// One argument of a member: its name as the placeholder <Name> in the
// command text, and its treatment.
struct Param {
    const char *name;
    Treatment treatment;
    const char *pattern = nullptr; // Date, Time, Amount: another pattern
    int length = 80;               // Cut
};

// The argument's text after its treatment, not yet quoted. A number
// treatment given something that is no number throws db::Error naming
// the argument.
QString TreatArgument(const Param &param, const QVariant &value);

// The treated text made safe for where it stands: inside apostrophes every
// apostrophe is doubled; bare it must be a plain number (digits, an
// optional minus sign and decimal point), else db::Error.
QString PlaceArgument(const QString &treated, bool quoted, const QString &name);
