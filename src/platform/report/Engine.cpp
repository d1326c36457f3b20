// Runs an opened report: fetches its rows (and its subreports'), sorts and
// groups them, computes totals exactly and places every printed band on a
// page.

#include "platform/report/Error.h"
#include "platform/report/LineSources.h"
#include "platform/report/LineTableNames.h"
#include "platform/report/Report.h"
#include "platform/report/SqlText.h"
#include "platform/runtime/Currency.h"
#include "server/core/LineWatch.h"
#include "server/core/Parallel.h"

#include <QHash>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

namespace report {

QSizeF Document::paperSizeMm() const
{
    return pageLayout.fullRect(QPageLayout::Millimeter).size();
}

// A page ends where the next one begins, the last page at the end of the bands: with first bands
// 0, 12 and 30 and 41 bands, page 1 is [12, 30) and page 2 is [30, 41). A page outside the
// document gives an empty range. The filler runs first, so the caller can read the items as soon
// as it has the range.
std::pair<int, int> Document::pageBands(int page) const
{
    if (page < 0 || page >= pageCount())
        return {0, 0};
    if (filler)
        filler->fill(*this, page);
    const int first = pageFirstBand[size_t(page)];
    const int last = page + 1 < pageCount() ? pageFirstBand[size_t(page + 1)] : int(bands.size());
    return {first, last};
}

namespace {

// Running state of one total. The sum is held as Currency's raw integer, so adding is exact; count
// leaves out nulls, except for a total without an expression, which counts rows. `any` tells Min
// and Max whether they hold a value to compare with yet.
struct Accumulator {
    std::int64_t sum = 0;
    std::int64_t count = 0;
    Value min, max;
    bool any = false;
};

// One template bound to one set of rows and parameter values: the main report, or a subreport with
// one combination of linked values. Two numberings meet here: `keys` and row() go by row as the
// source sent it, `order` and `change` by position in print order, and order[position] gives the
// row.
struct RunData {
    const Template *t = nullptr;
    const Report *r = nullptr;
    DataTable table;
    bool noData = false; // a template without a query prints its detail once
    std::vector<Ref> refs;
    std::vector<Value> params;
    std::vector<int> order;
    std::vector<std::vector<Value>> keys; // [level][row]
    std::vector<int> change;              // [position]: first level whose key changed
    std::vector<QString> tags;            // per band definition, in template order
    QString prefix;
    // The columns the formulas name, read once, in blocks of blockRows rows
    // (read side by side): blocks[row / blockRows][row % blockRows * stride + slot].
    std::vector<int> columns; // slot -> column of the data
    std::vector<std::vector<Value>> blocks;
    size_t blockRows = 1;
    size_t rowCount = 0;
    size_t stride = 0;
    std::optional<std::vector<Value>> all; // whole-run totals
    std::vector<bool> showsTotals;         // per band definition: an item reads a total
    // The rows once read into blocks, freed after the first layout pass (see readCells).
    std::shared_ptr<srv::Rows> spent;

    // Gives the row's cells by slot, or null for -1 (a run without rows) and for an index past the
    // end. With blocks of 12500 rows and 3 columns, row 13000 starts at cell 500 * 3 = 1500 of
    // block 1.
    const Value *row(int index) const
    {
        const size_t i = size_t(index);
        if (index < 0 || stride == 0 || i >= rowCount)
            return nullptr;
        return blocks[i / blockRows].data() + (i % blockRows) * stride;
    }
    // The tag is found from the band's place in the template's vector, so B must be a reference
    // into t->bands; a copy of a band would give a meaningless index.
    const QString &tag(const BandDef &b) const { return tags[size_t(&b - t->bands.data())]; }
};

// Text made of spaces alone does not count as content when a band is left out for being blank.
bool hasInk(const QString &s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return true;
    return false;
}

// An average over no values is returned empty instead of dividing by zero, and Min and Max of
// nothing are the untouched default values, while a sum of nothing is 0.
Value totalValue(const TotalDef &d, const Accumulator &a)
{
    switch (d.fn) {
    case TotalDef::Fn::Sum:
        return Value::number(a.sum);
    case TotalDef::Fn::Count:
        return Value::integer(a.count);
    case TotalDef::Fn::Min:
        return a.min;
    case TotalDef::Fn::Max:
        return a.max;
    case TotalDef::Fn::Avg:
        if (a.count == 0)
            return {};
        return Value::number(srv::moneyScaled(a.sum, 1, a.count, 4).raw());
    }
    return {};
}

// Reads and sorts the data in its constructor, then places bands into the document in layout(),
// which may run twice over the same rows. With on-demand pages it outlives Report::run() inside
// DeferredPages, so fillPage() must keep to the run's own data and the document: nothing here
// keeps m_main or m_source alive.
class Layout {
public:
    // MAINDEF: the main report's template as run.
    Layout(const Report &main, const Template &mainDef, DataSource &source, Document &doc)
        : m_main(main), m_mainDef(mainDef), m_doc(doc), m_source(source), m_lineSources(source)
    {
        // Must be set before prepare(), whose read() would otherwise not keep the main command's
        // rows for a subreport that sends the same command.
        m_keepReads = !mainDef.subreports.empty();
        prepare(m_mainRun, main, source, QString());
        const QPageLayout pl = main.pageLayout();
        m_paperH = pl.fullRect(QPageLayout::Millimeter).height();
        const QMarginsF mm = pl.margins(QPageLayout::Millimeter);
        m_top = mm.top();
        m_left = mm.left();
        m_bottomEdge = m_paperH - mm.bottom();
        m_lh = mainDef.lineHeight;
        m_cw = mainDef.colWidth;
        m_ctx.companyName = main.companyName();
        m_ctx.companyAddress = main.companyAddress();
        m_ctx.user = main.userCode();
        m_ctx.userName = main.userName();
    }

    // One subreport that prints the page count is enough, whether or not it ends up being placed.
    bool needsPageCount() const
    {
        if (m_mainDef.usesPageCount)
            return true;
        for (const auto &s : m_mainDef.subreports)
            if (s->usesPageCount)
                return true;
        return false;
    }

    // The bands' places cannot depend on the page count or on what their items
    // print: no band is conditional or left out when blank, and nothing flows
    // from a subreport. Then one pass places every band and a page's items can
    // be formatted later.
    bool canDefer() const
    {
        const Template &t = m_mainDef;
        if (!t.subreports.empty())
            return false;
        for (const BandDef &b : t.bands) {
            if (b.when || b.suppressBlank)
                return false;
            for (const ItemDef &i : b.items)
                if (i.kind == ItemDef::Kind::Subreport)
                    return false;
        }
        return true;
    }

    // A deferred layout runs with a count of 0, since the count is known only when it ends; this
    // must follow it before the first fillPage(), which prints m_pageCount.
    void setPageCount(int pageCount) { m_pageCount = pageCount; }

