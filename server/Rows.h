#pragma once
// The rows of a row set, their cells in one array: a report of 100,000 rows
// is one allocation (and one free) of cells, not one per row. A row is seen
// in place through RowView (read) or RowRef (write); both are valid while
// the set lives and no row is added to it, as a reference into a vector is.

#include "server/Cell.h"

#include <QList>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace srv {

// Asks the system to back a large block, not yet written, with large pages:
// the cells of a big row set then cost a few hundred page faults, not tens
// of thousands.
void adviseLargeBlock(void *p, std::size_t bytes);

template <typename Cell>
class BasicRow {
public:
    BasicRow() = default;
    BasicRow(Cell *cells, qsizetype n) : m_p(cells), m_n(n) {}

    qsizetype size() const { return m_n; }
    bool isEmpty() const { return m_n == 0; }

    Cell &operator[](qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_n);
        return m_p[i];
    }
    Cell &at(qsizetype i) const { return (*this)[i]; }
    // As QList::value: a default value outside the row.
    QVariant value(qsizetype i, const QVariant &fallback = QVariant()) const
    {
        return i >= 0 && i < m_n ? m_p[i].toVariant() : fallback;
    }
    Cell &front() const { return (*this)[0]; }
    Cell &back() const { return (*this)[m_n - 1]; }

    Cell *begin() const { return m_p; }
    Cell *end() const { return m_p + m_n; }

    QVariantList toList() const
    {
        QVariantList out;
        out.reserve(m_n);
        for (const Cell &c : *this)
            out.append(c.toVariant());
        return out;
    }
    operator QVariantList() const { return toList(); }
    QVariantList mid(qsizetype pos, qsizetype len = -1) const { return toList().mid(pos, len); }

    // A write view reads as a read view.
    operator BasicRow<const srv::Cell>() const { return BasicRow<const srv::Cell>(m_p, m_n); }

    template <typename Other>
    bool operator==(const BasicRow<Other> &o) const
    {
        return std::equal(begin(), end(), o.begin(), o.end());
    }
    bool operator==(const QVariantList &o) const
    {
        return std::equal(begin(), end(), o.begin(), o.end(),
                          [](const srv::Cell &a, const QVariant &b) { return a == b; });
    }

private:
    Cell *m_p = nullptr;
    qsizetype m_n = 0;
};

using RowView = BasicRow<const Cell>;
using RowRef = BasicRow<Cell>;

class Rows {
public:
    Rows() = default;
    Rows(const Rows &) = default;
    Rows(Rows &&) noexcept = default;
    Rows &operator=(const Rows &) = default;
    Rows &operator=(Rows &&o) noexcept
    {
        if (this != &o) {
            if (m_cells.d)
                recycle();
            m_cells = std::move(o.m_cells);
            m_count = std::exchange(o.m_count, 0);
            m_width = std::exchange(o.m_width, kNone);
            m_start = std::move(o.m_start);
        }
        return *this;
    }
    // A set's cell array is kept when it is freed: a small one (and one
    // block of its texts) for the next set read on this thread, so a point
    // select, command after command, allocates and frees neither; a large
    // one for the next large set of any thread, whose cells then land on
    // pages already mapped instead of fresh ones the system must clear.
    ~Rows()
    {
        if (m_cells.d)
            recycle();
    }
    Rows(std::initializer_list<QVariantList> rows)
    {
        for (const auto &r : rows)
            push_back(r);
    }
    Rows(const std::vector<QVariantList> &rows)
    {
        reserve(rows.size());
        for (const auto &r : rows)
            push_back(r);
    }

    std::size_t size() const { return std::size_t(m_count); }
    bool empty() const { return m_count == 0; }

    RowView operator[](std::size_t i) const
    {
        Q_ASSERT(i < size());
        return RowView(m_cells.data() + start(qsizetype(i)), width(qsizetype(i)));
    }
    RowRef operator[](std::size_t i)
    {
        Q_ASSERT(i < size());
        if (m_cells.needsDetach())
            m_cells.detach(); // a copy of the set shares them
        return RowRef(m_cells.data() + start(qsizetype(i)), width(qsizetype(i)));
    }
    RowView at(std::size_t i) const
    {
        if (i >= size())
            throw std::out_of_range("Rows::at");
        return (*this)[i];
    }
    RowView front() const { return (*this)[0]; }
    RowRef front() { return (*this)[0]; }
    RowView back() const { return (*this)[size() - 1]; }
    RowRef back() { return (*this)[size() - 1]; }

    void push_back(const QVariantList &row)
    {
        startRow(row.size());
        roomFor(row.size());
        for (const QVariant &v : row)
            made(v);
    }
    void push_back(std::initializer_list<QVariant> row)
    {
        startRow(qsizetype(row.size()));
        roomFor(qsizetype(row.size()));
        for (const QVariant &v : row)
            made(v);
    }
    void push_back(RowView row)
    {
        // A row of this very set is copied out first: adding may move the cells.
        if (row.size() > 0 && row.begin() >= m_cells.begin() && row.begin() < m_cells.end()) {
            push_back(row.toList());
            return;
        }
        startRow(row.size());
        roomFor(row.size());
        m_cells->copyAppend(row.begin(), row.end());
    }
    void push_back(RowRef row) { push_back(RowView(row)); }

