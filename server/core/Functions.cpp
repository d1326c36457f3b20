#include "server/core/Functions.h"

#include "server/core/Money.h"
#include "server/core/Sqlite.h"
#include "server/core/TsqlValues.h"
#include "server/core/Utf8.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace srv {

namespace {

// ---- collations ----------------------------------------------------------

int trimmedLength(const char *s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

// ASCII letters folded to lower case; every other byte as it is.
struct FoldTable {
    unsigned char lower[256];
    constexpr FoldTable() : lower()
    {
        for (int c = 0; c < 256; ++c)
            lower[c] = (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : (unsigned char)c;
    }
};
constexpr FoldTable kFold;

// Characters up to U+00FF folded once, as QChar::toCaseFolded folds them
// (accented capitals, and the micro sign to Greek mu).
struct LatinFold {
    char32_t fold[256];
    LatinFold()
    {
        for (char32_t c = 0; c < 256; ++c)
            fold[c] = QChar::toCaseFolded(c);
    }
};

char32_t caseFolded(char32_t c)
{
    static const LatinFold latin;
    return c < 256 ? latin.fold[c] : QChar::toCaseFolded(c);
}

// The full comparison from byte I, the first byte of a character in both
// texts, whose bytes before it are equal when folded.
int compareFrom(int i, int n1, const unsigned char *a, int n2, const unsigned char *b)
{
    // Equal bytes are equal texts: a key looked up or a group continued.
    if (n1 == n2 && std::memcmp(a + i, b + i, size_t(n1 - i)) == 0)
        return 0;
    n1 = trimmedLength(reinterpret_cast<const char *>(a), n1);
    n2 = trimmedLength(reinterpret_cast<const char *>(b), n2);
    i = std::min({i, n1, n2}); // blanks before I may be trailing ones
    int j = i;
    while (i < n1 && j < n2) {
        const unsigned char ca = a[i], cb = b[j];
        if ((ca | cb) < 0x80) {
            if (ca != cb) {
                const unsigned char la = kFold.lower[ca], lb = kFold.lower[cb];
                if (la != lb)
                    return la < lb ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        char32_t ua = 0, ub = 0;
        const int la = utf8::decodeBmp(a + i, n1 - i, ua), lb = utf8::decodeBmp(b + j, n2 - j, ub);
        if (la == 0 || lb == 0) {
            const int c = QString::fromUtf8(reinterpret_cast<const char *>(a) + i, n1 - i)
                              .compare(QString::fromUtf8(reinterpret_cast<const char *>(b) + j, n2 - j),
                                       Qt::CaseInsensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (ua != ub) {
            const char32_t fa = caseFolded(ua), fb = caseFolded(ub);
            if (fa != fb)
                return fa < fb ? -1 : 1;
        }
        i += la;
        j += lb;
    }
    if (i < n1)
        return 1;
    return j < n2 ? -1 : 0;
}

// Case-insensitive, trailing blanks ignored, in the order of the full
// Unicode case fold (character by character, then the length). Equal bytes
// are passed over eight at a time, whatever they hold: equal characters fold
// alike. At the first difference two ASCII letters compare through the fold
// table; a blank (it may be a trailing one) or a byte beyond ASCII hands over,
// from the start of its character, to the full comparison, which folds other
// characters of the Basic Multilingual Plane one at a time and leaves anything
// else (characters beyond it, bytes that are no UTF-8) to the general one.
int compareText(int n1, const void *p1, int n2, const void *p2)
{
    const unsigned char *a = static_cast<const unsigned char *>(p1);
    const unsigned char *b = static_cast<const unsigned char *>(p2);
    const int n = std::min(n1, n2);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if (ca == cb)
            continue;
        if ((ca | cb) >= 0x80 || ca == ' ' || cb == ' ') {
            // ASCII other than a blank against U+0080..U+00FF (lead byte C2
            // or C3): no character there folds into ASCII, so ASCII is less.
            if (ca < 0x80 && ca != ' ' && (cb == 0xC2 || cb == 0xC3))
                return -1;
            if (cb < 0x80 && cb != ' ' && (ca == 0xC2 || ca == 0xC3))
                return 1;
            // Back to the first byte of the character that differs.
            while (i > 0 && ((a[i] & 0xC0) == 0x80 || (b[i] & 0xC0) == 0x80))
                --i;
            return compareFrom(i, n1, a, n2, b);
        }
        const unsigned char la = kFold.lower[ca], lb = kFold.lower[cb];
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // One text ends here: the other is greater unless only blanks follow.
    const unsigned char *rest = n1 > n ? a : b;
    for (int k = n; k < std::max(n1, n2); ++k)
        if (rest[k] != ' ')
            return n1 > n ? 1 : -1;
    return 0;
}

int tsqlCollation(void *, int n1, const void *p1, int n2, const void *p2)
{
    return compareText(n1, p1, n2, p2);
}

// Date-times in either written form compare as date-times and come first;
// other texts follow in text order, so the order stays total.
// "yyyy-MM-dd hh:mm:ss.zzz", the stored form: two of them compare as bytes.
bool storedForm(const char *s, int n)
{
    if (n != 23 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != '.')
        return false;
    // Every index comparison of a date column comes here: the digits are
    // checked without a branch each.
    static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22};
    unsigned bad = 0;
    for (const int i : kDigits)
        bad |= unsigned(static_cast<unsigned char>(s[i]) - '0') > 9u;
    return bad == 0;
}

// A date-time in the stored form, as 23 bytes that compare in date order
// (the year written with four digits: 1 to 9999).
void storedBytes(const DateTime &d, char *out)
{
    auto put = [&out](int value, int width) {
        for (int k = width - 1; k >= 0; --k) {
            out[k] = char('0' + value % 10);
            value /= 10;
        }
        out += width;
    };
    put(d.year, 4); *out++ = '-'; put(d.month, 2); *out++ = '-'; put(d.day, 2); *out++ = ' ';
    put(d.hour, 2); *out++ = ':'; put(d.minute, 2); *out++ = ':'; put(d.second, 2); *out++ = '.';
    put(d.msec, 3);
}

// A text in the stored form that also reads as a date-time (no month 13,
// no 31 April, no hour 24): it is then its own 23 bytes in date order.
bool validStored(const unsigned char *s)
{
    auto num = [s](int at, int width) {
        int v = 0;
        for (int k = 0; k < width; ++k)
            v = v * 10 + (s[at + k] - '0');
        return v;
    };
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > days[m - 1] || num(11, 2) > 23 || num(14, 2) > 59
        || num(17, 2) > 59)
        return false;
    return !(m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
}

// What a connection's date comparisons last read of texts not in the
// stored form: a bound such as '03/31/2022' + ' 23:59:59' is compared with
// the date of every row and is read once, not once a row.
struct DateReadings {
    static constexpr int MaxText = 40;
    struct Entry {
        int length = -1;
        char text[MaxText];
        bool date = false;
        char stored[23];
    };
    Entry entries[2];
    int next = 0;

    // The text's 23 bytes in date order, or nullptr when it is no date-time.
    const char *read(const char *text, int length, char *scratch)
    {
        if (length > MaxText) {
            DateTime d;
            if (!parseDateTime(text, length, d))
                return nullptr;
            storedBytes(d, scratch);
            return scratch;
        }
        for (const Entry &e : entries)
            if (e.length == length && std::memcmp(e.text, text, size_t(length)) == 0)
                return e.date ? e.stored : nullptr;
        Entry &e = entries[next];
        next = (next + 1) % 2;
        DateTime d;
        e.length = length;
        std::memcpy(e.text, text, size_t(length));
        e.date = parseDateTime(text, length, d);
        if (e.date)
            storedBytes(d, e.stored);
        return e.date ? e.stored : nullptr;
    }
};

int tsqlDateCollation(void *state, int n1, const void *p1, int n2, const void *p2)
{
    const char *a = static_cast<const char *>(p1), *b = static_cast<const char *>(p2);
    // The same bytes are the same day and time, or the same text: a grouping
    // by a date compares each row with the one before, mostly equal.
    if (n1 == n2 && std::memcmp(a, b, size_t(n1)) == 0)
        return 0;
    const bool sa = storedForm(a, n1), sb = storedForm(b, n2);
    if (sa && sb) {
        const int c = std::memcmp(a, b, 23);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Each side as 23 bytes in date order (a date-time's stored form), or
    // nullptr when it is no date-time.
    auto *readings = static_cast<DateReadings *>(state);
    char scratchA[23], scratchB[23];
    auto key = [&](const char *text, int n, bool stored, char *scratch) -> const char * {
        if (stored)
            return validStored(reinterpret_cast<const unsigned char *>(text)) ? text : nullptr;
        return readings->read(text, n, scratch);
    };
    const char *ka = key(a, n1, sa, scratchA);
    const char *kb = key(b, n2, sb, scratchB);
    if (ka && kb) {
        const int c = std::memcmp(ka, kb, 23);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (bool(ka) != bool(kb))
        return ka ? -1 : 1;
    return compareText(n1, p1, n2, p2);
}

// ---- helpers -------------------------------------------------------------

void error(sqlite3_context *ctx, const QString &message)
{
    const QByteArray m = message.toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray t = s.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

bool dateArg(sqlite3_context *ctx, sqlite3_value *v, DateTime &dt)
{
    const QString t = sq::text(v);
    if (parseDateTime(t, dt))
        return true;
    error(ctx, QStringLiteral("Conversion failed when converting date and/or time from "
                              "character string '%1'.")
                   .arg(shownValue(t)));
    return false;
}

// A numeric operand: numbers as they are, texts read as numbers.
bool numberArg(sqlite3_context *ctx, sqlite3_value *v, QVariant &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = qlonglong(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    default: {
        const QString t = sq::text(v);
        if (parseNumber(t, out))
            return true;
        error(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to "
                                  "data type int.")
                       .arg(shownValue(t)));
        return false;
    }
    }
}

// An amount the money type holds exactly: at most four decimals.
bool moneyLike(double v)
{
    if (!(std::fabs(v) < 9.2e14))
        return false;
    const double scaled = v * 10000.0;
    return std::fabs(scaled - std::nearbyint(scaled)) < 1e-6 || moneyFromDouble(v, false).ok();
}

// A sum or difference of amounts beyond the money range.
void moneyOverflowError(sqlite3_context *ctx)
{
    error(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type money."));
}

// A value written into a money column: in range, kept to 0.0001 (extra
// decimals of a computed value rounded) and held exactly by the stored form.
void fnMoney(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    MoneyParsed m;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        m = moneyFromValue(Cell(qlonglong(sqlite3_value_int64(argv[0]))));
        break;
    case SQLITE_FLOAT:
        m = moneyFromDouble(sqlite3_value_double(argv[0]), true);
        break;
    default: {
        const QString t = sq::text(argv[0]);
        m = t.trimmed().isEmpty() ? MoneyParsed{MoneyRead::Ok, 0} : parseMoneyText(t, true);
        if (m.status == MoneyRead::NotAmount)
            return error(ctx, QStringLiteral("Cannot convert the char value '%1' to money.").arg(shownValue(t)));
    }
    }
    if (m.status == MoneyRead::NotAmount || m.status == MoneyRead::OutOfRange)
        return moneyOverflowError(ctx);
    if (!moneyStorable(m.value))
        return error(ctx, moneyProblem(MoneyRead::NotStorable, QStringLiteral("The amount"), moneyText(m.value)));
    if (m.value % kMoneyScale == 0)
        sqlite3_result_int64(ctx, m.value.raw() / kMoneyScale);
    else
        sqlite3_result_double(ctx, double(m.value.raw()) / double(kMoneyScale));
}

void resultMoney(sqlite3_context *ctx, long long tenThousandths)
{
    if (tenThousandths % 10000 == 0)
        sqlite3_result_int64(ctx, tenThousandths / 10000);
    else
        sqlite3_result_double(ctx, double(tenThousandths) / 10000.0);
}

QString numberShown(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

void floatOverflow(sqlite3_context *ctx)
{
    error(ctx, QStringLiteral("Arithmetic overflow error: the result is out of the range of data type float."));
}

// A date-time outside the server's range is an overflow naming the count added.
void dateOverflow(sqlite3_context *ctx, const QString &count, const QString &part, const DateTime &from)
{
    error(ctx, QStringLiteral("Adding %1 %2 to the date-time %3 caused an overflow: date-times run "
                              "from 1753-01-01 to 9999-12-31.")
                   .arg(shownValue(count), part, isoText(from)));
}

// ---- functions -----------------------------------------------------------

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, nowText());
}

// T-SQL '+': texts join, numbers add, NULL wins; a date plus a number adds days.
void fnAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    const bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
    const bool textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
    if (textA && textB) {
        resultText(ctx, sq::text(argv[0]) + sq::text(argv[1]));
        return;
    }
    if (textA != textB) {
        DateTime dt;
        const QString t = sq::text(textA ? argv[0] : argv[1]);
        QVariant probe;
        if (!parseNumber(t, probe) && parseDateTime(t, dt)) {
            const double days = sqlite3_value_double(textA ? argv[1] : argv[0]);
            const DateTime to = std::fabs(days) < 4.0e6
                ? fromDateKey(dateKey(dt) + std::llround(days * 86400000.0))
                : DateTime{0};
            if (!dateInRange(to))
                return dateOverflow(ctx, numberShown(days), QStringLiteral("days"), dt);
            resultText(ctx, isoText(to));
            return;
        }
    }
    QVariant a, b;
    if (!numberArg(ctx, argv[0], a) || !numberArg(ctx, argv[1], b))
        return;
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        long long r;
        if (__builtin_add_overflow(a.toLongLong(), b.toLongLong(), &r)) {
            error(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type int."));
            return;
        }
        sqlite3_result_int64(ctx, r);
        return;
    }
    const double x = a.toDouble(), y = b.toDouble();
    long long sum;
    if (moneyLike(x) && moneyLike(y)) {
        if (__builtin_add_overflow(toTenThousandths(x), toTenThousandths(y), &sum))
            return moneyOverflowError(ctx);
        sqlite3_result_double(ctx, double(sum) / 10000.0);
    }
    else if (!std::isfinite(x + y))
        floatOverflow(ctx);
    else
        sqlite3_result_double(ctx, x + y);
}

// The divisor of '/' and '%': zero is the server's divide-by-zero error.
void fnDivisor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool zero = false;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER: zero = sqlite3_value_int64(argv[0]) == 0; break;
    case SQLITE_FLOAT: zero = sqlite3_value_double(argv[0]) == 0.0; break;
    default: {
        QVariant v;
        zero = parseNumber(sq::text(argv[0]), v) && v.toDouble() == 0.0;
    }
    }
    if (zero)
        return error(ctx, QStringLiteral("Divide by zero error encountered."));
    sqlite3_result_value(ctx, argv[0]);
}

// A product, quotient or difference: infinity is an overflow error.
void fnFinite(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(argv[0])))
        return floatOverflow(ctx);
    sqlite3_result_value(ctx, argv[0]);
}

struct SumState {
    long long ints = 0;
    long long tenK = 0;
    bool any = false;
    bool anyReal = false;
    bool intOverflow = false;
    bool tenKOverflow = false;
    long long count = 0;
    bool notMoney = false; // a value with more than four decimals: sum as floats
    double sum = 0, carry = 0; // Kahan summation for that case
};

// Integers add as integers; once an amount with decimals comes, everything
// is counted in ten-thousandths so cents never drift.
void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s || isNull(argv[0]))
        return;
    // Stored numbers are read as they are; only a text is parsed.
    bool whole = false;
    long long n = 0;
    double d = 0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        whole = true;
        n = sqlite3_value_int64(argv[0]);
        d = double(n);
        break;
    case SQLITE_FLOAT:
        d = sqlite3_value_double(argv[0]);
        break;
    default: {
        QVariant v;
        if (!numberArg(ctx, argv[0], v))
            return;
        whole = v.typeId() == QMetaType::LongLong;
        n = whole ? v.toLongLong() : 0;
        d = v.toDouble();
    }
    }
    if (!std::isfinite(d))
        return error(ctx, QStringLiteral("Arithmetic overflow error: a value to add up is not a finite number."));
    s->any = true;
    ++s->count;
    const double y = d - s->carry;
    const double t = s->sum + y;
    s->carry = (t - s->sum) - y;
    s->sum = t;
    if (whole) {
        long long scaled;
        s->intOverflow |= __builtin_add_overflow(s->ints, n, &s->ints);
        s->tenKOverflow |= __builtin_mul_overflow(n, 10000LL, &scaled)
            || __builtin_add_overflow(s->tenK, scaled, &s->tenK);
    } else {
        s->anyReal = true;
        s->notMoney |= !moneyLike(d);
        // Beyond the money range ten-thousandths do not fit: a float sum then.
        if (!s->notMoney)
            s->tenKOverflow |= __builtin_add_overflow(s->tenK, toTenThousandths(d), &s->tenK);
    }
}