    // COUNTONLY: a first pass that only finds the page count; bands are
    // placed, their items are not formatted. DEFER: the same, keeping what
    // each band's items need, for fillPage().
    void layout(int pageCount, bool countOnly = false, bool defer = false)
    {
        // A report that prints its page count is laid out twice, so the bands, groups and totals
        // of the first pass are cleared here. The prepared rows and m_subs stay, and the second
        // pass need not fetch them again.
        m_countOnly = countOnly;
        m_defer = defer;
        m_deferred.clear();
        m_totalsPool.clear();
        m_itemCursor = 0;
        m_doc.items.clear();
        m_doc.bands.clear();
        m_doc.pageFirstBand.clear();
        m_doc.groups.clear();
        m_doc.detailCount = 0;
        m_pageCount = pageCount;
        m_page = -1;
        m_pendingTree.clear();
        const Template &t = *m_mainRun.t;
        m_pfHeight = 0;
        for (const BandDef &b : t.bands)
            if (b.kind == BandKind::PageFooter)
                m_pfHeight += b.height * m_lh;
        // The body ends above the page footers, whose full height is set aside even when a
        // footer's condition leaves it out: 297 mm paper with a 10 mm bottom margin and two footer
        // lines of 4.5 mm gives 278.
        m_limit = m_bottomEdge - m_pfHeight;
        m_active.assign(t.groups.size(), ActiveGroup());
        m_treeStack.assign(t.groups.size(), -1);
        // Worked out before the first page starts, because the report header already prints the
        // whole report's totals.
        m_reportTotals = allTotals(m_mainRun);
        m_pageRow = firstRow(m_mainRun);
        // Both sizes come from the pass before and are 0 in the first one.
        m_doc.bands.reserve(m_bandsWanted);
        m_doc.items.reserve(m_itemsWanted);
        m_itemsWanted = 0;
        // Until the first row is reached, page headers print the totals of empty accumulators,
        // such as a sum of 0.
        m_pageTotals = values(m_mainRun, std::vector<Accumulator>(t.totals.size()));
        m_startingFirstPage = true;
        m_breakPending = false;
        startPage();
        flow(m_mainRun, 0.0, true);
        finishPage();
        // Group entries still waiting had no body band placed after them, so they point at the
        // last page.
        for (int idx : m_pendingTree)
            m_doc.groups[size_t(idx)].page = m_page;
        m_pendingTree.clear();
        m_bandsWanted = m_doc.bands.size();
        // Room for every item; a page's are made when it is filled.
        if (m_defer)
            m_doc.items.reserve(m_itemCursor);
        releaseRows(m_mainRun);
        if (!m_read.isEmpty()) {
            auto kept = std::make_shared<QHash<QString, DataTable>>(std::move(m_read));
            QThreadPool::globalInstance()->start([kept] { kept->clear(); });
            m_read = {};
        }
        // A second pass finds its subreports in m_subs. One that turns up with new linked values
        // is fetched then, and its rows are not kept for reuse.
        m_keepReads = false;
    }

    // Formats the items of the bands of PAGE (placed by a deferred layout).
    // A formula that fails on a later page prints "#Error" in its band.
    void fillPage(int page, bool rethrow)
    {
        const int first = m_doc.pageFirstBand[size_t(page)];
        const int last = page + 1 < m_doc.pageCount() ? m_doc.pageFirstBand[size_t(page + 1)] : int(m_doc.bands.size());
        size_t end = m_doc.items.size();
        for (int bi = first; bi < last; ++bi)
            end = std::max(end, size_t(m_doc.bands[size_t(bi)].firstItem + m_doc.bands[size_t(bi)].itemCount));
        // The vector only grows here, and stays within the room layout() reserved for all items.
        // Pages can therefore be filled in any order without moving the items of a page that is
        // being drawn.
        m_doc.items.resize(end);
        std::vector<PlacedItem> placed;
        for (int bi = first; bi < last; ++bi) {
            const PlacedBand &pb = m_doc.bands[size_t(bi)];
            // Entry for entry, m_deferred runs parallel to the document's bands; whatever moves a
            // band must move its entry too.
            const Deferred &d = m_deferred[size_t(bi)];
            EvalContext ctx = baseContext(m_mainRun);
            ctx.row = m_mainRun.row(d.row);
            ctx.totals = d.totals >= 0 ? &m_totalsPool[size_t(d.totals)] : nullptr;
            ctx.page = d.page + 1;
            ctx.pageCount = m_pageCount;
            ctx.recordNumber = d.record;
            placed.clear();
            try {
                evaluateItems(*pb.def, ctx, placed);
            } catch (const Error &) {
                if (rethrow)
                    throw;
                // The evaluation may have stopped halfway through the band, so the list is rebuilt
                // with one entry for each item definition. That keeps it in step with the item
                // numbers reserved for the band; items that are not fields stay without text.
                placed.clear();
                for (const ItemDef &it : pb.def->items) {
                    PlacedItem pi;
                    pi.def = &it;
                    if (it.kind == ItemDef::Kind::Field)
                        pi.text = QStringLiteral("#Error");
                    placed.push_back(std::move(pi));
                }
            }
            for (size_t k = 0; k < placed.size() && int(k) < pb.itemCount; ++k)
                m_doc.items[size_t(pb.firstItem) + k] = std::move(placed[k]);
        }
    }

private:
    // A main report group whose header has been placed, with the row and totals it printed, so
    // that startPage() can repeat the same header on the next page.
    struct ActiveGroup {
        bool active = false;
        int row = -1;
        std::vector<Value> totals;
    };

