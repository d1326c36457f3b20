#pragma once
// One cell of a row set: 16 bytes, half a QVariant. The values rows mostly
// hold (NULL, whole numbers, doubles, texts, dates) sit in the cell itself;
// a text keeps a share of its string's block, so a row's texts still share
// one block. Any other value is kept as a QVariant beside the cell, shared
// by the cell's copies. A cell reads exactly as the QVariant it was made
// from: the same type, null-ness and value.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace srv {

class Cell {
public:
    Cell() noexcept : m_tag(Null), m_offset(0) {}
    // Explicit, so `c ? QVariant() : row.at(i)` reads as a QVariant.
    explicit Cell(const QVariant &v) { make(v); }
    Cell(qlonglong i) noexcept : m_tag(LongLong), m_offset(0) { m_u.i = i; }
    Cell(double d) noexcept : m_tag(Double), m_offset(0) { m_u.d = d; }
    Cell(const QString &s) { makeText(QString(s)); }
    Cell(QString &&s) noexcept { makeText(std::move(s)); }
    // Anything else a QVariant is made from, as that QVariant.
    template <typename T,
              std::enable_if_t<!std::is_same_v<std::decay_t<T>, Cell> && !std::is_same_v<std::decay_t<T>, QVariant>
                                   && !std::is_same_v<std::decay_t<T>, QString> && std::is_constructible_v<QVariant, T>,
                               int> = 0>
    Cell(T &&v) : Cell(QVariant(std::forward<T>(v)))
    {
    }
    Cell(const Cell &o) noexcept : m_u(o.m_u), m_size(o.m_size), m_tag(o.m_tag), m_offset(o.m_offset) { share(); }
    Cell(Cell &&o) noexcept : m_u(o.m_u), m_size(o.m_size), m_tag(o.m_tag), m_offset(o.m_offset)
    {
        o.m_tag = Null;
    }
    Cell &operator=(const Cell &o) noexcept
    {
        Cell copy(o);
        swap(copy);
        return *this;
    }
    Cell &operator=(Cell &&o) noexcept
    {
        Cell moved(std::move(o));
        swap(moved);
        return *this;
    }
    Cell &operator=(const QVariant &v)
    {
        Cell made(v);
        swap(made);
        return *this;
    }
    template <typename T,
              std::enable_if_t<!std::is_same_v<std::decay_t<T>, Cell> && !std::is_same_v<std::decay_t<T>, QVariant>
                                   && std::is_constructible_v<QVariant, T>,
                               int> = 0>
    Cell &operator=(T &&v)
    {
        Cell made(std::forward<T>(v));
        swap(made);
        return *this;
    }
    ~Cell() { release(); }
    void swap(Cell &o) noexcept
    {
        std::swap(m_u, o.m_u);
        std::swap(m_size, o.m_size);
        const unsigned t = m_tag, f = m_offset;
        m_tag = o.m_tag;
        m_offset = o.m_offset;
        o.m_tag = t;
        o.m_offset = f;
    }

    QVariant toVariant() const;
    operator QVariant() const { return toVariant(); }

    bool isNull() const { return m_tag == Null || (m_tag == Boxed && m_u.box->v.isNull()); }
    bool isValid() const { return m_tag != Null; }
    QMetaType metaType() const;
    int typeId() const { return metaType().id(); }
    int userType() const { return typeId(); }
    bool isText() const { return m_tag == Text || m_tag == RawText; }
    // A whole number (int or long long), a double: read in place.
    bool isWhole() const { return m_tag == LongLong || m_tag == Int; }
    bool isDouble() const { return m_tag == Double; }
    // The text of a text cell (isText) where it lies.
    QStringView textView() const { return QStringView(textData(), qsizetype(m_size)); }

