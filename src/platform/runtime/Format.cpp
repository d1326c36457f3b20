/*
 * Writes numbers, dates and amounts as text under the old runtime's format patterns. Format
 * settles the general formats first, swaps a named format for its pattern, then lets IsDatePattern
 * choose between FormatDateTime and FormatNumber. A number pattern is split into sections at its
 * semicolons, and formatSection tokenises the chosen one, scales and rounds a Decimal and fills
 * the placeholders; a date pattern becomes a list of tokens written out in turn. Text that can't
 * be read the way the pattern needs comes back unchanged. The Currency overload stays off floating
 * point unless a date format asks for a day count.
 */
#include "platform/runtime/Format.h"
#include "platform/runtime/DateText.h"

#include <vector>
#include <QLocale>
#include <QRegularExpression>

namespace {

// ---- number patterns -------------------------------------------------------

struct NumToken {
    // A comma's meaning depends on where it stands, which formatSection works out later. Percent
    // carries its sign as text so that it can be printed like a literal.
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    QString text; // Literal only
};

std::vector<NumToken> tokeniseNumber(const QString &section)
{
    std::vector<NumToken> out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        switch (c.unicode()) {
        case '0': out.push_back({NumToken::Zero, {}}); break;
        case '#': out.push_back({NumToken::Hash, {}}); break;
        case '.': out.push_back({NumToken::Point, {}}); break;
        case ',': out.push_back({NumToken::Comma, {}}); break;
        case '%': out.push_back({NumToken::Percent, QStringLiteral("%")}); break;
        case '\\':
            // The character after a backslash is taken literally; a backslash that ends the
            // section is dropped.
            if (i + 1 < section.size())
                out.push_back({NumToken::Literal, QString(section[++i])});
            break;
        case '"': {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote runs to the end of the section. Leaving i on the closing quote
            // lets the loop's own step pass over it.
            const qsizetype stop = end < 0 ? section.size() : end;
            out.push_back({NumToken::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
            break;
        }
        default:
            out.push_back({NumToken::Literal, QString(c)});
        }
    }
    return out;
}

bool isPlaceholder(const NumToken &t)
{
    return t.kind == NumToken::Zero || t.kind == NumToken::Hash;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits is left: "1234567" has six left at
        // index 1 and three at index 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

Decimal shiftLeft(Decimal d, int places)
{
    // d * 10^places
    for (int i = 0; i < places; ++i) {
        if (!d.fracDigits.isEmpty()) {
            d.intDigits += d.fracDigits.front();
            d.fracDigits.remove(0, 1);
        } else {
            d.intDigits += '0';
        }
    }
    d.normalise();
    return d;
}

// The mirror of shiftLeft: 1234567 by three places is 1234.567, with zeros supplied once the
// integer digits run out.
Decimal shiftRight(Decimal d, int places)
{
    // d / 10^places
    for (int i = 0; i < places; ++i) {
        if (!d.intDigits.isEmpty()) {
            d.fracDigits.prepend(d.intDigits.back());
            d.intDigits.chop(1);
        } else {
            d.fracDigits.prepend('0');
        }
    }
    d.normalise();
    return d;
}

// Formats the magnitude of `value` with one section; `negative` tells
// whether a minus sign belongs in front.
QString formatSection(const Decimal &magnitude, bool negative, const QString &section)
{
    const std::vector<NumToken> tokens = tokeniseNumber(section);
    // The first point divides the section into integer and fraction sides; a later point prints
    // nothing.
    qsizetype point = -1;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        if (tokens[i].kind == NumToken::Point) {
            point = i;
            break;
        }
    }
    const qsizetype intEnd = point < 0 ? qsizetype(tokens.size()) : point;

    // Integer part: placeholders, minimum digits, grouping, scaling commas.
    int intPlaceholders = 0, minInt = 0;
    // From the first 0 onwards every integer placeholder demands a digit, # included: "#,##0"
    // needs at least one digit, "0##" needs three.
    bool seenZero = false;
    qsizetype firstPh = -1, lastPh = -1;
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (!isPlaceholder(tokens[i]))
            continue;
        if (firstPh < 0)
            firstPh = i;
        lastPh = i;
        ++intPlaceholders;
        if (tokens[i].kind == NumToken::Zero)
            seenZero = true;
        if (seenZero)
            ++minInt;
    }
    // A comma between the first and last placeholders asks for grouping, one after the last
    // divides by a thousand, and one before the first does nothing. "#,##0," does both: 1234567
    // becomes 1234.567, rounds to 1235 and prints as "1,235".
    bool grouping = false;
    int scale = 0;
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (tokens[i].kind != NumToken::Comma)
            continue;
        if (firstPh >= 0 && i > firstPh && i < lastPh)
            grouping = true;
        else if (firstPh >= 0 && i > lastPh)
            ++scale; // "0," divides by a thousand
    }

