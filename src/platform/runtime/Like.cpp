/*
 * Tests whether a whole text fits a wildcard pattern. The pattern is first compiled to a list of
 * items, each standing for one character except Any, which stands for a run, and the text is then
 * walked against that list. Text and pattern characters go through the same folding, so case is
 * settled before the comparison starts. Nothing is kept between calls, so the pattern is compiled
 * again each time.
 */
#include "platform/runtime/Like.h"

#include <QList>
#include <vector>

namespace {

struct Item {
    enum Kind { Any, One, Digit, Set, Char } kind;
    bool negated = false;
    // Both ends are inclusive; a single listed character is stored as a range whose ends are
    // equal.
    QList<QPair<QChar, QChar>> ranges; // Set
    QChar ch;                          // Char
};

QChar fold(QChar c, Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? c : c.toCaseFolded();
}

std::vector<Item> compile(const QString &pattern, Qt::CaseSensitivity cs)
{
    std::vector<Item> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            if (items.empty() || items.back().kind != Item::Any)
                items.push_back({Item::Any, false, {}, {}});
        } else if (c == QLatin1Char('?')) {
            items.push_back({Item::One, false, {}, {}});
        } else if (c == QLatin1Char('#')) {
            items.push_back({Item::Digit, false, {}, {}});
        } else if (c == QLatin1Char('[')) {
            // The first "]" closes the list, so "]" can't be a member: "[]]" is an empty list
            // followed by a plain "]".
            const qsizetype end = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) {
                // Typed search texts reach here: an unclosed "[" is a plain "[".
                items.push_back({Item::Char, false, {}, fold(c, cs)});
                continue;
            }
            Item set{Item::Set, false, {}, {}};
            qsizetype j = i + 1;
            if (j < end && pattern[j] == QLatin1Char('!')) {
                set.negated = true;
                ++j;
            }
            if (j == end && !set.negated) {
                // "[]" matches the empty text: contributes nothing.
                i = end;
                continue;
            }
            for (; j < end; ++j) {
                QChar lo = fold(pattern[j], cs);
                QChar hi = lo;
                // A "-" makes a range only with a character on both sides inside the brackets; in
                // "[a-]" and "[-a]" it stands for itself.
                if (j + 2 < end && pattern[j + 1] == QLatin1Char('-')) {
                    hi = fold(pattern[j + 2], cs);
                    j += 2;
                }
                if (hi < lo)
                    continue; // a reversed range holds no character
                set.ranges.append({lo, hi});
            }
            items.push_back(set);
            i = end;
        } else {
            items.push_back({Item::Char, false, {}, fold(c, cs)});
        }
    }
    return items;
}

bool matchOne(const Item &item, QChar c)
{
    switch (item.kind) {
    case Item::One:
        return true;
    case Item::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Item::Char:
        return c == item.ch;
    case Item::Set: {
        bool in = false;
        for (const auto &r : item.ranges)
            in = in || (c >= r.first && c <= r.second);
        // "[!]" has no ranges, so it accepts any one character.
        return in != item.negated;
    }
    case Item::Any:
        break;
    }
    return false;
}

} // namespace

bool Like(const QString &text, const QString &pattern, Qt::CaseSensitivity cs)
{
    const std::vector<Item> items = compile(pattern, cs);
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        s += fold(c, cs);
    // Greedy match with back-tracking to the last "*".
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < s.size()) {
        if (pi < qsizetype(items.size()) && items[pi].kind != Item::Any && matchOne(items[pi], s[ti])) {
            ++ti;
            ++pi;
        } else if (pi < qsizetype(items.size()) && items[pi].kind == Item::Any) {
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            // Let the last "*" swallow one more character and retry what follows it. For "*ab" on
            // "aab", "b" fails at the second "a", so the star takes the first "a" and "ab" then
            // fits.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so only a "*" may remain, as it also accepts an empty run.
    while (pi < qsizetype(items.size()) && items[pi].kind == Item::Any)
        ++pi;
    return pi == qsizetype(items.size());
}