    // Makes a run ready for flow(). The order matters: bind() decides which columns are wanted,
    // readCells() converts just those, and the group keys are then evaluated from the converted
    // cells. LINKED holds parameter indexes with the values that the place of a subreport gives
    // them.
    void prepare(RunData &rd, const Report &r, DataSource &source, const QString &prefix,
                 const std::vector<std::pair<int, Value>> &linked = {})
    {
        // The main report uses the template handed to the constructor, which is the one the
        // document holds, and not the report's own definition().
        rd.t = &r == &m_main ? &m_mainDef : &r.definition();
        rd.r = &r;
        rd.prefix = prefix;
        const Template &t = *rd.t;
        for (int i = 0; i < r.parameterCount(); ++i)
            rd.params.push_back(r.parameterValue(i));
        for (const auto &[index, value] : linked)
            rd.params[size_t(index)] = value;
        // One row without cells lets flow() print the detail band once; noData keeps that row out
        // of the document's detail count.
        if (t.command.isEmpty()) {
            rd.noData = true;
            rd.table.rows.push_back(QVariantList());
        } else {
            std::vector<QString> locations;
            for (int i = 0; i < r.tableCount(); ++i)
                locations.push_back(r.tableLocation(i));
            // The ledger's line tables read as both halves, live and archived:
            // the engine's own reading of a declared line table (a template
            // naming one in its text is refused when it loads).
            const bool declaresLines = std::any_of(locations.begin(), locations.end(), isLiveLineTable);
            const std::optional<srv::linewatch::Unwatched> lineSources =
                declaresLines ? std::optional<srv::linewatch::Unwatched>(std::in_place, srv::linewatch::Reader::ReportLines)
                              : std::nullopt;
            rd.table = read(source, substituteCommand(t, locations, rd.params, r.userCode(),
                                                      m_lineSources.forTables(locations)));
        }
        bind(rd);
        readCells(rd);
        // A subreport's source rows can go at once; the main report's wait until the first layout
        // pass is over.
        if (&rd != &m_mainRun)
            releaseRows(rd);
        // Notes which bands read a total in an item or its condition. A deferred band stores a
        // copy of the totals only in that case, which saves one copy for each detail line without
        // totals.
        for (const BandDef &b : t.bands) {
            std::vector<int> used;
            for (const ItemDef &it : b.items) {
                if (it.expr)
                    it.expr->collectSlots(used);
                if (it.when)
                    it.when->collectSlots(used);
            }
            rd.showsTotals.push_back(std::any_of(used.begin(), used.end(), [&](int slot) {
                return rd.refs[size_t(slot)].kind == Ref::Kind::Total;
            }));
        }
        // Tags shared by every placed band of one band definition.
        rd.tags.reserve(t.bands.size());
        for (const BandDef &b : t.bands) {
            QString tag;
            switch (b.kind) {
            case BandKind::ReportHeader:
                tag = QStringLiteral("RH");
                break;
            case BandKind::PageHeader:
                tag = QStringLiteral("PH");
                break;
            case BandKind::GroupHeader:
                tag = QStringLiteral("GH:") + t.groups[size_t(b.group)].name;
                break;
            case BandKind::Detail:
                tag = QStringLiteral("D");
                break;
            case BandKind::GroupFooter:
                tag = QStringLiteral("GF:") + t.groups[size_t(b.group)].name;
                break;
            case BandKind::ReportFooter:
                tag = QStringLiteral("RF");
                break;
            case BandKind::PageFooter:
                tag = QStringLiteral("PF");
                break;
            }
            rd.tags.push_back(prefix + tag);
        }
        // Group keys, order and level changes.
        const int n = int(rd.rowCount);
        const int G = int(t.groups.size());
        rd.keys.assign(size_t(G), std::vector<Value>(size_t(n)));
        EvalContext ctx = baseContext(rd);
        // Keys are evaluated once for each row, in the source's order, and kept by row number, so
        // sorting and finding group changes need no further formula runs.
        for (int g = 0; g < G; ++g)
            for (int i = 0; i < n; ++i) {
                ctx.row = rd.row(i);
                rd.keys[size_t(g)][size_t(i)] = t.groups[size_t(g)].key->eval(ctx);
            }
        rd.order.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            rd.order[size_t(i)] = i;
        // Sorting stops at the first level that keeps the data's order, and deeper levels are then
        // not sorted either: Ascending, Data, Descending sorts by level 0 alone.
        int sortLevels = 0;
        while (sortLevels < G && t.groups[size_t(sortLevels)].order != GroupDef::Order::Data)
            ++sortLevels;
        // Text keys are ranked once, so sorting compares numbers.
        std::vector<std::vector<int>> ranks{size_t(G)};
        // An empty rank list means that the level's keys are not all texts, and compareKey() then
        // compares the values themselves.
        for (int g = 0; g < G; ++g)
            ranks[size_t(g)] = keyRanks(rd.keys[size_t(g)]);
        // A and B are row numbers, not positions, so callers working in print order must go
        // through rd.order first.
        auto compareKey = [&](int g, int a, int b) {
            const std::vector<int> &r = ranks[size_t(g)];
            if (r.empty())
                return compareValues(rd.keys[size_t(g)][size_t(a)], rd.keys[size_t(g)][size_t(b)]);
            return r[size_t(a)] < r[size_t(b)] ? -1 : (r[size_t(a)] > r[size_t(b)] ? 1 : 0);
        };
        if (sortLevels > 0) {
            // Rows that agree on all the sorted levels come out as equal, and the stable sort
            // below leaves them in the order the source sent them.
            auto before = [&](int a, int b) {
                for (int g = 0; g < sortLevels; ++g) {
                    int c = compareKey(g, a, b);
                    if (t.groups[size_t(g)].order == GroupDef::Order::Descending)
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                return false;
            };
            // Procedures mostly send their rows in the report's order already:
            // one look along them instead of a sort.
            if (!std::is_sorted(rd.order.begin(), rd.order.end(), before))
                std::stable_sort(rd.order.begin(), rd.order.end(), before);
        }
        // G stands for "no key changed". A change at one level restarts the deeper ones as well,
        // so only the first changed level is kept: with two levels, the keys (A,1), (A,1), (A,2),
        // (B,2) give 0, 2, 1, 0. The first row opens all groups.
        rd.change.assign(size_t(n), G);
        for (int p = 0; p < n; ++p) {
            if (p == 0) {
                rd.change[0] = 0;
                continue;
            }
            for (int g = 0; g < G; ++g) {
                if (compareKey(g, rd.order[size_t(p)], rd.order[size_t(p - 1)]) != 0) {
                    rd.change[size_t(p)] = g;
                    break;
                }
            }
        }
    }

    // The place of each key among the distinct keys in compareValues order
    // (null -1, first; keys that compare equal share a place), when every key
    // is a text or null; else empty. Group keys repeat over many rows, so the
    // texts are compared once per distinct key, not once per row comparison.
    static std::vector<int> keyRanks(const std::vector<Value> &keys)
    {
        for (const Value &k : keys)
            if (!k.isNull() && k.kind() != Value::Kind::Text)
                return {};
        // Texts are numbered in order of first appearance, then the distinct ones are sorted and
        // the numbers replaced by places. The keys b, null, a, b are numbered 0, -1, 1, 0 and end
        // as 1, -1, 0, 1.
        QHash<QString, int> ids;
        std::vector<int> distinct; // a row holding each distinct text
        std::vector<int> out(keys.size(), -1);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].isNull())
                continue;
            auto it = ids.constFind(keys[i].textValue());
            if (it == ids.constEnd()) {
                it = ids.insert(keys[i].textValue(), int(distinct.size()));
                distinct.push_back(int(i));
            }
            out[i] = *it;
        }
        std::vector<int> order(distinct.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = int(k);
        auto cmp = [&](int a, int b) { return compareValues(keys[size_t(distinct[size_t(a)])], keys[size_t(distinct[size_t(b)])]); };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
        std::vector<int> rank(distinct.size());
        int r = -1;
        // The place goes up only where neighbours compare as different. Two texts that differ but
        // compare equal share a place, so ranks start a new group exactly where compareValues
        // would.
        for (size_t k = 0; k < order.size(); ++k) {
            if (k == 0 || cmp(order[k - 1], order[k]) != 0)
                ++r;
            rank[size_t(order[k])] = r;
        }
        for (int &v : out)
            if (v >= 0)
                v = rank[size_t(v)];
        return out;
    }