void sumFinal(sqlite3_context *ctx, bool total)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) {
        if (total)
            sqlite3_result_double(ctx, 0.0);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (s->notMoney) {
        if (!std::isfinite(s->sum))
            return error(ctx, QStringLiteral("Arithmetic overflow error in SUM."));
        sqlite3_result_double(ctx, s->sum);
        return;
    }
    // Sums of amounts stay within the money range (whole ones too: a whole
    // amount is stored as an integer).
    constexpr long long kWholeMoney = 922337203685477LL;
    if (s->anyReal ? s->tenKOverflow : (s->intOverflow || s->ints > kWholeMoney || s->ints < -kWholeMoney))
        return moneyOverflowError(ctx);
    if (!s->anyReal)
        total ? sqlite3_result_double(ctx, double(s->ints)) : sqlite3_result_int64(ctx, s->ints);
    else if (total)
        sqlite3_result_double(ctx, double(s->tenK) / 10000.0);
    else
        resultMoney(ctx, s->tenK);
}

// The server's AVG: whole numbers give a whole number (truncated), amounts an
// amount rounded to four decimals.
void avgFinal(sqlite3_context *ctx)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any)
        return sqlite3_result_null(ctx);
    if (s->notMoney) {
        if (!std::isfinite(s->sum))
            return error(ctx, QStringLiteral("Arithmetic overflow error in AVG."));
        return sqlite3_result_double(ctx, s->sum / double(s->count));
    }
    if (s->anyReal ? s->tenKOverflow : s->intOverflow)
        return error(ctx, QStringLiteral("Arithmetic overflow error in AVG."));
    if (!s->anyReal)
        return sqlite3_result_int64(ctx, s->ints / s->count);
    resultMoney(ctx, std::llround(double(s->tenK) / double(s->count)));
}

