/*
 * Reads cell texts into sort keys, compares them by value, and fits widths, tips and an empty-list
 * note to what a list shows. sortKeyOf tries a text as a date, then as an amount, and otherwise
 * keeps it as text; compareKeys then decides by kind, value and raw text. The two prefix functions
 * pack the start of that same order into integers, so a change to the key order or the bit layout
 * must be made in both of them. LetterWidths fills its tables as letters and pairs are met.
 * fitColumnsToContent widens columns first and then hands them to keepColumnsInView, which takes
 * width back. The note is a label inside the viewport, found again by its object name.
 */
#include "platform/forms/ListCells.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

namespace forms {

namespace {

// Digits from `i`, at least one and at most `max`; -1 when none.
int readNumber(const QString &s, qsizetype &i, int max)
{
    // Reading stops after max digits with i on the next character, so a digit too many fails at
    // the caller's next check. The callers ask for at most 9 digits, which keeps v within an int.
    int v = 0, n = 0;
    while (i < s.size() && n < max) {
        const ushort c = s.at(i).unicode();
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        ++i;
        ++n;
    }
    return n ? v : -1;
}

// Moves i only on a match, so a caller can try an optional or alternative separator and go on from
// the same place.
bool expect(const QString &s, qsizetype &i, QChar c)
{
    if (i < s.size() && s.at(i) == c) {
        ++i;
        return true;
    }
    return false;
}

// "h:mm[:ss][.fff][ AM|PM]" from i to the end; seconds of the day.
bool readTime(const QString &s, qsizetype i, int &secs)
{
    const int h = readNumber(s, i, 2);
    if (h < 0 || !expect(s, i, QLatin1Char(':')))
        return false;
    const int m = readNumber(s, i, 2);
    if (m < 0 || m > 59)
        return false;
    int sec = 0;
    if (expect(s, i, QLatin1Char(':'))) {
        sec = readNumber(s, i, 2);
        if (sec < 0 || sec > 59)
            return false;
        // Up to nine fraction digits are checked and then dropped: "14:05:00.250" and
        // "14:05:00.500" both give 50700, and compareKeys parts them by their text.
        if (expect(s, i, QLatin1Char('.')) && readNumber(s, i, 9) < 0)
            return false;
    }
    int hour = h;
    if (i < s.size()) {
        if (!expect(s, i, QLatin1Char(' ')))
            return false;
        const QString ap = s.mid(i).toUpper();
        if (ap != QLatin1String("AM") && ap != QLatin1String("PM"))
            return false;
        if (h < 1 || h > 12)
            return false;
        // The remainder turns hour 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
        // gives 12, 2 PM gives 14.
        hour = h % 12 + (ap == QLatin1String("PM") ? 12 : 0);
    } else if (h > 23) {
        return false;
    }
    secs = hour * 3600 + m * 60 + sec;
    return true;
}

bool readDate(const QString &s, qint64 &when)
{
    if (s.size() < 6 || s.size() > 30)
        return false;
    qsizetype i = 0;
    int y, mo, d;
    const int first = readNumber(s, i, 4);
    if (first < 0)
        return false;
    // i started at 0, so here it is the count of digits read. Four digits and a dash mean the year
    // comes first; one or two and a slash mean the month does.
    if (i == 4 && expect(s, i, QLatin1Char('-'))) { // yyyy-MM-dd
        y = first;
        mo = readNumber(s, i, 2);
        if (mo < 0 || !expect(s, i, QLatin1Char('-')))
            return false;
        d = readNumber(s, i, 2);
    } else if (i <= 2 && expect(s, i, QLatin1Char('/'))) { // M/d/yyyy
        mo = first;
        d = readNumber(s, i, 2);
        if (d < 0 || !expect(s, i, QLatin1Char('/')))
            return false;
        const qsizetype start = i;
        y = readNumber(s, i, 4);
        // readNumber also accepts fewer digits than its limit, so the distance moved is what
        // insists on a four-digit year: "4/8/26" is not a date.
        if (i - start != 4)
            return false;
    } else {
        return false;
    }
    // d may still be -1 from either branch. QDate then refuses days the calendar lacks, such as
    // 2/30/2026.
    if (d < 0 || !QDate::isValid(y, mo, d))
        return false;
    int secs = 0;
    if (i < s.size()) {
        if (s.at(i) != QLatin1Char(' ') && s.at(i) != QLatin1Char('T'))
            return false;
        if (!readTime(s, i + 1, secs))
            return false;
    }
    // Whole days times 86400 plus the time of day, counted from Julian day 0. The day number is 64
    // bits wide, which the product needs: present-day dates come to about 2.1e11. when is written
    // only on success.
    when = QDate(y, mo, d).toJulianDay() * 86400 + secs;
    return true;
}

// An amount or number, read exactly into the key's sign and digits.
bool readAmount(const QString &s, SortKey &k)
{
    if (s.size() > 40)
        return false;
    // Needs a non-empty s, which sortKeyOf has made sure of before it gets here.
    QString t = s.at(0).isSpace() || s.back().isSpace() ? s.trimmed() : s;
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        // A minus inside brackets turns the sign back: "(-5)" reads as 5.
        negative = negative != (t.at(i) == QLatin1Char('-'));
        ++i;
    }
    QByteArray whole, fraction;
    bool point = false;
    // Commas before the point are skipped wherever they stand, without checking the grouping.
    // After the point a comma, or a second point, refuses the cell.
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit also accepts the digits of other scripts. The second test keeps to 0-9, which
        // the conversion to char and the arithmetic in sortPrefixOf rely on.
        if (c.isDigit() && c.unicode() < 128)
            (point ? fraction : whole).append(char(c.unicode()));
        else if (c == QLatin1Char(',') && !point)
            continue;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // Zeros that do not change the value go, so equal values get equal keys: "007.50" becomes
    // intDigits 1 and digits "75". Zeros right after the point stay, since they carry size: "0.05"
    // becomes intDigits 0 and digits "05", below the "5" of "0.5".
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == '0')
        ++lead;
    whole = whole.mid(lead);
    while (!fraction.isEmpty() && fraction.back() == '0')
        fraction.chop(1);
    k.intDigits = int(whole.size());
    k.digits = whole + fraction;
    // Zero has no digits left and never counts as negative, so "-0.00" and "0" are equal in value.
    k.negative = negative && !k.digits.isEmpty();
    return true;
}