    // Settles once where each name of the template gets its value, so formulas need no lookup by
    // name for each row. "?" names a parameter and "@" a special field outright; a plain name is
    // tried as a total, a column, a parameter and then a special field, so a total hides a column
    // of the same name.
    void bind(RunData &rd)
    {
        const Template &t = *rd.t;
        rd.refs.assign(size_t(t.names.names.size()), Ref());
        for (int i = 0; i < t.names.names.size(); ++i) {
            const QString name = t.names.names.at(i);
            Ref &ref = rd.refs[size_t(i)];
            if (name.startsWith(QLatin1Char('?'))) {
                ref.kind = Ref::Kind::Parameter;
                ref.index = t.paramIndex(name.mid(1));
                continue;
            }
            if (name.startsWith(QLatin1Char('@'))) {
                if (!special(name.mid(1), ref))
                    throw Error(QStringLiteral("Report template %1: unknown special field \"%2\"").arg(t.file, name));
                continue;
            }
            bool found = false;
            for (size_t k = 0; k < t.totals.size(); ++k)
                if (t.totals[k].name.compare(name, Qt::CaseInsensitive) == 0) {
                    ref.kind = Ref::Kind::Total;
                    ref.index = int(k);
                    found = true;
                    break;
                }
            if (found)
                continue;
            // The whole name is tried first, so a column that really has a dot in its name wins;
            // otherwise "a.b" falls back to the column "b".
            int col = rd.table.column(name);
            if (col < 0 && name.contains(QLatin1Char('.')))
                col = rd.table.column(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1));
            if (col >= 0) {
                ref.kind = Ref::Kind::Column;
                // The reference holds a slot in rd.columns, not the column's number in the data.
                // Two names for one column share its slot, so the column is converted and stored
                // once.
                const auto at = std::find(rd.columns.begin(), rd.columns.end(), col);
                ref.index = int(at - rd.columns.begin());
                if (at == rd.columns.end())
                    rd.columns.push_back(col);
                continue;
            }
            const int p = t.paramIndex(name);
            if (p >= 0) {
                ref.kind = Ref::Kind::Parameter;
                ref.index = p;
                continue;
            }
            if (special(name, ref))
                continue;
            // A name that nothing answers to stops the run before any band is placed.
            throw Error(QStringLiteral("Report template %1%2: unknown field \"%3\" (not a column of its data, a parameter, a total or a special field)")
                            .arg(t.file, rd.prefix.isEmpty() ? QString() : QStringLiteral(" (subreport %1)").arg(t.name), name));
        }
    }

    // Every named column of every row as a value, once; the rows themselves
    // are not needed after this. A long result is read by several threads
    // in blocks of rows: converting hundreds of thousands of rows is a good
    // part of the wait for the first page.
    static void readCells(RunData &rd)
    {
        const size_t n = rd.table.rows.size();
        // A row of its own (a template without data) keeps one row of no columns.
        rd.stride = std::max<size_t>(rd.columns.size(), 1);
        rd.rowCount = n;
        // Four blocks a core, each taken by the next free thread: a core
        // busy with other work takes fewer of them.
        constexpr size_t kBlockRows = 10000;
        // One block for each 10000 rows, within the limit: 25000 rows give 2 blocks of 12500, and
        // 1000000 rows on 4 cores give 16 blocks of 62500 where 100 would have been asked for.
        const size_t blocks =
            std::clamp<size_t>(n / kBlockRows, 1, 4 * size_t(std::max(QThread::idealThreadCount(), 1)));
        // Rounded up so that the last block takes the remainder. The minimum of 1 covers an empty
        // result, because row arithmetic divides by this number.
        rd.blockRows = std::max<size_t>((n + blocks - 1) / blocks, 1);
        rd.blocks.assign((n + rd.blockRows - 1) / rd.blockRows, {});
        constexpr size_t kTextsAhead = 2;
        // Read only: the threads must not detach the shared cells.
        const srv::Rows &rows = rd.table.rows;
        // Each call writes to its own element of rd.blocks and otherwise only reads, so the
        // threads need no lock. That holds as long as nothing resizes rd.blocks or changes the
        // rows while they run.
        auto readBlock = [&rd, &rows, n](size_t b) {
            std::vector<Value> &cells = rd.blocks[b];
            const size_t first = b * rd.blockRows, last = std::min(n, first + rd.blockRows);
            cells.reserve((last - first) * rd.stride);
            for (size_t i = first; i < last; ++i) {
                // A row's texts lie apart from its cells: asking for them a
                // few rows ahead keeps the threads from waiting on each one
                // in turn.
                if (i + kTextsAhead < last) {
                    const srv::RowView ahead = rows[i + kTextsAhead];
                    for (const int c : rd.columns)
                        if (c < ahead.size())
                            if (const void *block = ahead.at(c).textBlock())
                                __builtin_prefetch(block);
                }
                const srv::RowView row = rows[i];
                // A cell missing from a short row, or the one cell of a run without columns, is
                // filled with an empty value. Each row must take exactly `stride` cells, or row()
                // would point into its neighbour.
                for (size_t k = 0; k < rd.stride; ++k)
                    cells.push_back(k < rd.columns.size() && rd.columns[k] < row.size()
                                        ? Value::fromVariant(row.at(rd.columns[k]))
                                        : Value());
            }
        };
        srv::forEachAtOnce(rd.blocks.size(), readBlock);
        // Hundreds of thousands of rows take a while to free, and freeing
        // them beside the first layout pass slows its own allocations: the
        // main data's go in the background once that pass is done.
        if (n >= 10000)
            rd.spent = std::make_shared<srv::Rows>(std::move(rd.table.rows));
        // From here on the data is reached through the blocks and rowCount; the column names in
        // rd.table stay.
        rd.table.rows = {};
    }

    // A command already read in this run is answered from its rows (a
    // subreport printing the report's own figures sends the very same
    // command): the figures agree, and a long procedure runs once. Kept
    // until the first layout pass ends, as the main rows are.
    DataTable read(DataSource &source, const QString &command)
    {
        if (const auto it = m_read.constFind(command); it != m_read.constEnd())
            return *it; // the cells are shared, not copied
        DataTable table = source.query(command);
        // Without subreports no command can come a second time, so the rows are not held longer
        // than needed.
        if (m_keepReads)
            m_read.insert(command, table);
        return table;
    }

    // Does nothing for a short result, which was not put aside, or when called again. The task
    // holds the rows itself, so they do not depend on the run still being there.
    static void releaseRows(RunData &rd)
    {
        if (auto rows = std::move(rd.spent))
            QThreadPool::globalInstance()->start([rows] { rows->clear(); });
    }

    // Finds a special field in any letter case. REF is left as it was when the name is unknown, so
    // bind() can go on or report the name.
    static bool special(const QString &name, Ref &ref)
    {
        static const QHash<QString, Ref::Special> names = {
            {QStringLiteral("pagenumber"), Ref::Special::PageNumber},
            {QStringLiteral("pagecount"), Ref::Special::PageCount},
            {QStringLiteral("totalpages"), Ref::Special::PageCount},
            {QStringLiteral("companyname"), Ref::Special::CompanyName},
            {QStringLiteral("companyaddress"), Ref::Special::CompanyAddress},
            {QStringLiteral("reporttitle"), Ref::Special::Title},
            {QStringLiteral("usercode"), Ref::Special::User},
            {QStringLiteral("username"), Ref::Special::UserName},
            {QStringLiteral("recordnumber"), Ref::Special::RecordNumber},
        };
        auto it = names.find(name.toLower());
        if (it == names.end())
            return false;
        ref.kind = Ref::Kind::Special;
        ref.special = *it;
        return true;
    }