    // Room for ROWS rows of CELLS cells in all.
    void reserve(std::size_t rows, qsizetype cells = 0)
    {
        if (m_width == kRagged)
            m_start.reserve(qsizetype(rows));
        if (cells > 0)
            reserveCells(cells);
    }
    void clear()
    {
        m_start.clear();
        if (m_cells.needsDetach())
            m_cells = Cells();
        else
            m_cells->truncate(0);
        m_count = 0;
        m_width = kNone;
    }
    // Every cell of every row, in order.
    QVariantList cells() const
    {
        QVariantList out;
        out.reserve(m_cells.size);
        for (const Cell *c = m_cells.data(), *e = c + m_cells.size; c != e; ++c)
            out.append(c->toVariant());
        return out;
    }
    qsizetype cellCount() const { return m_cells.size; }
    const Cell &cellAt(qsizetype k) const { return m_cells.data()[k]; }

    // A row of WIDTH cells, added next (addCell, or as push_back does).
    void startRow(qsizetype width)
    {
        if (m_width == kNone) {
            m_width = width;
        } else if (m_width >= 0 && width != m_width) {
            // Rows of another width: from here on each row's start is kept.
            m_start.reserve(m_count + 1);
            for (qsizetype i = 0; i < m_count; ++i)
                m_start.push_back(i * m_width);
            m_width = kRagged;
        }
        if (m_width == kRagged)
            m_start.push_back(m_cells.size);
        ++m_count;
    }
    // Made in its place from ARGS (a value, or what a value is made of).
    template <typename... Args>
    void addCell(Args &&...args)
    {
        if (m_cells.needsDetach() || m_cells.freeSpaceAtEnd() < 1) {
            Cell made(std::forward<Args>(args)...); // ARGS may lie in the cells that move
            roomFor(1);
            new (nextCell()) Cell(std::move(made));
        } else {
            new (nextCell()) Cell(std::forward<Args>(args)...);
        }
        cellMade();
    }
    // Room for N more cells, then made one by one where nextCell() points
    // (a value constructed there) and counted by cellMade(): a row read
    // from the engine checks its room once, not at every cell.
    void roomFor(qsizetype n)
    {
        if (n > 0 && (m_cells.needsDetach() || m_cells.freeSpaceAtEnd() < n))
            reserveCells(std::max(m_cells.size + n, 2 * m_cells.constAllocatedCapacity()));
    }
    Cell *nextCell() { return m_cells.end(); }
    void cellMade() { ++m_cells.size; }

    // A copy as separate lists, for code that keeps rows apart.
    operator std::vector<QVariantList>() const { return toVector(); }
    std::vector<QVariantList> toVector() const
    {
        std::vector<QVariantList> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            out.push_back((*this)[i].toList());
        return out;
    }

    template <typename Set, typename Row>
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Row;

        Iterator(Set *set, std::size_t i) : m_set(set), m_i(i) {}
        Row operator*() const { return (*m_set)[m_i]; }
        Iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const Iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const Iterator &o) const { return m_i != o.m_i; }

    private:
        Set *m_set;
        std::size_t m_i;
    };
    using const_iterator = Iterator<const Rows, RowView>;
    using iterator = Iterator<Rows, RowRef>;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size()}; }

    // Puts the rows in the order LESS (two RowViews) gives, ties kept in
    // their order.
    template <typename Less>
    void stableSort(Less less)
    {
        std::vector<std::size_t> order(size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const Rows &self = *this;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return less(self[a], self[b]); });
        Rows sorted;
        sorted.reserve(size(), m_cells.size);
        for (std::size_t i : order)
            sorted.push_back(self[i]);
        *this = std::move(sorted);
    }

    bool operator==(const Rows &o) const
    {
        if (m_count != o.m_count)
            return false;
        for (std::size_t i = 0; i < size(); ++i)
            if (!((*this)[i] == o[i]))
                return false;
        return true;
    }

private:
    static constexpr qsizetype kNone = -1, kRagged = -2;
    static constexpr qsizetype kSpareCells = 256;
    static constexpr qsizetype kKeptCells = (qsizetype(1) << 20) / qsizetype(sizeof(Cell)); // 1 MB
    void reserveCells(qsizetype cells);
    // A cell made from V where nextCell() points (room checked).
    void made(const QVariant &v)
    {
        new (nextCell()) Cell(v);
        cellMade();
    }
    // Frees the cells, the array kept (see ~Rows); the set is left empty.
    void recycle() noexcept;
    qsizetype start(qsizetype i) const { return m_width >= 0 ? i * m_width : m_start[i]; }
    qsizetype width(qsizetype i) const
    {
        if (m_width >= 0)
            return m_width;
        return (i + 1 < m_count ? m_start[i + 1] : m_cells.size) - m_start[i];
    }

    // The cells' array itself (a list's storage), so a row is made in
    // place and a freed small set's array can serve the next one.
    using Cells = QArrayDataPointer<Cell>;
    // Frees D's cells and keeps its array when D is its only holder.
    static void keep(Cells &d) noexcept;
    Cells m_cells;
    qsizetype m_count = 0;
    // Every row's width while they are alike (kNone before the first);
    // kRagged once they differ, and then m_start holds where each begins.
    qsizetype m_width = kNone;
    QList<qsizetype> m_start;
};

} // namespace srv