void sumFinalSum(sqlite3_context *ctx) { sumFinal(ctx, false); }
void sumFinalTotal(sqlite3_context *ctx) { sumFinal(ctx, true); }

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = sq::text(argv[2]);
        if (e.size() != 1)
            return error(ctx, QStringLiteral("The ESCAPE clause takes one character."));
        escape = e[0];
    }
    sqlite3_result_int(ctx, tsqlLike(sq::text(argv[0]), sq::text(argv[1]), escape) ? 1 : 0);
}

// tsql_like(value, pattern[, escape]): the procedures' spelling of LIKE,
// value first as it is written in the condition.
void fnTsqlLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *swapped[3] = {argv[1], argv[0], argc == 3 ? argv[2] : nullptr};
    fnLike(ctx, argc, swapped);
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString t = sq::text(argv[0]);
    int n = int(t.size());
    while (n > 0 && t[n - 1] == QLatin1Char(' '))
        --n;
    sqlite3_result_int(ctx, n);
}

void fnLeftRight(sqlite3_context *ctx, int, sqlite3_value **argv, bool left)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QString t = sq::text(argv[0]);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return error(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                              .arg(left ? QStringLiteral("left") : QStringLiteral("right")));
    resultText(ctx, left ? t.left(n) : t.right(n));
}