    QString toString() const { return isText() ? text() : toVariant().toString(); }
    qlonglong toLongLong(bool *ok = nullptr) const
    {
        if (isWhole()) {
            if (ok)
                *ok = true;
            return m_u.i;
        }
        return toVariant().toLongLong(ok);
    }
    double toDouble(bool *ok = nullptr) const
    {
        if (m_tag == Double) {
            if (ok)
                *ok = true;
            return m_u.d;
        }
        return toVariant().toDouble(ok);
    }
    int toInt(bool *ok = nullptr) const { return toVariant().toInt(ok); }
    uint toUInt(bool *ok = nullptr) const { return toVariant().toUInt(ok); }
    qulonglong toULongLong(bool *ok = nullptr) const { return toVariant().toULongLong(ok); }
    float toFloat(bool *ok = nullptr) const { return toVariant().toFloat(ok); }
    bool toBool() const { return toVariant().toBool(); }
    QDate toDate() const { return m_tag == Date ? QDate::fromJulianDay(m_u.i) : toVariant().toDate(); }
    QDateTime toDateTime() const { return toVariant().toDateTime(); }
    QTime toTime() const { return toVariant().toTime(); }
    QByteArray toByteArray() const { return toVariant().toByteArray(); }
    QStringList toStringList() const { return toVariant().toStringList(); }
    QVariantList toList() const { return toVariant().toList(); }
    QVariantMap toMap() const { return toVariant().toMap(); }
    template <typename T>
    T value() const
    {
        if constexpr (std::is_same_v<T, QString>)
            return toString();
        else if constexpr (std::is_same_v<T, QVariant>)
            return toVariant();
        else
            return toVariant().template value<T>();
    }
    bool canConvert(QMetaType t) const { return toVariant().canConvert(t); }
    template <typename T>
    bool canConvert() const
    {
        return toVariant().template canConvert<T>();
    }
    template <typename T>
    void setValue(T &&v)
    {
        QVariant made;
        made.setValue(std::forward<T>(v));
        *this = Cell(made);
    }
    void clear() { *this = Cell(); }

    friend bool operator==(const Cell &a, const Cell &b)
    {
        if (a.m_tag == b.m_tag && a.m_tag != Boxed && a.m_tag != Double)
            return a.m_tag == Null || (a.isText() ? a.textView() == b.textView() : a.m_u.i == b.m_u.i);
        return a.toVariant() == b.toVariant();
    }
    friend bool operator==(const Cell &a, const QVariant &b) { return a.toVariant() == b; }
    friend bool operator==(const QVariant &a, const Cell &b) { return a == b.toVariant(); }
    friend bool operator!=(const Cell &a, const Cell &b) { return !(a == b); }
    friend bool operator!=(const Cell &a, const QVariant &b) { return !(a == b); }
    friend bool operator!=(const QVariant &a, const Cell &b) { return !(a == b); }

    // For the row set's own bookkeeping: the text block a text cell holds a
    // share of (else none), and letting go of the cell's value without
    // releasing it (the caller has taken it).
    QTypedArrayData<char16_t> *textBlock() const { return m_tag == Text ? m_u.text : nullptr; }
    void forget() noexcept { m_tag = Null; }

private:
    enum Tag : unsigned { Null, LongLong, Int, Double, Bool, Text, RawText, Date, Boxed };
    struct Box {
        QAtomicInt ref;
        QVariant v;
    };
    static constexpr unsigned kMostOffset = (1u << 24) - 1;

    void make(const QVariant &v);
    void makeText(QString &&s) noexcept;
    void makeBoxed(const QVariant &v);
    void share() const noexcept
    {
        if (m_tag == Text)
            m_u.text->ref();
        else if (m_tag == Boxed)
            m_u.box->ref.ref();
    }
    void release() noexcept
    {
        if (m_tag == Text) {
            if (!m_u.text->deref())
                QTypedArrayData<char16_t>::deallocate(m_u.text);
        } else if (m_tag == Boxed) {
            if (!m_u.box->ref.deref())
                delete m_u.box;
        }
    }
    const char16_t *textData() const
    {
        if (m_tag == RawText)
            return m_u.raw;
        using Data = QTypedArrayData<char16_t>;
        return Data::dataStart(m_u.text, alignof(Data::AlignmentDummy)) + m_offset;
    }
    QString text() const
    {
        if (m_tag == RawText)
            return QString(QStringPrivate(nullptr, const_cast<char16_t *>(m_u.raw), qsizetype(m_size)));
        m_u.text->ref();
        return QString(QStringPrivate(m_u.text, const_cast<char16_t *>(textData()), qsizetype(m_size)));
    }

    union {
        qint64 i;
        double d;
        QTypedArrayData<char16_t> *text; // Text: its block, one share held
        const char16_t *raw; // RawText: an empty text (our own), or null
        Box *box;
    } m_u;
    quint32 m_size; // a text's length
    unsigned m_tag : 8;
    unsigned m_offset : 24; // a Text's start within its block
};

} // namespace srv

Q_DECLARE_TYPEINFO(srv::Cell, Q_RELOCATABLE_TYPE);