// <0, 0, >0 by exact value.
int compareNumbers(const SortKey &a, const SortKey &b)
{
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    // With equal counts of integer digits the digit strings line up at the point, so comparing
    // them byte by byte compares the values. For negatives the result is turned round: -12 against
    // -5 first gives 1, then -1.
    int c = 0;
    if (a.intDigits != b.intDigits)
        c = a.intDigits < b.intDigits ? -1 : 1;
    else if (a.digits != b.digits)
        c = a.digits < b.digits ? -1 : 1; // no trailing zeros: a prefix is the smaller
    return a.negative ? -c : c;
}

} // namespace

SortKey sortKeyOf(const QString &cell)
{
    SortKey k;
    k.text = cell;
    // A cell of blanks sorts as Empty too, but k.text keeps the blanks for the tie-break.
    if (cell.isEmpty() || (cell.at(0).isSpace() && cell.trimmed().isEmpty()))
        return k;
    // A text that starts with a letter is neither a date nor an amount.
    if (cell.at(0).isLetter()) {
        k.kind = SortKey::Text;
        k.folded = cell.toUpper(); // shares the text when it is upper case already
        return k;
    }
    // Neither reader changes the key when it fails, so the next attempt starts from a clean one.
    if (readDate(cell, k.when))
        k.kind = SortKey::Date;
    else if (readAmount(cell, k))
        k.kind = SortKey::Number;
    else {
        k.kind = SortKey::Text;
        k.folded = cell.toUpper();
    }
    return k;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    // The order of the enum's values is the order of the kinds in a list. sortPrefixOf puts the
    // same number in its top bits, so reordering the enum changes both.
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case SortKey::Number:
        if (const int c = compareNumbers(a, b))
            return c;
        break;
    case SortKey::Date:
        if (a.when != b.when)
            return a.when < b.when ? -1 : 1;
        break;
    case SortKey::Text:
        if (const int c = a.folded.compare(b.folded))
            return c;
        break;
    case SortKey::Empty:
        break;
    }
    // Equal values still get a fixed order: "1" and "1.0" differ here, and only identical texts
    // give 0.
    return a.text.compare(b.text);
}