void fnLeft(sqlite3_context *c, int n, sqlite3_value **v) { fnLeftRight(c, n, v, true); }
void fnRight(sqlite3_context *c, int n, sqlite3_value **v) { fnLeftRight(c, n, v, false); }

void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    long long start = argc == 3 && !isNull(argv[2]) ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    const qsizetype at =
        sq::text(argv[1]).indexOf(sq::text(argv[0]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnUpperLower(sqlite3_context *ctx, int, sqlite3_value **argv, bool upper)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString t = sq::text(argv[0]);
    resultText(ctx, upper ? t.toUpper() : t.toLower());
}

void fnUpper(sqlite3_context *c, int n, sqlite3_value **v) { fnUpperLower(c, n, v, true); }
void fnLower(sqlite3_context *c, int n, sqlite3_value **v) { fnUpperLower(c, n, v, false); }

void fnReplicate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    resultText(ctx, n < 0 ? QString() : sq::text(argv[0]).repeated(qsizetype(std::min(n, 8000LL))));
}

void fnSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[0]);
    resultText(ctx, QString(int(std::clamp(n, 0LL, 8000LL)), QLatin1Char(' ')));
}

void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    QVariant v;
    sqlite3_result_int(ctx, t == SQLITE_INTEGER || t == SQLITE_FLOAT
                                || (t == SQLITE_TEXT && parseNumber(sq::text(argv[0]), v, true)));
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Hour, Minute, Second, Millisecond, Bad };

