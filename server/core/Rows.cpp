#include "server/Rows.h"
#include "server/core/KeptCells.h"
#include "server/core/Sqlite.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace srv {

void Cell::make(const QVariant &v)
{
    m_offset = 0;
    const QVariant::Private &p = v.data_ptr();
    // A value made null (a typed QVariant with no value) reads as null;
    // only the variant keeps that.
    if (p.is_null) {
        if (!v.metaType().isValid())
            m_tag = Null;
        else
            makeBoxed(v);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        m_tag = LongLong;
        m_u.i = v.toLongLong();
        return;
    case QMetaType::Int:
        m_tag = Int;
        m_u.i = v.toInt();
        return;
    case QMetaType::Double:
        m_tag = Double;
        m_u.d = v.toDouble();
        return;
    case QMetaType::Bool:
        m_tag = Bool;
        m_u.i = v.toBool();
        return;
    case QMetaType::QDate:
        m_tag = Date;
        m_u.i = v.toDate().toJulianDay();
        return;
    case QMetaType::QString: {
        const QStringPrivate &d = static_cast<const QString *>(v.constData())->data_ptr();
        if (d.size <= qsizetype(UINT32_MAX)) {
            makeText(QString(*static_cast<const QString *>(v.constData())));
            return;
        }
        break;
    }
    default:
        break;
    }
    makeBoxed(v);
}

void Cell::makeText(QString &&s) noexcept
{
    QStringPrivate &d = s.data_ptr();
    m_size = quint32(d.size);
    m_offset = 0;
    if (!d.d) {
        // A text in no block may lie in a buffer its maker frees or writes
        // over (QString::fromRawData): only an empty one is kept as it is,
        // pointing at an empty text of our own (empty, not null, stays so).
        if (d.size > 0) {
            QString own(QStringView(d.ptr, d.size).toString());
            makeText(std::move(own));
            return;
        }
        static constexpr char16_t kEmpty[1] = {0};
        m_tag = RawText;
        m_u.raw = d.ptr ? kEmpty : nullptr;
        return;
    }
    using Data = QTypedArrayData<char16_t>;
    const qsizetype offset = d.ptr - Data::dataStart(d.d, alignof(Data::AlignmentDummy));
    if (offset < 0 || offset > qsizetype(kMostOffset) || d.size > qsizetype(UINT32_MAX)) {
        // Rare (a string cut from the front of a long one): its own copy.
        QString own(QStringView(d.ptr, d.size).toString());
        makeText(std::move(own));
        return;
    }
    m_tag = Text;
    m_offset = unsigned(offset);
    m_u.text = d.d; // the string's share moves to the cell
    d.d = nullptr;
    d.ptr = nullptr;
    d.size = 0;
}

void Cell::makeBoxed(const QVariant &v)
{
    m_tag = Boxed;
    m_offset = 0;
    m_u.box = new Box{QAtomicInt(1), v};
}

QVariant Cell::toVariant() const
{
    switch (Tag(m_tag)) {
    case Null:
        return QVariant();
    case LongLong:
        return QVariant(qlonglong(m_u.i));
    case Int:
        return QVariant(int(m_u.i));
    case Double:
        return QVariant(m_u.d);
    case Bool:
        return QVariant(m_u.i != 0);
    case Date:
        return QVariant(QDate::fromJulianDay(m_u.i));
    case Text:
    case RawText:
        return QVariant(text());
    case Boxed:
        return m_u.box->v;
    }
    return QVariant();
}

QMetaType Cell::metaType() const
{
    switch (Tag(m_tag)) {
    case Null:
        return QMetaType();
    case LongLong:
        return QMetaType::fromType<qlonglong>();
    case Int:
        return QMetaType::fromType<int>();
    case Double:
        return QMetaType::fromType<double>();
    case Bool:
        return QMetaType::fromType<bool>();
    case Date:
        return QMetaType::fromType<QDate>();
    case Text:
    case RawText:
        return QMetaType::fromType<QString>();
    case Boxed:
        return m_u.box->v.metaType();
    }
    return QMetaType();
}

namespace {

#ifdef __linux__
// Gives ADVICE for the whole pages of UNIT bytes within BYTES from P: a
// hint, whose failure changes nothing.
void adviseWholePages(void *p, std::size_t bytes, std::uintptr_t unit, int advice)
{
    const std::uintptr_t from = (std::uintptr_t(p) + unit - 1) & ~(unit - 1);
    const std::uintptr_t to = (std::uintptr_t(p) + bytes) & ~(unit - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, advice);
}
#endif

} // namespace

