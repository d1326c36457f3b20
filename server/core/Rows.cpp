#include "server/Rows.h"
#include "server/core/Sqlite.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdint>
#include <utility>

namespace srv {

void adviseLargeBlock(void *p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Smaller blocks hold too few whole large pages to matter.
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    if (bytes < 2 * large)
        return;
    const std::uintptr_t from = (std::uintptr_t(p) + large - 1) & ~(large - 1);
    const std::uintptr_t to = (std::uintptr_t(p) + bytes) & ~(large - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE); // a hint: failure changes nothing
#else
    (void)p;
    (void)bytes;
#endif
}

namespace {

using CellData = QTypedArrayData<QVariant>;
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
    Cells grown(CellData::allocate(std::max(cells, d.size)));
    if (!grown.d)
        qBadAlloc();
    if (d.size > 0) {
        if (d.needsDetach())
            grown->copyAppend(d.begin(), d.end());
        else
            grown->moveAppend(d.begin(), d.end());
    }
    d.swap(grown);
    adviseLargeBlock(d.data(), std::size_t(d.constAllocatedCapacity()) * sizeof(QVariant));
}

void Rows::recycle() noexcept
{
    Cells &d = m_cells;
    if (t_ending || d.needsDetach() || d.d->ref_.loadAcquire() != 1 || d.freeSpaceAtBegin() != 0)
        return;
    // Numbers and NULLs free nothing; a text frees its string (whose block
    // may be kept); any other value goes through its type.
    for (QVariant *c = d.ptr, *end = d.ptr + d.size; c != end; ++c) {
        QVariant::Private &p = c->data_ptr();
        if (!p.is_shared) {
            const int type = p.type().id();
            if (type == QMetaType::UnknownType || type == QMetaType::LongLong || type == QMetaType::Double)
                continue;
            if (type == QMetaType::QString) {
                QString &s = *reinterpret_cast<QString *>(&p.data.data);
                keepTextBlock(s.data_ptr());
                s.~QString();
                continue;
            }
        }
        c->~QVariant();
    }
    d.size = 0;
    keepLarger(t_spareCells, d);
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