Part datePart(const QString &name)
{
    const QString n = name.toLower();
    if (n == u"year" || n == u"yy" || n == u"yyyy") return Part::Year;
    if (n == u"quarter" || n == u"qq" || n == u"q") return Part::Quarter;
    if (n == u"month" || n == u"mm" || n == u"m") return Part::Month;
    if (n == u"dayofyear" || n == u"dy" || n == u"y") return Part::DayOfYear;
    if (n == u"day" || n == u"dd" || n == u"d") return Part::Day;
    if (n == u"week" || n == u"wk" || n == u"ww") return Part::Week;
    if (n == u"hour" || n == u"hh") return Part::Hour;
    if (n == u"minute" || n == u"mi" || n == u"n") return Part::Minute;
    if (n == u"second" || n == u"ss" || n == u"s") return Part::Second;
    if (n == u"millisecond" || n == u"ms") return Part::Millisecond;
    return Part::Bad;
}

long long floorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(sq::text(argv[0]));
    if (part == Part::Bad)
        return error(ctx, QStringLiteral("Unknown date part '%1' in datediff.").arg(shownValue(sq::text(argv[0]))));
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    DateTime a, b;
    if (!dateArg(ctx, argv[1], a) || !dateArg(ctx, argv[2], b))
        return;
    const long long ka = dateKey(a), kb = dateKey(b);
    long long r = 0;
    switch (part) {
    case Part::Year: r = b.year - a.year; break;
    case Part::Quarter: r = (b.year - a.year) * 4 + (b.month - 1) / 3 - (a.month - 1) / 3; break;
    case Part::Month: r = (b.year - a.year) * 12 + b.month - a.month; break;
    case Part::Day:
    case Part::DayOfYear: r = floorDiv(kb, 86400000) - floorDiv(ka, 86400000); break;
    case Part::Week: // weeks start on Sunday; key day 0 is a Wednesday
        r = floorDiv(floorDiv(kb, 86400000) + 3, 7) - floorDiv(floorDiv(ka, 86400000) + 3, 7);
        break;
    case Part::Hour: r = floorDiv(kb, 3600000) - floorDiv(ka, 3600000); break;
    case Part::Minute: r = floorDiv(kb, 60000) - floorDiv(ka, 60000); break;
    case Part::Second: r = floorDiv(kb, 1000) - floorDiv(ka, 1000); break;
    case Part::Millisecond: r = kb - ka; break;
    case Part::Bad: break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(sq::text(argv[0]));
    if (part == Part::Bad)
        return error(ctx, QStringLiteral("Unknown date part '%1' in dateadd.").arg(shownValue(sq::text(argv[0]))));
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    DateTime d;
    if (!dateArg(ctx, argv[2], d))
        return;
    // The count is an int, as on the server: a fraction is cut off, a value
    // beyond the int range is an overflow error naming it.
    QVariant count;
    if (!numberArg(ctx, argv[1], count))
        return;
    const QString countText = sqlite3_value_type(argv[1]) == SQLITE_FLOAT ? numberShown(count.toDouble())
                                                                        : count.toString();
    const double asDouble = count.toDouble();
    if (count.typeId() == QMetaType::Double ? !(asDouble > INT_MIN - 1.0 && asDouble < INT_MAX + 1.0)
                                            : (count.toLongLong() < INT_MIN || count.toLongLong() > INT_MAX))
        return error(ctx, QStringLiteral("Arithmetic overflow error converting the value %1 to data type "
                                         "int in dateadd.")
                              .arg(shownValue(countText)));
    const long long n = count.typeId() == QMetaType::Double ? (long long)asDouble : count.toLongLong();
    const DateTime from = d;
    auto addMonths = [&](long long months) {
        long long m = d.year * 12LL + (d.month - 1) + months;
        d.year = int(floorDiv(m, 12));
        d.month = int(m - d.year * 12LL) + 1;
        static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int last = days[d.month - 1];
        if (d.month == 2 && ((d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0))
            last = 29;
        d.day = std::min(d.day, last);
    };
    long long ms = 0; // at most 2^31 weeks: no overflow in 64 bits
    switch (part) {
    case Part::Year: addMonths(n * 12); break;
    case Part::Quarter: addMonths(n * 3); break;
    case Part::Month: addMonths(n); break;
    case Part::Day:
    case Part::DayOfYear: ms = n * 86400000LL; break;
    case Part::Week: ms = n * 7 * 86400000LL; break;
    case Part::Hour: ms = n * 3600000LL; break;
    case Part::Minute: ms = n * 60000LL; break;
    case Part::Second: ms = n * 1000LL; break;
    case Part::Millisecond: ms = n; break;
    case Part::Bad: break;
    }
    const DateTime to = dateInRange(d) ? fromDateKey(dateKey(d) + ms) : d;
    if (!dateInRange(to))
        return dateOverflow(ctx, countText, sq::text(argv[0]).toLower(), from);
    resultText(ctx, isoText(to));
}

void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(sq::text(argv[0]));
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    DateTime d;
    if (!dateArg(ctx, argv[1], d))
        return;
    switch (part) {
    case Part::Year: return sqlite3_result_int(ctx, d.year);
    case Part::Quarter: return sqlite3_result_int(ctx, (d.month - 1) / 3 + 1);
    case Part::Month: return sqlite3_result_int(ctx, d.month);
    case Part::Day: return sqlite3_result_int(ctx, d.day);
    case Part::DayOfYear: {
        DateTime jan1 = d;
        jan1.month = jan1.day = 1;
        jan1.hour = jan1.minute = jan1.second = jan1.msec = 0;
        return sqlite3_result_int64(ctx, (dateKey(d) - dateKey(jan1)) / 86400000 + 1);
    }
    case Part::Hour: return sqlite3_result_int(ctx, d.hour);
    case Part::Minute: return sqlite3_result_int(ctx, d.minute);
    case Part::Second: return sqlite3_result_int(ctx, d.second);
    case Part::Millisecond: return sqlite3_result_int(ctx, d.msec);
    default:
        return error(ctx, QStringLiteral("Unknown date part '%1' in datepart.").arg(shownValue(sq::text(argv[0]))));
    }
}