    // The context points into RD, which must outlive it. The caller adds the row, totals and page
    // numbers that its formulas need.
    EvalContext baseContext(const RunData &rd) const
    {
        EvalContext c = m_ctx;
        c.refs = &rd.refs;
        c.params = &rd.params;
        c.title = rd.t->title;
        return c;
    }

    // Adds the row in CTX to the template's totals. Nulls are skipped before counting, so an
    // average divides by the number of values present: 10, null and 20 average to 15.
    static void accumulate(const RunData &rd, std::vector<Accumulator> &acc, EvalContext &ctx)
    {
        const Template &t = *rd.t;
        for (size_t k = 0; k < t.totals.size(); ++k) {
            const TotalDef &d = t.totals[k];
            Accumulator &a = acc[k];
            // A total without an expression counts rows, whatever they hold.
            if (!d.expr) {
                ++a.count;
                continue;
            }
            const Value v = d.expr->eval(ctx);
            if (v.isNull())
                continue;
            ++a.count;
            if (d.fn == TotalDef::Fn::Sum || d.fn == TotalDef::Fn::Avg) {
                const auto n = v.toNumber();
                if (!n)
                    throw Error(QStringLiteral("Report template %1: total %2 adds a value that is not a number: \"%3\"")
                                    .arg(t.file, d.name, v.toString()));
                // The addition goes through Currency for its overflow check, which becomes an
                // error naming the total instead of a sum that wrapped round.
                try {
                    a.sum = (Currency::fromRaw(a.sum) + Currency::fromRaw(*n)).raw();
                } catch (const std::overflow_error &) {
                    throw Error(QStringLiteral("Report template %1: total %2 overflows").arg(t.file, d.name));
                }
            } else if (d.fn == TotalDef::Fn::Min) {
                if (!a.any || compareValues(v, a.min) < 0)
                    a.min = v;
            } else if (d.fn == TotalDef::Fn::Max) {
                if (!a.any || compareValues(v, a.max) > 0)
                    a.max = v;
            }
            a.any = true;
        }
    }

    static std::vector<Value> values(const RunData &rd, const std::vector<Accumulator> &acc)
    {
        std::vector<Value> out;
        out.reserve(acc.size());
        for (size_t k = 0; k < acc.size(); ++k)
            out.push_back(totalValue(rd.t->totals[k], acc[k]));
        return out;
    }

    // Computed at the first call and kept with the run, so a second layout pass or a subreport
    // placed again does not add up the rows once more.
    const std::vector<Value> &allTotals(RunData &rd) const
    {
        if (!rd.all)
            rd.all = fullTotals(rd);
        return *rd.all;
    }

    // Runs over all rows in print order without resetting at group changes, so record numbers
    // match those of the printed lines.
    std::vector<Value> fullTotals(const RunData &rd) const
    {
        std::vector<Accumulator> a(rd.t->totals.size());
        EvalContext ctx = baseContext(rd);
        for (size_t p = 0; p < rd.order.size(); ++p) {
            ctx.row = rd.row(rd.order[p]);
            ctx.recordNumber = qint64(p) + 1;
            accumulate(rd, a, ctx);
        }
        return values(rd, a);
    }

    // Totals as they stand at the end of the group instance of LEVEL that starts at P.
    std::vector<Value> lookahead(const RunData &rd, std::vector<Accumulator> acc, int p, int level, EvalContext ctx) const
    {
        // ACC and CTX are copies, so looking ahead leaves the caller's sums alone. The loop ends
        // at the next position where LEVEL or an outer level changes: with changes 0, 2, 1, 0,
        // level 0 from position 0 covers positions 0 to 2, and level 1 covers 0 and 1.
        const int n = int(rd.order.size());
        for (int q = p; q < n && (q == p || rd.change[size_t(q)] > level); ++q) {
            ctx.row = rd.row(rd.order[size_t(q)]);
            ctx.recordNumber = q + 1;
            accumulate(rd, acc, ctx);
        }
        return values(rd, acc);
    }

    // Adds up heights as the template gives them. Conditions, blank bands and the length of
    // subreports are not looked at, and a negative GROUP takes the bands of all groups.
    double bandsHeight(const Template &t, BandKind kind, int group) const
    {
        double h = 0;
        for (const BandDef &b : t.bands)
            if (b.kind == kind && (group < 0 || b.group == group))
                h += b.height * m_lh;
        return h;
    }

    // True while nothing stands below the page's headers. Page breaks ask this first, so they do
    // not leave a page with headers alone; the small margin absorbs rounding in the added heights.
    bool pageFresh() const { return m_y <= m_bodyStart + 1e-9; }

    // Opens a page and places its headers. The index of its first band is recorded before anything
    // is placed, and m_bodyStart moves down past each kind of header so that pageFresh() still
    // holds when the headers are done.
    void startPage()
    {
        ++m_page;
        m_doc.pageFirstBand.push_back(int(m_doc.bands.size()));
        m_y = m_top;
        // The report header comes before the first page header.
        if (m_startingFirstPage) {
            // Cleared before the header is placed, since a long report header can break to a new
            // page and come back into this method.
            m_startingFirstPage = false;
            m_bodyStart = m_y;
            emitKind(m_mainRun, BandKind::ReportHeader, -1, firstRow(m_mainRun), reportTotals(), 0.0, false);
        }
        const Template &t = *m_mainRun.t;
        for (const BandDef &b : t.bands)
            if (b.kind == BandKind::PageHeader)
                emitBand(m_mainRun, b, m_pageRow, m_pageTotals, 0.0, true, false);
        m_bodyStart = m_y;
        // Groups become active only after their header has been placed, so a header does not
        // appear here and then again as the group's own first one.
        for (size_t g = 0; g < m_active.size(); ++g) {
            const ActiveGroup &a = m_active[g];
            if (a.active && t.groups[g].repeatHeader)
                for (const BandDef &b : t.bands)
                    if (b.kind == BandKind::GroupHeader && b.group == int(g))
                        emitBand(m_mainRun, b, a.row, a.totals, 0.0, false, true);
        }
        m_bodyStart = m_y;
    }

