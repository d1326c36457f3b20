#pragma once
// What every list and grid of the program does with its cells: sorts dates
// and amounts by value (not as text), shows the whole text of a cell that is
// too narrow for it as a tool tip, and sizes columns to their content.

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

#include <array>
#include <functional>
#include <vector>

class QAbstractItemView;
class QAbstractScrollArea;
class QHeaderView;
class QTreeWidget;

namespace forms {

// A cell text read for sorting: empty, an amount or number ("1,234.50",
// "(12.00)", "-3"), a date with or without a time ("4/8/2026",
// "4/8/2026 2:05:00 PM", "2026-04-08 14:05:00.000"), or plain text.
struct SortKey {
    enum Kind : unsigned char { Empty, Number, Date, Text };
    Kind kind = Empty;
    // Number, exact: the sign, the count of integer digits and the digits
    // without leading or trailing zeros ("1,234.50" is +, 4, "12345").
    bool negative = false;
    int intDigits = 0;
    QByteArray digits;
    qint64 when = 0;       // Date: seconds since 1 Jan 0001
    QString text;          // Text (and the tie-break of the others)
    QString folded;        // Text: upper-cased once, compared as it is
};
SortKey sortKeyOf(const QString &cell);
// <0, 0, >0. Empty cells first, then numbers, dates and texts, each by
// value; texts ignore letter case (compared upper-cased).
int compareKeys(const SortKey &a, const SortKey &b);
int compareCells(const QString &a, const QString &b);
// The start of a key's order in three words, for sorting many rows without
// reaching into each key: where two prefixes differ (compared as arrays)
// the keys order the same way; equal prefixes leave it to compareKeys.
using SortPrefix = std::array<quint64, 3>;
SortPrefix sortPrefixOf(const SortKey &k);
// sortPrefixOf(sortKeyOf(cell)), without making the key for the cells most
// lists hold (plain ASCII words and whole numbers).
SortPrefix sortPrefixOfCell(const QString &cell);

// A list row that sorts by value in the list's sort column.
class ValueSortItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// The text a tool tip shows for a cell: its whole text when the column is
// too narrow for it, otherwise nothing.
QString truncatedCellTip(const QAbstractItemView *view, const QModelIndex &index);

// Item delegate that gives truncated cells their whole text as a tool tip.
class TruncatedTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

// Pixels a cell needs to show TEXT whole in column COLUMN of VIEW (margins
// and, when withIcon, a small icon included).
int cellWidthFor(const QAbstractItemView *view, const QString &text, bool withIcon = false);
// Widths of texts in one font, without laying each one out. A text of
// plain Latin letters is as wide as its letters' advances plus the kerning
// of each neighbouring pair, each measured once; a letter that is not plain
// Latin, or three letters whose two pairs both kern (a ligature may take
// all three), leaves the text to be measured whole. A list keeps one for
// as long as its font stays, and lays out whole only the texts that could
// be the widest, checking each against the sum.
class LetterWidths {
public:
    explicit LetterWidths(const QFont &font);
    const QFont &font() const { return m_font; }
    // Pixels as QFontMetrics::horizontalAdvance gives them; -1 when the
    // text must be measured whole.
    int width(QStringView t);

private:
    int units(const QString &s) const;
    int advance(char16_t ch);
    int pair(char16_t a, char16_t b);
    // The first time a letter or pair is met.
    int measureAdvance(char16_t ch);
    int measurePair(char16_t a, char16_t b);

    QFont m_font;
    QFontMetricsF m_fm;
    std::array<int, 256> m_advance;
    std::vector<int> m_pair;
};
// Widens every column of a list to its header's and its cells' text, then
// keeps them all in view (keepColumnsInView, none narrower than its
// heading); never narrows a column otherwise.
void fitColumnsToContent(QTreeWidget *list);
// Columns widened to their content never push others out of sight: when
// the shown sections of HEADER are wider than ROOM pixels, the widest give
// room back, all capped alike, none below MINIMUM(section). Nothing changes
// when they fit, or when the minimums alone do not (a list drawn wider than
// its window scrolls as drawn).
void keepColumnsInView(QHeaderView *header, int room, const std::function<int(int)> &minimum);

// Says inside a list why it shows nothing ("Nothing matches \"ZZ\"."), where
// the eye already is, instead of an empty list that says nothing. An empty
// text takes the note away (set it whenever the list is filled).
void setEmptyListNote(QAbstractScrollArea *list, const QString &text);
QString emptyListNote(const QAbstractScrollArea *list);
// The note of a search that found nothing: Nothing matches "ZZ". (Nothing
// was found. when no text was searched for).
QString NothingFoundNote(const QString &search);

} // namespace forms