QString numberText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        if (std::fabs(d) < 1e13 && toTenThousandths(d) % 100 == 0)
            return QString::number(double(toTenThousandths(d)) / 10000.0, 'f', 2);
        return QString::number(d, 'g', 17);
    }
    return sq::text(v);
}

// The target type of convert()/cast(), read once per statement: the type is
// a constant of the SQL text, so SQLite keeps the parsed form beside it.
struct ConvertType {
    enum Base { VarChar, Char, DateTime, Date, Integer, Bit, Money, Numeric, Bad } base = Bad;
    int length = -1;        // -1: none or max
    bool noLength = false;  // varchar without a length holds 30 characters
    QString name;           // as written, for messages
    QString baseName;       // "int", "smallint", "money", ... for range checks and messages
};

ConvertType parseConvertType(const QString &name)
{
    static const QRegularExpression typeRe(QStringLiteral("^(\\w+)\\s*(?:\\(\\s*(\\d+|max)\\s*(?:,\\s*\\d+\\s*)?\\))?$"));
    ConvertType t;
    t.name = name;
    const auto m = typeRe.match(name);
    if (!m.hasMatch())
        return t;
    const QString base = m.captured(1);
    t.baseName = base;
    t.length = m.captured(2).isEmpty() || m.captured(2) == u"max" ? -1 : m.captured(2).toInt();
    t.noLength = m.captured(2).isEmpty();
    if (base == u"varchar" || base == u"nvarchar" || base == u"text")
        t.base = ConvertType::VarChar;
    else if (base == u"char" || base == u"nchar")
        t.base = ConvertType::Char;
    else if (base == u"datetime" || base == u"smalldatetime")
        t.base = ConvertType::DateTime;
    else if (base == u"date")
        t.base = ConvertType::Date;
    else if (base == u"int" || base == u"integer" || base == u"bigint" || base == u"smallint"
             || base == u"tinyint")
        t.base = ConvertType::Integer;
    else if (base == u"bit")
        t.base = ConvertType::Bit;
    else if (base == u"money" || base == u"smallmoney")
        t.base = ConvertType::Money;
    else if (base == u"decimal" || base == u"numeric" || base == u"float" || base == u"real")
        t.base = ConvertType::Numeric;
    return t;
}

// The parsed type kept beside the statement, or nullptr when SQLite keeps
// nothing for this argument (it is no constant).
const ConvertType *convertType(sqlite3_context *ctx, sqlite3_value *arg)
{
    if (auto *cached = static_cast<const ConvertType *>(sqlite3_get_auxdata(ctx, 0)))
        return cached;
    sqlite3_set_auxdata(ctx, 0, new ConvertType(parseConvertType(sq::text(arg))),
                        [](void *p) { delete static_cast<ConvertType *>(p); });
    return static_cast<const ConvertType *>(sqlite3_get_auxdata(ctx, 0));
}

char *putDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// A stored date-time in a character style, written into OUT; the length, or
// -1 for a style the server does not know.
int formatStyle(const DateTime &d, int style, char *out)
{
    char *p = out;
    switch (style) {
    case 101: p = putDigits(p, d.month, 2); *p++ = '/'; p = putDigits(p, d.day, 2); *p++ = '/'; p = putDigits(p, d.year, 4); break;
    case 103: p = putDigits(p, d.day, 2); *p++ = '/'; p = putDigits(p, d.month, 2); *p++ = '/'; p = putDigits(p, d.year, 4); break;
    case 105: p = putDigits(p, d.day, 2); *p++ = '-'; p = putDigits(p, d.month, 2); *p++ = '-'; p = putDigits(p, d.year, 4); break;
    case 108: p = putDigits(p, d.hour, 2); *p++ = ':'; p = putDigits(p, d.minute, 2); *p++ = ':'; p = putDigits(p, d.second, 2); break;
    case 112: p = putDigits(p, d.year, 4); p = putDigits(p, d.month, 2); p = putDigits(p, d.day, 2); break;
    case 120:
    case 121:
        p = putDigits(p, d.year, 4); *p++ = '-'; p = putDigits(p, d.month, 2); *p++ = '-'; p = putDigits(p, d.day, 2);
        *p++ = ' ';
        p = putDigits(p, d.hour, 2); *p++ = ':'; p = putDigits(p, d.minute, 2); *p++ = ':'; p = putDigits(p, d.second, 2);
        if (style == 121) {
            *p++ = '.';
            p = putDigits(p, d.msec, 3);
        }
        break;
    default:
        return -1;
    }
    return int(p - out);
}