    void finishPage()
    {
        const Template &t = *m_mainRun.t;
        // Footers start at the fixed limit, however short the body is. They are placed as page
        // bands, which skip the check for space that would otherwise start another page.
        m_y = m_limit;
        for (const BandDef &b : t.bands)
            if (b.kind == BandKind::PageFooter)
                emitBand(m_mainRun, b, m_pageRow, m_pageTotals, 0.0, true, false);
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // A band taller than the whole body is placed on a fresh page all the same, since a further
    // page would give it no more room.
    void ensureSpace(double h)
    {
        if (m_y + h > m_limit + 1e-9 && !pageFresh())
            newPage();
    }

    static int firstRow(const RunData &rd) { return rd.order.empty() ? -1 : rd.order.front(); }

    const std::vector<Value> &reportTotals() const { return m_reportTotals; }

    void emitKind(RunData &rd, BandKind kind, int group, int row, const std::vector<Value> &totals,
                  double xOff, bool repeated)
    {
        for (const BandDef &b : rd.t->bands)
            if (b.kind == kind && (group < 0 || b.group == group))
                emitBand(rd, b, row, totals, xOff, false, repeated);
    }

    // Evaluates the band's items, makes room, stores the band, and then lets its subreports flow.
    // A band left out by its condition or for being blank takes no space. Making room can start a
    // page and so call this method again, which is why the position and page are read again
    // afterwards.
    void emitBand(RunData &rd, const BandDef &b, int row, const std::vector<Value> &totals, double xOff,
                  bool pageBand, bool repeated)
    {
        EvalContext ctx = baseContext(rd);
        ctx.row = rd.row(row);
        ctx.totals = &totals;
        ctx.page = m_page + 1;
        ctx.pageCount = m_pageCount;
        ctx.recordNumber = m_record;
        if (b.when && !b.when->eval(ctx).truthy())
            return;
        // A band's items are built in a list of its nesting depth (a break
        // places page bands before this one is stored), kept between bands.
        if (m_scratch.size() <= m_depth)
            m_scratch.emplace_back();
        // The reference stays valid when a nested call adds a list, because a deque does not move
        // its elements when it grows at the end; a vector would.
        std::vector<PlacedItem> &placed = m_scratch[m_depth];
        placed.clear();
        // Restores the depth on each way out, including the early returns and a formula that
        // throws.
        struct Depth {
            size_t &d;
            explicit Depth(size_t &x) : d(x) { ++d; }
            ~Depth() { --d; }
        } depth(m_depth);
        // The counting pass skips formulas where it can. Bands that vanish when blank must still
        // be evaluated, as that decides their place, and so must bands with a subreport, whose
        // hidden state and rows decide how far the body runs.
        const bool skipItems = m_countOnly && !b.suppressBlank
            && std::none_of(b.items.begin(), b.items.end(), [](const ItemDef &i) { return i.kind == ItemDef::Kind::Subreport; });
        const bool blank = skipItems ? false : evaluateItems(b, ctx, placed);
        if (b.suppressBlank && blank)
            return;
        const double h = b.height * m_lh;
        if (!pageBand) {
            const int before = m_page;
            if (b.newPageBefore && !pageFresh())
                newPage();
            else
                ensureSpace(h);
            if (m_page != before && b.kind == BandKind::ReportFooter && &rd == &m_mainRun && !b.newPageBefore)
                carryLastBodyBand(before);
            // Texts made before the break may hold the old page number, so they are made again;
            // the counting pass has no use for them.
            if (m_page != before && !m_countOnly) {
                // The page number changed with the break.
                ctx.page = m_page + 1;
                placed.clear();
                evaluateItems(b, ctx, placed);
            }
        }
        PlacedBand pb;
        pb.def = &b;
        pb.owner = rd.t;
        pb.tag = rd.tag(b);
        pb.page = m_page;
        pb.top = m_y;
        pb.left = m_left + xOff;
        pb.firstItem = int(m_doc.items.size());
        pb.itemCount = int(placed.size());
        pb.pageBand = pageBand;
        pb.repeated = repeated;
        // Only item numbers are handed out here; fillPage() makes the items later. The entry added
        // to m_deferred must stay paired with the one band added below.
        if (m_defer) {
            pb.firstItem = int(m_itemCursor);
            pb.itemCount = int(b.items.size());
            m_itemCursor += b.items.size();
            int kept = -1;
            if (rd.showsTotals[size_t(&b - rd.t->bands.data())]) {
                m_totalsPool.push_back(totals);
                kept = int(m_totalsPool.size()) - 1;
            }
            m_deferred.push_back({row, kept, m_page, m_record});
        }
        for (auto &pi : placed)
            m_doc.items.push_back(std::move(pi));
        placed.clear();
        // Counted by definition, even for items that were skipped, so the next pass can reserve
        // enough room.
        m_itemsWanted += b.items.size();
        m_doc.bands.push_back(std::move(pb));
        // A group's entry points at the page where its first body band really landed, which may
        // lie after a break that came later than the entry.
        if (!pageBand) {
            for (int idx : m_pendingTree)
                m_doc.groups[size_t(idx)].page = m_page;
            m_pendingTree.clear();
        }
        const double top = m_y;
        m_y += h;
        // Embedded subreports flow from their place in the band.
        const int firstItem = m_doc.bands.back().firstItem;
        // These are copied out and used as indexes, because flow() adds bands and items to the
        // same vectors and may move them.
        const int itemCount = m_doc.bands.back().itemCount;
        for (size_t k = 0; k < b.items.size(); ++k) {
            const ItemDef &it = b.items[k];
            if (it.kind != ItemDef::Kind::Subreport || pageBand || int(k) >= itemCount
                || m_doc.items[size_t(firstItem) + k].hidden)
                continue;
            RunData *sub = subreportRun(it, ctx);
            if (!sub)
                continue;
            const double end = m_y;
            m_y = top + it.y * m_lh;
            const int pageBefore = m_page;
            flow(*sub, xOff + it.x * m_cw, false);
            if (m_page == pageBefore)
                m_y = std::max(m_y, end);
        }
        // The break is only noted, and checkBreak() carries it out before a later body band. With
        // nothing to follow, no empty page is added.
        if (b.newPageAfter && !pageBand)
            m_breakPending = true;
    }

    // A report footer that breaks to a new page takes the last line of the
    // page before along, so no page holds only headers and a signature
    // block. The page before keeps at least one line of its own.
    void carryLastBodyBand(int fromPage)
    {
        // Lines that count as the page's own content: page bands, repeated group headers and the
        // report header do not.
        auto isBody = [&](const PlacedBand &pb) {
            return pb.page == fromPage && !pb.pageBand && !pb.repeated && pb.tag != QLatin1String("RH");
        };
        int last = -1, bodies = 0;
        for (int i = int(m_doc.pageFirstBand[size_t(fromPage)]); i < m_doc.pageFirstBand.back(); ++i)
            if (isBody(m_doc.bands[size_t(i)])) {
                last = i;
                ++bodies;
            }
        if (last < 0 || bodies < 2)
            return;
        PlacedBand moved = m_doc.bands[size_t(last)];
        // A band with a subreport stays, as moving it alone would part it from the lines that
        // flowed from it; a subreport's own line stays as well.
        if (moved.owner != m_mainRun.t
            || std::any_of(moved.def->items.begin(), moved.def->items.end(),
                           [](const ItemDef &i) { return i.kind == ItemDef::Kind::Subreport; }))
            return;
        const double h = moved.def->height * m_lh;
        if (m_y + h > m_limit + 1e-9)
            return;
        // Taking out a band shifts the ones behind it, so the new page's first index drops by one:
        // if that page began at band 12 and band 10 is moved, it now begins at 11. The band's
        // items stay where they are, as it refers to them by number.
        m_doc.bands.erase(m_doc.bands.begin() + last);
        --m_doc.pageFirstBand.back();
        moved.page = m_page;
        moved.top = m_y;
        m_doc.bands.push_back(moved);
        // The same move is made in the list that runs parallel to the bands, or fillPage() would
        // format the following bands with their neighbours' rows.
        if (m_defer) {
            const Deferred d = m_deferred[size_t(last)];
            m_deferred.erase(m_deferred.begin() + last);
            m_deferred.push_back(d);
        }
        m_y += h;
    }

    // A subreport's data is read when it is first placed, once per run and
    // set of linked parameter values.
    RunData *subreportRun(const ItemDef &item, const EvalContext &ctx)
    {
        // An item naming a subreport that the report does not have prints nothing.
        const Report *sr = m_main.findSubreport(item.subreport);
        if (!sr)
            return nullptr;
        std::vector<std::pair<int, Value>> linked;
        // The key joins the name with the kind and text of each linked value. The kind keeps a
        // number 1 apart from the text "1", and the separator keeps the pair 1, 23 apart from 12,
        // 3.
        QString key = item.subreport.toLower();
        for (const auto &[param, formula] : item.links) {
            const int index = sr->definition().paramIndex(param);
            const Value v = formula->eval(ctx);
            linked.emplace_back(index, v);
            key += QChar(0x1f) + QString::number(int(v.kind())) + v.toString();
        }
        auto it = m_subs.find(key);
        if (it != m_subs.end())
            return it->get();
        auto rd = std::make_shared<RunData>();
        prepare(*rd, *sr, m_source, sr->name() + QLatin1Char('.'), linked);
        m_subs.insert(key, rd);
        // The pointer stays good while other subreports are added, as the map holds shared
        // pointers and the run itself does not move.
        return rd.get();
    }

    // Formats a band's items and returns whether the band is blank. Hidden items get an entry too,
    // so entry k belongs to b.items[k]; the subreport loop of emitBand() and the item numbers of
    // deferred bands count on that.
    static bool evaluateItems(const BandDef &b, const EvalContext &ctx, std::vector<PlacedItem> &placed)
    {
        bool blank = true;
        placed.reserve(b.items.size());
        for (const ItemDef &it : b.items) {
            PlacedItem pi;
            pi.def = &it;
            if (it.when && !it.when->eval(ctx).truthy()) {
                pi.hidden = true;
                placed.push_back(std::move(pi));
                continue;
            }
            if (it.expr) {
                const Value v = it.expr->eval(ctx);
                if (v.isNumber()) {
                    pi.numeric = it.kind == ItemDef::Kind::Field;
                    pi.number = v.toDouble();
                }
                // The text is emptied, but the item keeps its numeric mark and the value 0 for
                // exports.
                if (it.blankZero && v.isNumber() && v.raw() == 0)
                    pi.text.clear();
                else
                    pi.text = it.kind == ItemDef::Kind::Field ? formatValue(v, it.format) : v.toString();
                // Only fields with visible text keep a band from being blank; a fixed caption
                // beside empty fields does not.
                if (it.kind == ItemDef::Kind::Field && hasInk(pi.text))
                    blank = false;
            }
            // A subreport counts as content even when it turns out to have no rows, since its data
            // has not been read at this point.
            if (it.kind == ItemDef::Kind::Subreport)
                blank = false;
            placed.push_back(std::move(pi));
        }
        return blank;
    }

    // Prints one run from its first row to its report footer; a subreport comes through here from
    // inside emitBand(). For each row it closes the groups that ended, resets their totals, makes
    // room, opens the new groups, adds the row to the totals and prints the detail. The parts
    // under isMain keep up page headers, repeated group headers and the group tree, which belong
    // to the main report alone.
    void flow(RunData &rd, double xOff, bool isMain)
    {
        const Template &t = *rd.t;
        const int n = int(rd.order.size());
        const int G = int(t.groups.size());
        std::vector<Accumulator> acc(t.totals.size());
        EvalContext ctx = baseContext(rd);

        // Whole-report totals for the report header and footer; the main
        // report's header was placed when its first page opened.
        const std::vector<Value> all = isMain ? m_reportTotals : allTotals(rd);
        if (!isMain)
            emitKind(rd, BandKind::ReportHeader, -1, firstRow(rd), all, xOff, false);

        int prev = -1;
        std::vector<Value> running;
        for (int p = 0; p < n; ++p) {
            const int row = rd.order[size_t(p)];
            const int c = p == 0 ? 0 : rd.change[size_t(p)];
            if (p > 0) {
                // Inner groups close before outer ones. The footers print with the last row of the
                // group that ended and its final totals, so this must come before the totals are
                // reset.
                for (int L = G - 1; L >= c; --L) {
                    checkBreak();
                    emitKind(rd, BandKind::GroupFooter, L, prev, running, xOff, false);
                }
            }
            // A change at level 1 restarts the totals of groups 1 and deeper, while those of group
            // 0 run on.
            for (size_t k = 0; k < t.totals.size(); ++k)
                if (t.totals[k].resetGroup >= c)
                    acc[k] = Accumulator();
            // The ended groups are switched off before any break below, or the next page would
            // repeat the header of a group that is already closed.
            if (isMain)
                for (int L = c; L < G; ++L)
                    m_active[size_t(L)] = ActiveGroup();
            if (c < G) {
                checkBreak();
                // Keep the headers with the first detail line.
                double need = 0;
                for (int L = c; L < G; ++L)
                    need += bandsHeight(t, BandKind::GroupHeader, L);
                need += bandsHeight(t, BandKind::Detail, -1);
                bool forced = false;
                // Several groups opening at one row may each ask for a new page, but a single
                // break serves them all, and none is made on a page still fresh.
                if (isMain)
                    for (int L = c; L < G; ++L)
                        if (t.groups[size_t(L)].newPage && !pageFresh() && !forced) {
                            newPage();
                            forced = true;
                        }
                if (!forced)
                    ensureSpace(need);
            }
            ctx.row = rd.row(row);
            ctx.recordNumber = p + 1;
            m_record = p + 1;
            for (int L = c; L < G; ++L) {
                // A header can show its group's final totals before the lines are printed. ACC
                // does not hold the current row yet; the look ahead starts with it.
                std::vector<Value> end = lookahead(rd, acc, p, L, ctx);
                if (isMain) {
                    GroupEntry e;
                    e.level = L;
                    EvalContext lc = ctx;
                    lc.totals = &end;
                    const GroupDef &gd = t.groups[size_t(L)];
                    e.label = gd.label ? gd.label->eval(lc).toString() : rd.keys[size_t(L)][size_t(rd.order[size_t(p)])].toString();
                    // The parent is the entry last opened one level up. Levels are opened from the
                    // outside in, so that entry is already there.
                    e.parent = L > 0 ? m_treeStack[size_t(L - 1)] : -1;
                    e.page = m_page;
                    m_doc.groups.push_back(e);
                    m_treeStack[size_t(L)] = int(m_doc.groups.size()) - 1;
                    m_pendingTree.push_back(int(m_doc.groups.size()) - 1);
                    m_pageRow = row;
                }
                emitKind(rd, BandKind::GroupHeader, L, row, end, xOff, false);
                if (isMain) {
                    // Switched on after the header was placed: a break caused by the header itself
                    // must not print it once as a repeat and once more as the real one.
                    ActiveGroup &a = m_active[size_t(L)];
                    a.active = true;
                    a.row = row;
                    a.totals = end;
                }
            }
            // Added before the detail band is placed, so a running total on a line includes that
            // line.
            accumulate(rd, acc, ctx);
            running.resize(acc.size());
            for (size_t k = 0; k < acc.size(); ++k)
                running[k] = totalValue(t.totals[k], acc[k]);
            if (isMain) {
                m_pageRow = row;
                m_pageTotals = running;
            }
            checkBreak();
            emitKind(rd, BandKind::Detail, -1, row, running, xOff, false);
            if (isMain && !rd.noData)
                ++m_doc.detailCount;
            prev = row;
        }
        // The last row has no following change to close its groups, so they are closed here, again
        // from the inside out.
        if (n > 0)
            for (int L = G - 1; L >= 0; --L) {
                checkBreak();
                emitKind(rd, BandKind::GroupFooter, L, prev, running, xOff, false);
            }
        checkBreak();
        // The report footer prints even without rows; its fields then have no row to read, and the
        // totals are those of no values.
        emitKind(rd, BandKind::ReportFooter, -1, prev >= 0 ? prev : firstRow(rd), all, xOff, false);
    }

    // Carries out a break that an earlier band asked for. The request is cleared first, because
    // newPage() places bands of its own.
    void checkBreak()
    {
        if (m_breakPending) {
            m_breakPending = false;
            if (!pageFresh())
                newPage();
        }
    }

    const Report &m_main;
    const Template &m_mainDef;
    Document &m_doc;
    DataSource &m_source;
    LineSources m_lineSources;
    RunData m_mainRun;
    QHash<QString, std::shared_ptr<RunData>> m_subs;
    QHash<QString, DataTable> m_read;
    bool m_keepReads = false; // only a report with subreports reads twice
    EvalContext m_ctx;
    double m_paperH = 0, m_top = 0, m_left = 0, m_bottomEdge = 0, m_lh = 4.5, m_cw = 2;
    double m_pfHeight = 0, m_limit = 0;
    double m_y = 0, m_bodyStart = 0;
    int m_page = -1;
    int m_pageCount = 0;
    long long m_record = 0;
    bool m_countOnly = false;
    bool m_breakPending = false;
    bool m_startingFirstPage = true;
    int m_pageRow = -1;
    // What fillPage() needs to format one band later, recorded as it stood when the band was
    // placed.
    struct Deferred {
        int row;
        int totals; // index into m_totalsPool; -1: its items read no total
        int page;   // the page number its items print with
        long long record;
    };
    bool m_defer = false;
    std::vector<Deferred> m_deferred; // per placed band
    std::vector<std::vector<Value>> m_totalsPool;
    // Next free item number of a deferred layout; at the end of the pass it is the number of items
    // to reserve room for.
    size_t m_itemCursor = 0;
    size_t m_bandsWanted = 0, m_itemsWanted = 0;
    std::deque<std::vector<PlacedItem>> m_scratch;
    size_t m_depth = 0;
    std::vector<Value> m_pageTotals;
    std::vector<Value> m_reportTotals;
    std::vector<ActiveGroup> m_active;
    // For each group level, the entry opened last; the level below takes it as its parent.
    std::vector<int> m_treeStack;
    std::vector<int> m_pendingTree;
};

// Formats the pages of a deferred layout when they are first asked for. The document holds this
// object, and the layout inside refers back to the document by plain reference, so the two do not
// keep each other alive.
class DeferredPages : public PageFiller {
public:
    DeferredPages(std::unique_ptr<Layout> layout, int pages)
        : m_layout(std::move(layout)), m_filled(size_t(pages), false), m_left(pages)
    {
    }