int compareCells(const QString &a, const QString &b) { return compareKeys(sortKeyOf(a), sortKeyOf(b)); }

SortPrefix sortPrefixOf(const SortKey &k)
{
    // The kind takes the top two bits of the first word, and the value must stay in the 62 below
    // them or it would change the kind.
    SortPrefix p{quint64(k.kind) << 62, 0, 0};
    switch (k.kind) {
    case SortKey::Empty:
        break;
    case SortKey::Date:
        // Days since 0001 never go below nought; one that did would tie.
        p[0] |= quint64(std::max<qint64>(k.when, 0)) & ((quint64(1) << 62) - 1);
        break;
    case SortKey::Number: {
        // Size by integer digits, then the first 13 digits (digit + 1, nought
        // where the digits end: a prefix is the smaller). A number of 255
        // or more integer digits tells no more than that.
        quint64 size = 255;
        // The digit count sits in bits 52 to 59 and the digits follow in four bits each. 12.5 has
        // intDigits 2 and digits "125", so the count 2 is followed by 2, 3, 6 and then noughts.
        if (k.intDigits < 255) {
            size = quint64(k.intDigits) << 52;
            for (int i = 0; i < 13 && i < k.digits.size(); ++i)
                size |= quint64(k.digits.at(i) - '0' + 1) << (48 - 4 * i);
        } else {
            size <<= 52;
        }
        // Negatives first, the larger of them first.
        p[0] |= k.negative ? (~size & ((quint64(1) << 60) - 1)) : (quint64(1) << 61) | size;
        break;
    }
    case SortKey::Text: {
        // The first 11 letters of the folded text, 16 bits each; nought
        // where the text (or what a nought letter starts) ends.
        const QString &t = k.folded;
        // Three letters fit under the kind in the first word, at shifts 32, 16 and 0; letters 4 to
        // 7 fill the second word and 8 to 11 the third.
        for (int i = 0; i < 11 && i < t.size() && t.at(i).unicode() != 0; ++i) {
            const quint64 u = t.at(i).unicode();
            if (i < 3)
                p[0] |= u << (32 - 16 * i);
            else
                p[size_t(1 + (i - 3) / 4)] |= u << (48 - 16 * ((i - 3) % 4));
        }
        break;
    }
    }
    return p;
}