void adviseLargeBlock(void *p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Smaller blocks hold too few whole large pages to matter.
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    if (bytes >= 2 * large)
        adviseWholePages(p, bytes, large, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

namespace {

using CellData = QTypedArrayData<Cell>;
using TextData = QTypedArrayData<char16_t>;

// This thread's spare cell array (no cells in it) and text block (no text
// holds it); plain pointers, so a row set freed while the thread ends finds
// them without touching an object already gone.
thread_local CellData *t_spareCells = nullptr;
thread_local TextData *t_spareText = nullptr;
thread_local bool t_ending = false;
constexpr qsizetype kSpareChars = 4096;

// Frees the spares when the thread ends; from then on nothing is kept.
struct SpareRelease {
    ~SpareRelease()
    {
        t_ending = true;
        if (t_spareCells)
            CellData::deallocate(t_spareCells);
        if (t_spareText)
            TextData::deallocate(t_spareText);
        t_spareCells = nullptr;
        t_spareText = nullptr;
    }
};
thread_local SpareRelease t_release;

template <typename T>
T *dataStart(QTypedArrayData<T> *header)
{
    return QTypedArrayData<T>::dataStart(header, alignof(typename QTypedArrayData<T>::AlignmentDummy));
}

// Makes FROM's block (nothing left in it) the thread's SPARE when it is
// the larger of the two, so one small set does not stand in the way of the
// sets after it (the smaller goes); FROM is left empty then.
template <typename T>
void keepLarger(QTypedArrayData<T> *&spare, QArrayDataPointer<T> &from) noexcept
{
    if (spare && spare->alloc >= from.d->alloc)
        return;
    (void)t_release; // registers the release at the thread's end
    if (spare)
        QTypedArrayData<T>::deallocate(spare);
    spare = from.d;
    spare->flags = {};
    from.d = nullptr;
    from.ptr = nullptr;
    from.size = 0;
}

// Keeps the block of the text in S when S is its last holder and it is
// small enough.
void keepTextBlock(QStringPrivate &s) noexcept
{
    if (s.d && s.d->alloc <= kSpareChars && s.d->ref_.loadAcquire() == 1)
        keepLarger(t_spareText, s);
}

// Destroys the cells of D (its only holder), D's block left as it is.
// Numbers and NULLs free nothing; a text frees its string (whose block may
// be kept); any other value goes through its type.
void destroyCells(QArrayDataPointer<Cell> &d) noexcept
{
    for (Cell *c = d.ptr, *end = d.ptr + d.size; c != end; ++c) {
        if (TextData *block = c->textBlock(); block && !t_ending) {
            QStringPrivate s(block, dataStart(block), 0);
            c->forget(); // its share is S's now
            keepTextBlock(s);
            continue; // S releases what was not kept
        }
        c->~Cell();
    }
    d.size = 0;
}

// The machine's memory in bytes, or 0 when the system does not say.
std::uint64_t physicalMemory()
{
#ifdef __linux__
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
        return std::uint64_t(pages) * std::uint64_t(page);
#endif
    return 0;
}

} // namespace

std::size_t keptCellBytesFor(std::uint64_t physical)
{
    constexpr std::size_t mb = std::size_t(1) << 20;
    constexpr std::size_t most = 768 * mb, unknown = 128 * mb;
    if (physical == 0)
        return unknown;
    return std::size_t(std::min<std::uint64_t>(physical / 32, most));
}

std::size_t warmCellBytesFor(std::uint64_t physical)
{
    return keptCellBytesFor(physical) / 8;
}

namespace {

// Large cell arrays freed (the size the C library maps afresh for each
// request), kept for the next large sets of any thread: a report read again
// (the pieces read for it, the rows it is made into) finds blocks whose
// pages are mapped already. A few blocks, the largest kept, within a share
// of the machine's memory (keptCellBytesFor). The blocks freed last stay as
// written within a smaller share (warmCellBytesFor); the pages of the
// others are handed back to the system as free to take under memory
// pressure (a page it took comes back cleared on its first write).
class KeptBlocks {
public:
    // The smallest block kept that holds CELLS, or none.
    CellData *take(qsizetype cells)
    {
        std::lock_guard lock(m_mutex);
        auto best = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            if (it->cells >= cells && (best == m_blocks.end() || it->cells < best->cells))
                best = it;
        if (best == m_blocks.end())
            return nullptr;
        CellData *header = best->header;
        m_bytes -= bytesOf(best->cells);
        m_blocks.erase(best);
        return header;
    }
    // Keeps HEADER (no cells in it, its only holder), the smallest blocks
    // freed to stay within bounds (HEADER itself when it is the smallest).
    void give(CellData *header)
    {
        const qsizetype cells = header->alloc;
        std::vector<CellData *> freed;
        {
            std::lock_guard lock(m_mutex);
            m_blocks.push_back({header, cells, ++m_given, false});
            m_bytes += bytesOf(cells);
            std::sort(m_blocks.begin(), m_blocks.end(), [](const Kept &x, const Kept &y) { return x.cells > y.cells; });
            while (m_blocks.size() > kBlocks || m_bytes > m_bound) {
                freed.push_back(m_blocks.back().header);
                m_bytes -= bytesOf(m_blocks.back().cells);
                m_blocks.pop_back();
            }
            // Newest first, as written while they fit the warm share; the
            // rest handed back here, under the lock, as no taker writes
            // a block still in the list.
            std::vector<Kept *> byAge;
            for (Kept &k : m_blocks)
                byAge.push_back(&k);
            std::sort(byAge.begin(), byAge.end(), [](const Kept *x, const Kept *y) { return x->given > y->given; });
            std::size_t warm = 0;
            for (Kept *k : byAge) {
                warm += bytesOf(k->cells);
                if (warm > m_warmBound && !k->handedBack) {
                    lazyFree(k->header, bytesOf(k->cells));
                    k->handedBack = true;
                }
            }
        }
        for (CellData *f : freed)
            CellData::deallocate(f);
    }

private:
    static constexpr std::size_t kBlocks = 8;
    const std::size_t m_bound = keptCellBytesFor(physicalMemory());
    const std::size_t m_warmBound = warmCellBytesFor(physicalMemory());
    struct Kept {
        CellData *header;
        qsizetype cells;
        quint64 given; // the order in which the blocks came
        bool handedBack; // its pages free for the system to take
    };
    static std::size_t bytesOf(qsizetype cells) { return std::size_t(cells) * sizeof(Cell); }
    // The block's whole pages after its header, free for the system to take.
    static void lazyFree(CellData *header, std::size_t bytes)
    {
#if defined(__linux__) && defined(MADV_FREE)
        adviseWholePages(dataStart(header), bytes, std::uintptr_t(sysconf(_SC_PAGESIZE)), MADV_FREE);
#else
        (void)header;
        (void)bytes;
#endif
    }

    std::mutex m_mutex;
    std::vector<Kept> m_blocks;
    std::size_t m_bytes = 0;
    quint64 m_given = 0;
};

// Never destroyed: a set may be freed while the program ends.
KeptBlocks &keptBlocks()
{
    static KeptBlocks *kept = new KeptBlocks;
    return *kept;
}

} // namespace

void Rows::reserveCells(qsizetype cells)
{
    Cells &d = m_cells;
    if (cells <= 0)
        return;
    if (!d.d && d.size == 0 && t_spareCells && cells <= t_spareCells->alloc) {
        d.d = t_spareCells;
        d.ptr = dataStart(t_spareCells);
        d.size = 0;
        t_spareCells = nullptr;
        return;
    }
    // As QList::reserve: the cells move to a block of their own of that room.
    if (!d.needsDetach() && cells <= d.constAllocatedCapacity() - d.freeSpaceAtBegin())
        return;
    const qsizetype room = std::max(cells, d.size);
    Cells grown;
    if (room >= kKeptCells)
        if (CellData *kept = keptBlocks().take(room))
            grown = Cells(kept, dataStart(kept), 0);
    const bool fresh = !grown.d;
    if (fresh) {
        grown = Cells(CellData::allocate(room));
        if (!grown.d)
            qBadAlloc();
    }
    if (d.size > 0) {
        if (d.needsDetach())
            grown->copyAppend(d.begin(), d.end());
        else
            grown->moveAppend(d.begin(), d.end());
    }
    d.swap(grown);
    if (fresh)
        adviseLargeBlock(d.data(), std::size_t(d.constAllocatedCapacity()) * sizeof(Cell));
    // The block the cells left (moved out of it, or still another's).
    keep(grown);
}

void Rows::recycle() noexcept
{
    keep(m_cells);
    m_count = 0;
    m_width = kNone;
    m_start.clear();
}

void Rows::keep(Cells &d) noexcept
{
    if (!d.d || d.needsDetach() || d.d->ref_.loadAcquire() != 1 || d.freeSpaceAtBegin() != 0)
        return;
    const bool large = d.constAllocatedCapacity() >= kKeptCells;
    if (!large && (t_ending || d.constAllocatedCapacity() > kSpareCells))
        return; // freed as any array
    destroyCells(d);
    if (!large) {
        keepLarger(t_spareCells, d);
        return;
    }
    CellData *header = d.d;
    d.d = nullptr;
    d.ptr = nullptr;
    try {
        keptBlocks().give(header);
    } catch (...) {
        CellData::deallocate(header); // no room to keep it: freed
    }
}

namespace sq {

QStringPrivate takeTextBlock(qsizetype room, bool firstRow)
{
    if (t_spareText && t_spareText->alloc >= room) {
        TextData *header = std::exchange(t_spareText, nullptr);
        return QStringPrivate(header, dataStart(header), 0);
    }
    // A first row's rounded up, so the first rows of later sets, whose
    // texts differ a little in length, fit the block it leaves.
    auto [header, data] = TextData::allocate(firstRow ? (room + 63) & ~qsizetype(63) : room);
    if (!header)
        qBadAlloc();
    return QStringPrivate(header, data, 0);
}

} // namespace sq

} // namespace srv