    // The document passed in is not used: the layout writes to the one it was made for.
    void fill(const Document &, int page) override { fill(page, false); }

    // RETHROW: a formula that fails throws (else it prints "#Error").
    void fill(int page, bool rethrow)
    {
        // One page is filled at a time, since each fill may extend the same list of items.
        std::lock_guard<std::mutex> lock(m_mutex);
        // This test also protects the last step below: once all pages are filled the layout is
        // gone, and a later request must end here.
        if (page < 0 || size_t(page) >= m_filled.size() || m_filled[size_t(page)])
            return;
        m_layout->fillPage(page, rethrow);
        m_filled[size_t(page)] = true;
        // Every page filled: the rows and totals kept for them go.
        if (--m_left == 0)
            m_layout.reset();
    }

private:
    std::unique_ptr<Layout> m_layout;
    std::vector<bool> m_filled;
    int m_left;
    std::mutex m_mutex;
};

} // namespace

void Document::fillAll() const
{
    // A document laid out in one go has no filler, and its items are already complete.
    if (!filler)
        return;
    for (int p = 0; p < pageCount(); ++p)
        filler->fill(*this, p);
}

// Runs the report in one of three ways: one pass with pages formatted on demand, two passes when
// the page count is printed, or one plain pass. On-demand pages are used only when asked for and
// when canDefer() finds that no band's place depends on its contents.
std::shared_ptr<Document> Report::run(DataSource &source, Pages pages) const
{
    auto doc = std::make_shared<Document>();
    doc->title = title();
    doc->templateName = name();
    // The first matching parameter with a text that is not blank wins; the search goes on past an
    // empty one.
    for (int i = 0; i < parameterCount() && doc->subject.isEmpty(); ++i) {
        const QString n = parameterName(i);
        if ((n.compare(QLatin1String("AdmissionNumber"), Qt::CaseInsensitive) == 0
             || n.compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0)
            && hasParameterValue(i))
            doc->subject = parameterValue(i).toString().trimmed();
    }
    doc->pageLayout = pageLayout();
    doc->definition = m_def;
    auto layout = std::make_unique<Layout>(*this, *doc->definition, source, *doc);
    if (pages == Pages::OnDemand && layout->canDefer()) {
        layout->layout(0, true, true);
        layout->setPageCount(doc->pageCount());
        // The filler takes over the layout, which therefore lives on after this method; in the
        // other two cases it is destroyed at the return.
        auto filler = std::make_shared<DeferredPages>(std::move(layout), doc->pageCount());
        doc->filler = filler;
        // The first page at once: a formula that fails there fails the run.
        filler->fill(0, true);
    } else if (layout->needsPageCount()) {
        // The first pass finds the number of pages and the second prints it. The count is read
        // before the second pass clears the page list.
        layout->layout(0, true);
        layout->layout(doc->pageCount());
    } else {
        layout->layout(0);
    }
    return doc;
}

} // namespace report