SortPrefix sortPrefixOfCell(const QString &cell)
{
    const qsizetype n = cell.size();
    if (n == 0)
        return sortPrefixOf(SortKey{});
    const char16_t first = cell.at(0).unicode();
    if (first < 128 && QChar::isLetter(first)) {
        // Text: upper-casing ASCII changes only a-z, and nothing after the
        // first 11 letters moves them; a letter beyond ASCII may.
        SortPrefix p{quint64(SortKey::Text) << 62, 0, 0};
        for (qsizetype i = 0; i < 11 && i < n; ++i) {
            quint64 u = cell.at(i).unicode();
            // Upper-casing can lengthen a text, as "ß" becomes "SS", and shift the letters after
            // it, so the full key has to be made.
            if (u >= 128)
                return sortPrefixOf(sortKeyOf(cell));
            if (u == 0)
                break;
            if (u >= 'a' && u <= 'z')
                u -= 'a' - 'A';
            if (i < 3)
                p[0] |= u << (32 - 16 * i);
            else
                p[size_t(1 + (i - 3) / 4)] |= u << (48 - 16 * ((i - 3) % 4));
        }
        return p;
    }
    // The limit of 40 matches readAmount, which refuses longer cells and so leaves them as text.
    // It also keeps the digit count far below 255.
    if (first >= '0' && first <= '9' && n <= 40) {
        // Digits alone are never a date: a whole number.
        qsizetype lead = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = cell.at(i).unicode();
            if (c < '0' || c > '9')
                return sortPrefixOf(sortKeyOf(cell));
            // lead equals i only while everything so far was a nought, so inner noughts are not
            // counted. "007" leaves one digit; "000" leaves none, the same as the key for zero.
            if (lead == i && c == '0')
                ++lead;
        }
        quint64 size = quint64(n - lead) << 52;
        for (qsizetype i = 0; i < 13 && lead + i < n; ++i)
            size |= quint64(cell.at(lead + i).unicode() - '0' + 1) << (48 - 4 * i);
        return {(quint64(SortKey::Number) << 62) | (quint64(1) << 61) | size, 0, 0};
    }
    return sortPrefixOf(sortKeyOf(cell));
}

bool ValueSortItem::operator<(const QTreeWidgetItem &other) const
{
    // An item that is in no tree has no sort column and compares by its first.
    const QTreeWidget *list = treeWidget();
    const int column = list ? list->sortColumn() : 0;
    return compareCells(text(column), other.text(column)) < 0;
}

// Used both for the tip and for fitting columns, so that the two agree on when a text fits. The
// margin is the one Qt's item delegates leave on each side of a text or an icon.
int cellWidthFor(const QAbstractItemView *view, const QString &text, bool withIcon)
{
    const QStyle *st = view->style();
    const int margin = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int w = view->fontMetrics().horizontalAdvance(text) + 2 * margin + 6;
    if (withIcon)
        w += view->iconSize().width() + 2 * margin;
    return w;
}

QString truncatedCellTip(const QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    const bool icon = !index.data(Qt::DecorationRole).isNull();
    const int available = view->visualRect(index).width();
    return cellWidthFor(view, text, icon) > available ? text : QString();
}