// The stored form "yyyy-MM-dd hh:mm:ss.zzz" read without the general parser.
bool readStored(const unsigned char *s, int n, DateTime &d)
{
    if (n != 23)
        return false;
    for (int i = 0; i < 23; ++i) {
        const unsigned char c = s[i];
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16 || i == 19;
        if (!sep && (c < '0' || c > '9'))
            return false;
    }
    if (s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != '.')
        return false;
    auto num = [&](int at, int width) {
        int v = 0;
        for (int i = 0; i < width; ++i)
            v = v * 10 + (s[at + i] - '0');
        return v;
    };
    d.year = num(0, 4);
    d.month = num(5, 2);
    d.day = num(8, 2);
    d.hour = num(11, 2);
    d.minute = num(14, 2);
    d.second = num(17, 2);
    d.msec = num(20, 3);
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && d.hour < 24 && d.minute < 60
        && d.second < 60;
}

// Fits a character result to the type's length and returns it.
void resultChars(sqlite3_context *ctx, const ConvertType &type, QString out)
{
    if (type.base == ConvertType::Char) {
        if (type.length > 0)
            out = out.leftJustified(type.length, QLatin1Char(' '), true);
    } else if (type.length >= 0) {
        out.truncate(type.length);
    } else if (type.noLength) {
        out.truncate(30); // varchar without a length holds 30 characters
    }
    resultText(ctx, out);
}

// convert(type, x, style) and cast(x as type). TYPE is lower case, e.g. "varchar(10)".
void fnConvert(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    ConvertType parsedNow;
    const ConvertType *kept = convertType(ctx, argv[0]);
    if (!kept) // not kept beside the statement: parsed for this row
        parsedNow = parseConvertType(sq::text(argv[0]));
    const ConvertType &type = kept ? *kept : parsedNow;
    if (type.base == ConvertType::Bad)
        return error(ctx, QStringLiteral("Unsupported data type '%1' in convert.").arg(shownValue(sq::text(argv[0]))));
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int style = isNull(argv[2]) ? 0 : sqlite3_value_int(argv[2]);

    if (type.base == ConvertType::VarChar || type.base == ConvertType::Char) {
        const int valueType = sqlite3_value_type(argv[1]);
        if (valueType == SQLITE_TEXT && style != 0) {
            // A stored date-time (ISO) follows the style; any other text converts as it is.
            const auto *bytes = sqlite3_value_text(argv[1]);
            const int n = sqlite3_value_bytes(argv[1]);
            DateTime d;
            const bool stored = readStored(bytes, n, d)
                || (n >= 10 && bytes[4] == '-'
                    && parseDateTime(reinterpret_cast<const char *>(bytes), n, d));
            if (stored) {
                char buffer[32];
                int len = formatStyle(d, style, buffer);
                if (len < 0)
                    return error(ctx, QStringLiteral("Unsupported convert style %1.").arg(style));
                if (type.base == ConvertType::Char) {
                    if (type.length > 0 && len > type.length)
                        len = type.length;
                    if (type.length > len) // padded to the length
                        return resultChars(ctx, type, QString::fromLatin1(buffer, len));
                } else if (type.length >= 0 && len > type.length) {
                    len = type.length;
                }
                return sqlite3_result_text(ctx, buffer, len, SQLITE_TRANSIENT);
            }
        }
        return resultChars(ctx, type, numberText(argv[1]));
    }
    const QString t = sq::text(argv[1]);
    if (type.base == ConvertType::DateTime || type.base == ConvertType::Date) {
        DateTime d;
        bool ok = false;
        if (style == 105 || style == 103) {
            // "dd-mm-yyyy" / "dd/mm/yyyy": day first
            static const QRegularExpression dmy(QStringLiteral("^\\s*(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{4})(.*)$"));
            const auto dm = dmy.match(t);
            if (dm.hasMatch())
                ok = parseDateTime(dm.captured(3) + u'/' + dm.captured(1) + u'/' + dm.captured(4)
                                       + dm.captured(5),
                                   d);
        }
        if (!ok)
            ok = parseDateTime(t, d);
        if (!ok) {
            if (t.trimmed().isEmpty()) {
                d = DateTime();
            } else {
                return error(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                                 "time from character string '%1'.")
                                      .arg(shownValue(t)));
            }
        }
        if (type.base == ConvertType::Date)
            d.hour = d.minute = d.second = d.msec = 0;
        return resultText(ctx, isoText(d));
    }
    if (type.base == ConvertType::Integer || type.base == ConvertType::Bit) {
        // The server's ranges; a value outside is an overflow error naming it.
        const QString &base = type.baseName;
        long long low = INT_MIN, high = INT_MAX;
        if (base == u"bigint" || base == u"bit") {
            low = LLONG_MIN;
            high = LLONG_MAX;
        } else if (base == u"smallint") {
            low = -32768;
            high = 32767;
        } else if (base == u"tinyint") {
            low = 0;
            high = 255;
        }
        auto overflow = [&](const QString &shown) {
            error(ctx, QStringLiteral("Arithmetic overflow error converting the value %1 to data type %2.")
                           .arg(shownValue(shown), base));
        };
        QVariant v;
        if (sqlite3_value_type(argv[1]) == SQLITE_FLOAT) {
            const double d = sqlite3_value_double(argv[1]);
            // truncates, as the server does
            if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
                return overflow(numberShown(d));
            v = qlonglong(d);
        } else if (!parseNumber(t, v) || v.typeId() != QMetaType::LongLong) {
            if (t.trimmed().isEmpty())
                v = 0LL;
            else
                return error(ctx, QStringLiteral("Conversion failed when converting the varchar "
                                                 "value '%1' to data type %2.")
                                      .arg(shownValue(t), base == u"integer" ? QStringLiteral("int") : base));
        }
        long long n = v.toLongLong();
        if (n < low || n > high)
            return overflow(sqlite3_value_type(argv[1]) == SQLITE_FLOAT ? numberShown(sqlite3_value_double(argv[1])) : t);
        if (type.base == ConvertType::Bit)
            n = n != 0;
        return sqlite3_result_int64(ctx, n);
    }
    // money, smallmoney, decimal, numeric, float, real
    const QString &base = type.baseName;
    QVariant v;
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER || sqlite3_value_type(argv[1]) == SQLITE_FLOAT)
        v = sq::value(argv[1]);
    else if (!parseNumber(t, v, type.base == ConvertType::Money))
        return error(ctx, QStringLiteral("Error converting data type varchar to %1 ('%2').")
                              .arg(base, shownValue(t)));
    const double d = v.toDouble();
    const double limit = base == u"money" ? 922337203685477.5807
        : base == u"smallmoney"           ? 214748.3647
                                          : 1.7976931348623157e308;
    if (!std::isfinite(d) || std::fabs(d) > limit)
        return error(ctx, QStringLiteral("Arithmetic overflow error converting the value %1 to data type %2.")
                              .arg(shownValue(v.typeId() == QMetaType::Double ? numberShown(d) : v.toString()), base));
    return sq::result(ctx, v);
}