    // Fraction part.
    int fracMax = 0, fracMin = 0;
    // fracMax is the number of decimals to round to, and fracMin the position of the last 0, below
    // which trailing zeros must stay: "0.0#" has a maximum of 2 and a minimum of 1.
    if (point >= 0) {
        for (qsizetype i = point + 1; i < qsizetype(tokens.size()); ++i) {
            if (!isPlaceholder(tokens[i]))
                continue;
            ++fracMax;
            if (tokens[i].kind == NumToken::Zero)
                fracMin = fracMax;
        }
    }

    Decimal v = magnitude;
    v.negative = false;
    bool percent = false;
    // Several percent signs still multiply by a hundred only once, though each one is printed.
    for (const auto &t : tokens)
        percent = percent || t.kind == NumToken::Percent;
    if (percent)
        v = shiftLeft(v, 2);
    if (scale > 0)
        v = shiftRight(v, 3 * scale);
    // Rounding must follow the scaling, since it is the printed digits that count: 0.12345 under
    // "0.00%" becomes 12.345 and then 12.35.
    v = v.rounded(fracMax, RoundMode::HalfAwayFromZero);

    QString intDigits = QString::fromLatin1(v.intDigits);
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    QString fracDigits = QString::fromLatin1(v.fracDigits).leftJustified(fracMax, QLatin1Char('0'));
    // Drops zeros that only a # asked for: 2.5 under "0.0#" is padded to "50" and cut back to "5".
    while (fracDigits.size() > fracMin && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    QString out;
    if (intPlaceholders == 0) {
        // No integer placeholder: the integer digits still show before the point.
        for (qsizetype i = 0; i < intEnd; ++i)
            if (tokens[i].kind == NumToken::Literal || tokens[i].kind == NumToken::Percent)
                out += tokens[i].text;
        out += intDigits;
    } else if (grouping) {
        // With grouping on, the digits go in as one block, so literals print only ahead of the
        // first placeholder and after the last.
        for (qsizetype i = 0; i < firstPh; ++i)
            if (tokens[i].kind == NumToken::Literal || tokens[i].kind == NumToken::Percent)
                out += tokens[i].text;
        out += groupThousands(intDigits);
        for (qsizetype i = lastPh + 1; i < intEnd; ++i)
            if (tokens[i].kind == NumToken::Literal || tokens[i].kind == NumToken::Percent)
                out += tokens[i].text;
    } else {
        // Fill the placeholders from the right; the leftmost one takes every
        // digit that is left, literals stay where the pattern has them.
        QString built;
        // j is the number of digits not yet placed. For 12345678 under "000-0000", the last four
        // placeholders take 5678, the next two take 34 and the leftmost takes the remaining 12,
        // giving "1234-5678".
        qsizetype j = intDigits.size();
        int phSeen = 0;
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            const NumToken &t = tokens[i];
            if (isPlaceholder(t)) {
                ++phSeen;
                if (phSeen == intPlaceholders) {
                    built.prepend(intDigits.left(j));
                    j = 0;
                } else if (j > 0) {
                    built.prepend(intDigits[--j]);
                }
            } else if (t.kind == NumToken::Literal || t.kind == NumToken::Percent) {
                // Keeps separators from dangling: 1234 under "###-####" prints "1234", not
                // "-1234". Literals ahead of the first placeholder, such as a currency sign, are
                // exempt and always print.
                if (i > firstPh && j == 0 && phSeen < intPlaceholders)
                    continue; // a literal between placeholders with no digit to its left
                built.prepend(t.text);
            }
        }
        out += built;
    }
    if (point >= 0) {
        // The point prints even when no decimals follow it: 5 under "0.##" is "5.".
        out += QLatin1Char('.');
        int phSeen = 0;
        for (qsizetype i = point + 1; i < qsizetype(tokens.size()); ++i) {
            const NumToken &t = tokens[i];
            if (isPlaceholder(t)) {
                // Placeholders beyond the kept decimals print nothing, but the literals among them
                // still do.
                if (phSeen < fracDigits.size())
                    out += fracDigits[phSeen];
                ++phSeen;
            } else if (t.kind == NumToken::Literal || t.kind == NumToken::Percent) {
                out += t.text;
            }
        }
    }
    const bool allZero = v.isZero();
    // The test uses the rounded value, so -0.001 under "0.00" gives "0.00" without a sign. The
    // sign goes ahead of any leading literal: "-$5.00".
    if (negative && !allZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Cuts a pattern at its semicolons, except those that are quoted or escaped. Quotes and
// backslashes stay in the pieces because tokeniseNumber still has to interpret them.
QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Added even when empty, so there is at least one section and FormatNumber can rely on index
    // 0.
    sections << cur;
    return sections;
}

// ---- date patterns ---------------------------------------------------------

struct DateToken {
    enum Kind { Field, AmPm, Literal } kind;
    QChar letter;  // Field: d m y h n s q w (lower case)
    int count = 0; // Field: run length
    QString text;  // Literal; AmPm: the pattern's own spelling
};

// Splits a date pattern into fields, AM/PM markers and literals. A run of one letter in either
// case is a single field whose length selects its form, so "mmmm" is one token of count 4.
std::vector<DateToken> tokeniseDate(const QString &p)
{
    std::vector<DateToken> out;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            out.push_back({DateToken::Literal, {}, 0, p.mid(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size())
                out.push_back({DateToken::Literal, {}, 0, QString(p[i + 1])});
            i += 2;
            continue;
        }
        // The markers must be tried before the field letters; otherwise the m in "am/pm" would be
        // read as a month.
        if (p.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out.push_back({DateToken::AmPm, {}, 0, p.mid(i, 5)});
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out.push_back({DateToken::AmPm, {}, 0, p.mid(i, 3)});
            i += 3;
            continue;
        }
        if (p.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            // This spelling always gives capitals; the two forms with a slash keep the pattern's
            // own case.
            out.push_back({DateToken::AmPm, {}, 0, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (QStringLiteral("dmyhnsqw").contains(lc)) {
            qsizetype j = i;
            while (j < p.size() && p[j].toLower() == lc)
                ++j;
            out.push_back({DateToken::Field, lc, int(j - i), {}});
            i = j;
            continue;
        }
        out.push_back({DateToken::Literal, {}, 0, QString(c)});
        ++i;
    }
    return out;
}

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The old runtime's named formats (US English workstation).
QString resolveNamed(const QString &pattern)
{
    static const QList<QPair<QString, QString>> named = {
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("short date"), QStringLiteral("m/d/yyyy")},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
        {QStringLiteral("long date"), QStringLiteral("dddd, mmmm dd, yyyy")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
        {QStringLiteral("medium time"), QStringLiteral("hh:nn AM/PM")},
        {QStringLiteral("long time"), QStringLiteral("h:nn:ss AM/PM")},
    };
    // Names match in any case and with blanks around them; anything else is taken to be a pattern
    // already and returned as it is.
    const QString key = pattern.trimmed().toLower();
    for (const auto &n : named)
        if (n.first == key)
            return n.second;
    return pattern;
}

bool isGeneralDate(const QString &pattern)
{
    return pattern.trimmed().compare(QLatin1String("general date"), Qt::CaseInsensitive) == 0;
}

bool isGeneralNumber(const QString &pattern)
{
    return pattern.trimmed().compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Leaves out the part that says nothing: day count 0.5 shows as "12:00:00 PM", 1 as "12/31/1899"
// and 1.5 as both. Day zero at midnight still shows its date, so the result is not blank.
QString GeneralDateText(const QDateTime &value)
{
    const bool dayZero = value.date() == QDate(1899, 12, 30);
    const bool midnight = value.time() == QTime(0, 0);
    if (dayZero && !midnight)
        return FormatDateTime(value, QStringLiteral("h:nn:ss AM/PM"));
    if (midnight)
        return FormatDateTime(value, QStringLiteral("m/d/yyyy"));
    return FormatDateTime(value, QStringLiteral("m/d/yyyy h:nn:ss AM/PM"));
}

// One unquoted, unescaped field letter is enough to make a date pattern. Words in a number pattern
// therefore need quotes: 0 "days" is a number pattern, 0 days is not. Named formats have to be
// resolved first, since "Standard" contains such letters.
bool IsDatePattern(const QString &pattern)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (QStringLiteral("dmyhnsqwDMYHNSQW").contains(c))
            return true;
        // "a/p" holds none of the field letters, so it needs its own test; "am/pm" is already
        // caught by its m.
        if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString FormatNumber(const Decimal &value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    // The section is chosen on the exact value, before rounding. An empty or absent section falls
    // back to the first.
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(value, false, sections[2]);
    // The negative section supplies its own marks, so no minus is added: -5 under "0.00;(0.00)" is
    // "(5.00)".
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(value, false, sections[1]);
    return formatSection(value, value.negative, sections[0]);
}

QString FormatDateTime(const QDateTime &value, const QString &pattern)
{
    const std::vector<DateToken> tokens = tokeniseDate(pattern);
    // Settled before anything is written, because the marker usually comes after the hour it
    // affects.
    bool twelveHour = false;
    for (const auto &t : tokens)
        twelveHour = twelveHour || t.kind == DateToken::AmPm;
    const QDate d = value.date();
    const QTime t = value.time();
    // The C locale keeps day and month names English whatever the workstation's language.
    const QLocale c = QLocale::c();
    QString out;
    // Literals and AM/PM markers leave this untouched, so the colon in "hh:mm" doesn't hide the
    // hour from the minutes.
    QChar previousField;
    for (const auto &tok : tokens) {
        if (tok.kind == DateToken::Literal) {
            out += tok.text;
            continue;
        }
        if (tok.kind == DateToken::AmPm) {
            const bool pm = t.hour() >= 12;
            // The first letter's case decides for the whole marker: "Am/pm" prints "AM" or "PM".
            const bool upper = tok.text.at(0).isUpper();
            if (tok.text.size() == 3) // A/P
                out += upper ? (pm ? QStringLiteral("P") : QStringLiteral("A"))
                             : (pm ? QStringLiteral("p") : QStringLiteral("a"));
            else
                out += upper ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                             : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
            continue;
        }
        QChar letter = tok.letter;
        // In "yyyy-mm-dd hh:mm:ss" the first mm follows a year and stays the month, while the
        // second follows the hour and becomes minutes. Three or more letters are a month name even
        // after an hour.
        if (letter == QLatin1Char('m') && tok.count <= 2 && previousField == QLatin1Char('h'))
            letter = QLatin1Char('n'); // minutes right after an hour
        const int n = tok.count;
        switch (letter.unicode()) {
        // One or two letters give the day's number, three or four its name, five the whole date as
        // M/d/yyyy, and six or more the long date in words.
        case 'd':
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += c.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4) out += c.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5) out += d.toString(QStringLiteral("M/d/yyyy"));
            else out += c.dayName(d.dayOfWeek()) + QStringLiteral(", ") + c.monthName(d.month()) + QLatin1Char(' ') + two(d.day()) + QStringLiteral(", ") + QString::number(d.year());
            break;
        case 'm':
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += c.monthName(d.month(), QLocale::ShortFormat);
            else out += c.monthName(d.month(), QLocale::LongFormat);
            break;
        // A single y is the day of the year, not a short year; three are the two-digit year
        // followed by that day number.
        case 'y':
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n == 2) out += two(d.year() % 100);
            else if (n == 3) out += two(d.year() % 100) + QString::number(d.dayOfYear());
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h': {
            int h = t.hour();
            if (twelveHour) {
                // Hours 0 and 12 both leave remainder 0 and show as 12; hour 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'n':
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            break;
        case 's':
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            break;
        case 'q':
            // Integer division groups the months by three: May gives 4 / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        // Qt numbers Monday 1 to Sunday 7, and the remainder turns that into Sunday 1 to Saturday
        // 7. A longer run gives the ISO week number.
        case 'w':
            if (n == 1) out += QString::number(d.dayOfWeek() % 7 + 1); // Sunday is 1
            else out += QString::number(d.weekNumber());
            break;
        default:
            break;
        }
        previousField = tok.letter;
    }
    return out;
}

// The order of the tests matters: the general formats contain field letters and would pass for
// date patterns, and dates and booleans must be caught before the plain number reading at the end.
// NULL and empty text give an empty string under every pattern.
QString Format(const QVariant &value, const QString &requested)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    if (isText && text.isEmpty())
        return QString();
    const bool isDateValue = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;

    if (isGeneralDate(requested)) {
        if (const auto dt = DateTimeFromVariant(value))
            return GeneralDateText(*dt);
        return isText ? text : value.toString();
    }
    if (requested.isEmpty() || isGeneralNumber(requested)) {
        // A date under no pattern, or under the general number format, shows as a date and not as
        // its day count.
        if (isDateValue) {
            const auto dt = DateTimeFromVariant(value);
            return dt ? GeneralDateText(*dt) : QString();
        }
        if (const auto d = NumberFromVariant(value))
            return d->toPlainText();
        return value.toString();
    }
    const QString pattern = resolveNamed(requested);

    if (IsDatePattern(pattern)) {
        // A number counts as days here: 1 under "m/d/yyyy" is "12/31/1899". Values outside the
        // accepted years fall through to their own text.
        if (const auto dt = DateTimeFromVariant(value))
            return FormatDateTime(*dt, pattern);
        return isText ? text : value.toString();
    }

    // A date under a number pattern is written as its day count: 1/1/1900 under "0.00" is "2.00".
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const auto dt = DateTimeFromVariant(value);
        if (!dt)
            return QString();
        return FormatNumber(*Decimal::fromDouble(DateToSerial(*dt)), pattern);
    }
    // True is -1, as in the old runtime, so it takes the pattern's negative section when there is
    // one.
    if (value.typeId() == QMetaType::Bool)
        return FormatNumber(Decimal::fromInt64(value.toBool() ? -1 : 0), pattern);
    if (const auto d = NumberFromVariant(value))
        return FormatNumber(*d, pattern);
    return isText ? text : value.toString();
}

QString Format(Currency value, const QString &requested)
{
    if (requested.isEmpty() || isGeneralNumber(requested))
        return value.toString();
    // Only the date branches turn the amount into a double, as a day count.
    if (isGeneralDate(requested))
        return GeneralDateText(SerialToDate(value.toDecimal().toDouble()));
    const QString pattern = resolveNamed(requested);
    if (IsDatePattern(pattern))
        return FormatDateTime(SerialToDate(value.toDecimal().toDouble()), pattern);
    // Compared after the names are resolved, so "Standard" takes this route too.
    if (pattern == AmountPattern())
        return AmountText(value);
    return FormatNumber(value.toDecimal(), pattern);
}

QString AmountPattern() { return QStringLiteral("#,##0.00"); }

QString AmountText(Currency value) { return srv::moneyFixed(value.money(), 2, true); }

// Goes through the variant Format, so NULL gives an empty string and text that is no number comes
// back as it was.
QString AmountText(const QVariant &value) { return Format(value, AmountPattern()); }

QString Format(const QDate &value, const QString &pattern)
{
    return Format(QVariant(value), pattern);
}

QString Format(const QDateTime &value, const QString &pattern)
{
    return Format(QVariant(value), pattern);
}

// The text is read as UTF-8 and then treated like any other string, so one that holds a number is
// formatted as that number.
QString Format(const char *value, const QString &pattern)
{
    return Format(QVariant(QString::fromUtf8(value)), pattern);
}

QString CellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QString) {
        // Only the server's full date and time is rewritten; an ISO date without a time, or any
        // text around the stamp, leaves the cell as it is.
        static const QRegularExpression iso(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?$"));
        const QString text = value.toString();
        if (iso.match(text).hasMatch()) {
            // Text of the right shape but with an impossible date, such as month 13, falls through
            // and is shown unchanged.
            if (const auto dt = ParseDateTimeText(text))
                return DateTimeText(*dt);
        }
        return text;
    }
    // Dates in the program's one form, as the boxes show them.
    if (value.typeId() == QMetaType::QDateTime)
        return DateTimeText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return DateText(value.toDate());
    // The empty pattern selects the general form, so numbers appear without grouping.
    return Format(value, QString());
}