bool TruncatedTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Tool tip events are answered here even when there is nothing to show: the base class would
    // show the item's own tip, and without hideText the tip of the cell before could linger.
    if (event && event->type() == QEvent::ToolTip) {
        const QString tip = truncatedCellTip(view, index);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

namespace {
// Both marks lie far outside real widths. Kerning may be negative, so -1 could not stand for a
// pair not yet measured.
constexpr int kUnknownWidth = INT_MIN;
constexpr int kNotPlain = INT_MIN + 1; // the advance of a letter the sum leaves to the layout
bool plainLatin(char16_t ch) { return (ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch <= 0xFF && ch != 0xAD); }
} // namespace

LetterWidths::LetterWidths(const QFont &font) : m_font(font), m_fm(font)
{
    for (size_t ch = 0; ch < m_advance.size(); ++ch)
        m_advance[ch] = plainLatin(char16_t(ch)) ? kUnknownWidth : kNotPlain;
    // One entry for each ordered pair of codes, with the first letter as the row; 65536 ints,
    // filled as pairs are met.
    m_pair.assign(size_t(256) * 256, kUnknownWidth);
}

int LetterWidths::units(const QString &s) const
{
    // Whole 64ths of a pixel let width() add integers and round just once, at the end.
    return qRound(m_fm.horizontalAdvance(s) * 64);
}

// A letter's advance; kNotPlain for one that is not plain Latin.
inline int LetterWidths::advance(char16_t ch)
{
    if (ch >= m_advance.size())
        return kNotPlain;
    const int a = m_advance[ch];
    return a != kUnknownWidth ? a : measureAdvance(ch);
}

inline int LetterWidths::pair(char16_t a, char16_t b)
{
    // There is no bounds check: both letters must have passed advance() as plain Latin, as width()
    // sees to, or the index could run past the table.
    const int k = m_pair[size_t(a) * 256 + b];
    return k != kUnknownWidth ? k : measurePair(a, b);
}

int LetterWidths::measureAdvance(char16_t ch)
{
    return m_advance[ch] = units(QString(QChar(ch)));
}

int LetterWidths::measurePair(char16_t a, char16_t b)
{
    const QChar two[] = {QChar(a), QChar(b)};
    // The kerning is what the two letters together measure beyond their separate advances. If a
    // pair measures 1180 and its letters 640 and 620, the entry is -80.
    return m_pair[size_t(a) * 256 + b] = units(QString(two, 2)) - advance(a) - advance(b);
}

int LetterWidths::width(QStringView t)
{
    const char16_t *p = t.utf16();
    const char16_t *const end = p + t.size();
    if (p == end)
        return 0;
    qint64 sum = advance(*p); // 1/64 pixel, as the layout adds advances
    if (sum == kNotPlain)
        return -1;
    bool kerned = false;
    for (char16_t prev = *p++; p != end; prev = *p++) {
        const int a = advance(*p);
        if (a == kNotPlain)
            return -1;
        const int k = pair(prev, *p);
        // kerned tells whether the pair before this one kerned, so two in a row give the text up,
        // while kerned pairs with a plain one between them are simply added.
        if (k != 0 && kerned)
            return -1;
        kerned = k != 0;
        sum += a + k;
    }
    // Adding half a pixel before the shift rounds to the nearest: 100 units are 1.56 pixels, and
    // (100 + 32) >> 6 gives 2.
    return int((sum + 32) >> 6);
}

void fitColumnsToContent(QTreeWidget *list)
{
    const int columns = list->columnCount();
    const QFontMetrics headerFm = list->header()->fontMetrics();
    for (int c = 0; c < columns; ++c) {
        int want = headerFm.horizontalAdvance(list->headerItem()->text(c)) + 24;
        // Measuring is the slow part, so only texts within three characters of the column's
        // longest are measured: with a longest of 20, those of 17 and up. Only top-level rows are
        // looked at, so the list must be filled first.
        qsizetype longest = 0;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            longest = std::max(longest, list->topLevelItem(r)->text(c).size());
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *it = list->topLevelItem(r);
            const QString t = it->text(c);
            if (t.size() + 3 >= longest)
                want = std::max(want, cellWidthFor(list, t, !it->icon(c).isNull()));
        }
        // The first column also holds the rows' indentation.
        if (c == 0 && list->rootIsDecorated())
            want += list->indentation();
        if (want > list->columnWidth(c))
            list->setColumnWidth(c, want);
    }
    // Before the first show the list's area is its size less its frame and
    // an upright scroll bar.
    const int room = list->isVisible()
                         ? list->viewport()->width()
                         : list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width();
    // The floor uses the same 24 pixels of padding as the widening above. A column already
    // narrower than that keeps its present width as its floor.
    keepColumnsInView(list->header(), room, [list, headerFm](int c) {
        return std::min(list->columnWidth(c), headerFm.horizontalAdvance(list->headerItem()->text(c)) + 24);
    });
}