struct Fn {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

} // namespace

bool tsqlLike(const QString &patternIn, const QString &valueIn, QChar escape)
{
    const QString p = patternIn.toCaseFolded();
    const QString v = valueIn.toCaseFolded();
    // Iterative match with backtracking to the last '%'.
    qsizetype pi = 0, vi = 0, starP = -1, starV = 0;
    auto matchOne = [&](qsizetype &pos, QChar c) -> int { // -1 no, else pattern step
        const QChar pc = p[pos];
        if (!escape.isNull() && pc == escape.toCaseFolded() && pos + 1 < p.size())
            return p[pos + 1] == c ? 2 : -1;
        if (pc == QLatin1Char('_'))
            return 1;
        if (pc == QLatin1Char('[')) {
            const qsizetype close = p.indexOf(QLatin1Char(']'), pos + 2);
            if (close < 0)
                return pc == c ? 1 : -1;
            qsizetype k = pos + 1;
            bool negate = false;
            if (p[k] == QLatin1Char('^')) {
                negate = true;
                ++k;
            }
            bool found = false;
            for (; k < close; ++k) {
                if (k + 2 < close && p[k + 1] == QLatin1Char('-')) {
                    found |= c >= p[k] && c <= p[k + 2];
                    k += 2;
                } else {
                    found |= c == p[k];
                }
            }
            return found != negate ? int(close - pos + 1) : -1;
        }
        return pc == c ? 1 : -1;
    };
    while (vi < v.size()) {
        if (pi < p.size() && p[pi] == QLatin1Char('%')
            && !(pi > 0 && !escape.isNull() && p[pi - 1] == escape.toCaseFolded())) {
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < p.size()) {
            const int step = matchOne(pi, v[vi]);
            if (step > 0) {
                pi += step;
                ++vi;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        vi = ++starV;
    }
    while (pi < p.size() && p[pi] == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

void installFunctions(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, tsqlCollation, nullptr);
    // Each connection reads its own texts (the second one runs in a thread of its own).
    auto *readings = new DateReadings;
    if (sqlite3_create_collation_v2(db, "TSQLDATE", SQLITE_UTF8, readings, tsqlDateCollation,
                                    [](void *p) { delete static_cast<DateReadings *>(p); })
        != SQLITE_OK)
        delete readings; // not taken over on failure


    static const Fn scalars[] = {
        {"getdate", 0, fnGetDate, false},
        {"tsql_add", 2, fnAdd, true},
        {"like", 2, fnLike, true},
        {"like", 3, fnLike, true},
        // Procedures' own spelling (their SQL also runs on PostgreSQL).
        {"tsql_like", 2, fnTsqlLike, true},
        {"tsql_like", 3, fnTsqlLike, true},
        {"len", 1, fnLen, true},
        {"tsql_left", 2, fnLeft, true},
        {"tsql_right", 2, fnRight, true},
        {"charindex", 2, fnCharIndex, true},
        {"charindex", 3, fnCharIndex, true},
        {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},
        {"replicate", 2, fnReplicate, true},
        {"space", 1, fnSpace, true},
        {"isnumeric", 1, fnIsNumeric, true},
        {"tsql_datediff", 3, fnDateDiff, true},
        {"tsql_dateadd", 3, fnDateAdd, true},
        {"tsql_datepart", 2, fnDatePart, true},
        {"datediff", 3, fnDateDiff, true},
        {"dateadd", 3, fnDateAdd, true},
        {"datepart", 2, fnDatePart, true},
        {"tsql_convert", 3, fnConvert, true},
        {"tsql_divisor", 1, fnDivisor, true},
        {"tsql_finite", 1, fnFinite, true},
        {"tsql_money", 1, fnMoney, true},
    };
    for (const Fn &f : scalars)
        sqlite3_create_function_v2(db, f.name, f.args,
                                   SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, f.fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               sumStep, sumFinalSum, nullptr);
    sqlite3_create_function_v2(db, "avg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               sumStep, avgFinal, nullptr);
    sqlite3_create_function_v2(db, "total", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               nullptr, sumStep, sumFinalTotal, nullptr);
}

} // namespace srv