void keepColumnsInView(QHeaderView *header, int room, const std::function<int(int)> &minimum)
{
    if (!header || room <= 0)
        return;
    QList<int> shown;
    int total = 0, least = 0;
    for (int c = 0; c < header->count(); ++c) {
        const int w = header->sectionSize(c);
        if (header->isSectionHidden(c) || w <= 0)
            continue;
        shown << c;
        total += w;
        // A section narrower than its minimum counts with its own width, since sections are only
        // ever shrunk here.
        least += std::min(w, minimum(c));
    }
    if (total <= room || least > room)
        return;
    // The largest cap at which every column is in view.
    const auto widthAt = [&](int cap) {
        int sum = 0;
        for (int c : shown)
            sum += std::min(header->sectionSize(c), std::max(minimum(c), cap));
        return sum;
    };
    // widthAt never falls as the cap grows, so the largest cap that fits can be found by halving.
    // Widths 300, 200 and 100 with minimums of 50 in a room of 450 give a cap of 175: 175 + 175 +
    // 100.
    int lo = 0, hi = 0;
    for (int c : shown)
        hi = std::max(hi, header->sectionSize(c));
    while (lo < hi) {
        // Rounded up, because with hi one above lo a mid rounded down would equal lo, and lo = mid
        // would loop forever.
        const int mid = (lo + hi + 1) / 2;
        if (widthAt(mid) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (int c : shown) {
        const int w = std::min(header->sectionSize(c), std::max(minimum(c), lo));
        if (w != header->sectionSize(c))
            header->resizeSection(c, w);
    }
}

namespace {

// No pointer to the label is kept. The setter, the getter and the sizer all find it by this name
// among the viewport's direct children.
const char *const kEmptyNote = "qt_emptyListNote";

// Keeps the note across the list's area as the list is resized.
class EmptyNoteSizer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt has already given the area its new size when this event arrives. The event is passed
        // on, so the list still does its own resizing.
        if (event->type() == QEvent::Resize)
            if (auto *area = qobject_cast<QWidget *>(watched))
                if (auto *note = area->findChild<QLabel *>(QLatin1String(kEmptyNote), Qt::FindDirectChildrenOnly))
                    place(note, area);
        return false;
    }

public:
    static void place(QLabel *note, const QWidget *area)
    {
        const int margin = note->fontMetrics().height() / 2;
        // A very narrow area would give a negative width. The height is asked for only once the
        // width is known, because the text wraps.
        const int w = std::max(0, area->width() - 2 * margin);
        note->setGeometry(margin, margin, w, note->heightForWidth(w));
    }
};

} // namespace

void setEmptyListNote(QAbstractScrollArea *list, const QString &text)
{
    if (!list)
        return;
    QWidget *area = list->viewport();
    auto *note = area->findChild<QLabel *>(QLatin1String(kEmptyNote), Qt::FindDirectChildrenOnly);
    // The label is hidden, not deleted, so the next note reuses it together with its event filter.
    if (text.isEmpty()) {
        if (note)
            note->hide();
        return;
    }
    if (!note) {
        note = new QLabel(area);
        note->setObjectName(QLatin1String(kEmptyNote));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        note->setForegroundRole(QPalette::PlaceholderText);
        // The sizer is a child of the note and goes when the note does; Qt then drops the filter
        // by itself.
        area->installEventFilter(new EmptyNoteSizer(note));
    }
    note->setText(text);
    // Placed after the text is set, since the wrapped height depends on it.
    EmptyNoteSizer::place(note, area);
    note->show();
}

QString emptyListNote(const QAbstractScrollArea *list)
{
    if (!list)
        return QString();
    const auto *note =
        list->viewport()->findChild<QLabel *>(QLatin1String(kEmptyNote), Qt::FindDirectChildrenOnly);
    // isHidden is asked rather than isVisible, which would also be false while the list's window
    // is not shown yet.
    return note && !note->isHidden() ? note->text() : QString();
}

QString NothingFoundNote(const QString &search)
{
    // A search of nothing but blanks counts as no search, and the note quotes the text without its
    // outer blanks.
    const QString t = search.trimmed();
    return t.isEmpty() ? QStringLiteral("Nothing was found.") : QStringLiteral("Nothing matches \"%1\".").arg(t);
}

} // namespace forms
