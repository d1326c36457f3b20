/*
 * Writes a laid-out document straight to PDF 1.4 objects instead of painting it. Each page's drawn
 * items become operators in one reused buffer, which is compressed and written before the next
 * page starts. Text is measured at 300 dpi, by a cached character-by-character route where that
 * gives the same shaping and by Qt's text layout otherwise. Both routes record the glyphs they
 * use, so the fonts can only be written after the last page. The resources, page tree and
 * cross-reference table follow, and an Unsupported thrown anywhere on the way turns the result
 * into false.
 */
#include "platform/report/PdfPages.h"
#include "platform/report/TextFit.h"

#include "platform/report/Error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QIODevice>
#include <QTextLayout>
#include <zlib.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace report {
namespace {

// The resolution the painted export used: positions and font sizes are
// those of a 300 dpi device, so the pages match what renderPage() draws.
constexpr int kDpi = 300;

// Thrown when a font cannot be embedded so that it looks as the painter draws it. Writer::write()
// catches it and returns false; by then at least the file header has gone to the device, so the
// output is incomplete.
struct Unsupported {};

// TrueType tables are big-endian. The uchar casts keep bytes above 0x7f from being sign-extended,
// and the index is not checked, so callers must know that it lies inside the table.
quint16 be16(const QByteArray &b, int at) { return quint16((uchar(b[at]) << 8) | uchar(b[at + 1])); }
quint32 be32(const QByteArray &b, int at) { return (quint32(be16(b, at)) << 16) | be16(b, at + 2); }
void put16(QByteArray &b, quint16 v)
{
    b += char(v >> 8);
    b += char(v & 0xff);
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xffff));
}
// Overwrites two bytes in place, where put16() appends them.
void set16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xff);
}

// A number of the content stream: at most three decimals, no exponent.
template <class Buf> void num(Buf &out, double v)
{
    // Works in whole thousandths, so 12.5 becomes 12500, split into 12 and 500, and is written
    // "12.5". A value such as -0.0004 rounds to 0 before the sign is tested, so "-0" is not
    // written.
    long long m = std::llround(v * 1000);
    if (m < 0) {
        out += '-';
        m = -m;
    }
    char buf[24];
    int n = 0;
    // The digits come out last first and are copied back in reverse; the do loop still gives one
    // "0" when the whole part is zero.
    long long ip = m / 1000;
    do {
        buf[n++] = char('0' + ip % 10);
        ip /= 10;
    } while (ip);
    while (n)
        out += buf[--n];
    int fp = int(m % 1000);
    if (fp) {
        out += '.';
        char d[3] = {char('0' + fp / 100), char('0' + fp / 10 % 10), char('0' + fp % 10)};
        int k = 3;
        // Trailing zeros go; the loop stops in time because fp is not zero here, so one of the
        // three digits is not '0'.
        while (d[k - 1] == '0')
            --k;
        out.append(d, k);
    }
}

// Writes the low 16 bits as exactly four digits, so 3 becomes "0003". Identity-H text reads two
// bytes per glyph, which makes the fixed width necessary.
template <class Buf> void hex4(Buf &out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    const char s[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
    out.append(s, 4);
}

// What the font file itself is (the raw font reports the style asked for).
bool fileIsBold(const QRawFont &raw)
{
    // Either sign is enough: bit 0 of the macStyle field in "head", or a weight class of 600 or
    // more in "OS/2". A table too short to hold its field counts as not bold.
    const QByteArray head = raw.fontTable("head");
    const QByteArray os2 = raw.fontTable("OS/2");
    return (head.size() >= 46 && (be16(head, 44) & 1)) || (os2.size() >= 6 && be16(os2, 4) >= 600);
}

bool fileIsItalic(const QRawFont &raw)
{
    // As for bold, with bit 1 of macStyle, or the italic (bit 0) and oblique (bit 9) bits of the
    // "OS/2" selection field.
    const QByteArray head = raw.fontTable("head");
    const QByteArray os2 = raw.fontTable("OS/2");
    return (head.size() >= 46 && (be16(head, 44) & 2)) || (os2.size() >= 64 && (be16(os2, 62) & 0x201));
}

// The font's PostScript name (name 6 of its naming table), empty if it has none.
QByteArray postScriptName(const QRawFont &raw)
{
    const QByteArray t = raw.fontTable("name");
    if (t.size() < 6)
        return {};
    // The header holds the record count and the start of the string area; each record takes 12
    // bytes. Records or strings that run past the table are skipped, and the first usable name
    // wins.
    const int count = be16(t, 2), strings = be16(t, 4);
    for (int i = 0; i < count && 6 + 12 * i + 12 <= t.size(); ++i) {
        const int rec = 6 + 12 * i;
        const int platform = be16(t, rec), id = be16(t, rec + 6), len = be16(t, rec + 8), at = strings + be16(t, rec + 10);
        if (id != 6 || at + len > t.size())
            continue;
        QByteArray out;
        // Platform 1 stores one byte per character; platforms 0 and 3 store UTF-16, of which the
        // low seven bits are kept because PostScript names are ASCII.
        if (platform == 1) {
            out = t.mid(at, len);
        } else if (platform == 3 || platform == 0) {
            for (int k = 0; k + 1 < len; k += 2)
                out += char(be16(t, at + k) & 0x7f);
        }
        if (!out.isEmpty())
            return out;
    }
    return {};
}

// One embedded font file: the glyphs the report uses, kept at their own
// indexes (the other outlines left empty), and what each one reads as.
struct PdfFont {
    QRawFont raw;
    QByteArray baseName;
    // Number reserved when the font is first met and written by writeFont() at the very end, so
    // the resources can name it.
    int fontObj = 0;
    std::vector<char> used;
    std::vector<char> named; // has an entry in text
    // Ordered by glyph index, which is also the order of the entries in the ToUnicode map.
    std::map<quint32, QString> text;
    int upem = 1000;
    std::vector<quint16> advances; // design units, by glyph

    // Marks a glyph for embedding and records what it reads as. The first non-empty reading stays;
    // an empty one leaves the glyph open to be named later. An index past the font's glyph count
    // gives up the whole export.
    void use(quint32 g, QStringView reads)
    {
        if (g >= used.size())
            throw Unsupported();
        used[g] = 1;
        if (!named[g] && !reads.isEmpty()) {
            named[g] = 1;
            text.emplace(g, reads.toString());
        }
    }
    double width(quint32 g) const
    {
        // Glyphs beyond the list share its last advance, as the "hmtx" table defines. The result
        // is in thousandths of the font size: 1024 units at 2048 per em give 500.
        const quint16 a = advances.empty() ? 0 : advances[std::min<size_t>(g, advances.size() - 1)];
        return a * 1000.0 / upem;
    }
};

// A font as the report's 300 dpi device sets it, with the widths of Latin-1
// text the way the painter lays it out (kerning included): per-character
// advances and per-pair adjustments are measured once, not per string.
struct Face {
    QFont font;
    QFontMetricsF fm;
    QRawFont raw;
    int pdfFont = -1;
    double px = 0;
    // A negative entry means not yet measured. The glyph table beside it is filled at the same
    // moment, so its entry means nothing until advance() has run for that character.
    std::array<double, 256> adv;
    std::array<quint32, 256> glyph{};
    struct Pair {
        double kern = 0;
        bool simple = true;
    };
    std::unordered_map<quint32, Pair> pairs;
    // The same font set smaller to fit, by point size: values of one
    // column (account numbers, amounts) tend to shrink alike.
    std::unordered_map<double, std::unique_ptr<Face>> smaller;

    // Binding the font to the device makes point sizes resolve at 300 dpi: 12 points are 12 * 300
    // / 72 = 50 pixels.
    Face(const QFont &f, QPaintDevice *dev) : font(f, dev), fm(font, dev), raw(QRawFont::fromFont(font))
    {
        adv.fill(-1);
        px = raw.pixelSize();
    }

    // Keeps characters inside the 256-entry arrays and leaves out the control codes; simpleRun()
    // must ask this before it indexes with a character.
    bool latin(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff); }

    double advance(char16_t c)
    {
        if (adv[c] < 0) {
            adv[c] = fm.horizontalAdvance(QChar(c));
            const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
            // Zero stands for "no single glyph" and makes simpleRun() refuse the string.
            glyph[c] = g.size() == 1 ? g[0] : 0;
        }
        return adv[c];
    }

    const Pair &pair(char16_t a, char16_t b, QPaintDevice *dev)
    {
        // Both characters fit one key: 'A' and 'V' give 0x00410056.
        const quint32 key = (quint32(a) << 16) | b;
        auto it = pairs.find(key);
        if (it != pairs.end())
            return it->second;
        Pair p;
        QString s;
        s += QChar(a);
        s += QChar(b);
        // The pair's width less the two single advances: 38 for a pair of 20s gives -2, so the
        // second glyph moves left. The advance() calls also fill the glyph entries that the
        // shaping check below compares with, so they must come first.
        p.kern = fm.horizontalAdvance(s) - advance(a) - advance(b);
        // A ligature or any other shaping than one glyph per character.
        QTextLayout l(s, font, dev);
        l.beginLayout();
        l.createLine();
        l.endLayout();
        const QList<QGlyphRun> runs = l.glyphRuns();
        p.simple = runs.size() == 1 && runs[0].glyphIndexes() == QList<quint32>{glyph[a], glyph[b]};
        return pairs.emplace(key, p).first->second;
    }

    // Glyphs and pen positions (from the string's start) when the string is
    // set one glyph per character in this font; false otherwise.
    bool simpleRun(QStringView s, QPaintDevice *dev, std::vector<quint32> &glyphs, std::vector<double> &xs, double &width)
    {
        // Each glyph's position is the sum of the advances before it plus the kerning of the pairs
        // passed. On false the vectors may hold part of the string and width is left as it was, so
        // none of them may be used.
        glyphs.clear();
        xs.clear();
        double x = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (!latin(c))
                return false;
            const double a = advance(c);
            if (glyph[c] == 0)
                return false;
            if (i > 0) {
                const Pair &p = pair(s[i - 1].unicode(), c, dev);
                if (!p.simple)
                    return false;
                x += p.kern;
            }
            glyphs.push_back(glyph[c]);
            xs.push_back(x);
            x += a;
        }
        width = x;
        return true;
    }
};

class Writer {
public:
    // Keeps references to the document and the device, so both must outlive the writer. The
    // one-pixel image is there only to carry the resolution for font metrics and text layout: 300
    // / 0.0254 rounds to 11811 dots per metre.
    Writer(const Document &doc, QIODevice &out) : m_doc(doc), m_file(out), m_dev(1, 1, QImage::Format_RGB32)
    {
        const int dpm = int(std::lround(kDpi / 0.0254));
        m_dev.setDotsPerMeterX(dpm);
        m_dev.setDotsPerMeterY(dpm);
        // Level 1 is zlib's fastest; the state lives as long as the writer and is reset for each
        // stream.
        deflateInit(&m_z, 1);
        m_page.reserve(1 << 18);
    }
    ~Writer() { deflateEnd(&m_z); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool write();

private:
    // Hands out a number before the object is written, so that other objects can refer to it. The
    // first call returns 1, as entry 0 belongs to the head of the free list. Each number needs a
    // beginObj() later, or its table entry keeps offset 0.
    int newObj()
    {
        m_offsets.push_back(0);
        return int(m_offsets.size()) - 1;
    }
    void beginObj(int id)
    {
        m_offsets[size_t(id)] = m_pos;
        out(QByteArray::number(id) + " 0 obj\n");
    }
    // m_pos is the writer's own byte count and the source of the cross-reference offsets, so
    // whatever reaches the device must be added to it.
    void out(const QByteArray &b)
    {
        m_file.write(b);
        m_pos += b.size();
    }
    void streamObj(int id, const QByteArray &dict, std::string_view data, bool compress);

    Face &face(const QString &family, double size, bool bold, bool italic, bool underline);
    Face &shrunk(Face &base, double points);
    int pdfFont(const QRawFont &raw);
    void page(int p);
    void text(const QRectF &r, const ItemDef &d, const QString &s, Face &base);
    void glyphs(Face *face, const QRawFont &raw, double px, double x, double y, const std::vector<quint32> &g,
                const std::vector<double> &xs);
    // Paths and saved graphics states may not appear between BT and ET, so a rule, an underline, a
    // clip or a restore has to close the text object first.
    void endText()
    {
        if (m_inText) {
            m_page += "ET\n";
            m_inText = false;
        }
    }
    // Saves the state and cuts what follows to the item's box.
    void clipTo(const QRectF &r)
    {
        endText();
        m_page += "q ";
        num(m_page, r.x());
        m_page += ' ';
        num(m_page, r.y());
        m_page += ' ';
        num(m_page, r.width());
        m_page += ' ';
        num(m_page, r.height());
        m_page += " re W n\n";
    }
    void writeFont(PdfFont &f);
    void underline(const Face &f, double x, double baseline, double width)
    {
        endText();
        // The line is a filled bar at least one device pixel thick. Half its thickness is taken
        // off because y grows downwards here and the bar is centred on the underline position.
        const double lw = std::max(1.0, f.fm.lineWidth());
        num(m_page, x);
        m_page += ' ';
        num(m_page, baseline + f.fm.underlinePos() - lw / 2);
        m_page += ' ';
        num(m_page, width);
        m_page += ' ';
        num(m_page, lw);
        m_page += " re f\n";
    }

    const Document &m_doc;
    QIODevice &m_file;
    QImage m_dev;
    qint64 m_pos = 0;
    // Byte offset of each object by its number; entry 0 is the free-list head.
    std::vector<qint64> m_offsets{0};
    std::string m_page;
    z_stream m_z{};
    std::vector<unsigned char> m_zbuf;
    // These three mirror what the current page stream has set. They must be reset wherever the
    // stream's state changes by other means, at a new page or after a "Q", or a needed font
    // operator would be left out.
    bool m_inText = false;
    int m_curFont = -1;
    double m_curSize = -1;
    struct FaceKey {
        QString family;
        double size;
        bool bold, italic, underline;
    };
    // Held by pointer so that a Face reference stays valid when the list grows.
    std::vector<std::pair<FaceKey, std::unique_ptr<Face>>> m_faces;
    // Held by value, so a reference into it does not survive a pdfFont() call that adds a font;
    // the index does.
    std::vector<PdfFont> m_fonts;
    // Scratch for the item or run being set, reused to save allocations; the next simpleRun()
    // overwrites both.
    std::vector<quint32> m_glyphs;
    std::vector<double> m_xs;
};

Face &Writer::shrunk(Face &base, double points)
{
    auto it = base.smaller.find(points);
    if (it != base.smaller.end())
        return *it->second;
    // Bounds the cache at 256 sizes per face. Clearing destroys the faces handed out earlier, so a
    // result may be used for the current item only.
    if (base.smaller.size() >= 256)
        base.smaller.clear();
    QFont q(base.font);
    q.setPointSizeF(points);
    auto f = std::make_unique<Face>(q, &m_dev);
    // Only the size differs, so the smaller face uses the font already embedded for its base.
    f->pdfFont = base.pdfFont;
    return *base.smaller.emplace(points, std::move(f)).first->second;
}

Face &Writer::face(const QString &family, double size, bool bold, bool italic, bool underline)
{
    // The number of different fonts in a report is small enough for a plain search; underline is
    // part of the key because it is part of the QFont.
    for (auto &[k, f] : m_faces)
        if (k.size == size && k.bold == bold && k.italic == italic && k.underline == underline && k.family == family)
            return *f;
    QFont q(family);
    q.setPointSizeF(size);
    q.setBold(bold);
    q.setItalic(italic);
    q.setUnderline(underline);
    auto f = std::make_unique<Face>(q, &m_dev);
    // A bold or italic the font file does not have is drawn synthesised,
    // which an embedded font cannot reproduce.
    if ((bold && !fileIsBold(f->raw)) || (italic && !fileIsItalic(f->raw)))
        throw Unsupported();
    f->pdfFont = pdfFont(f->raw);
    m_faces.emplace_back(FaceKey{family, size, bold, italic, underline}, std::move(f));
    return *m_faces.back().second;
}

int Writer::pdfFont(const QRawFont &raw)
{
    // Size is not compared, so one font used at 8 and at 10 points is embedded once.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const QRawFont &o = m_fonts[i].raw;
        if (o.familyName() == raw.familyName() && o.styleName() == raw.styleName() && o.weight() == raw.weight()
            && o.style() == raw.style())
            return int(i);
    }
    const QByteArray head = raw.fontTable("head");
    const QByteArray maxp = raw.fontTable("maxp");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray hmtx = raw.fontTable("hmtx");
    // Only fonts with TrueType outlines ("glyf" and "loca") can be cut down by writeFont(). The
    // size tests also cover the fixed offsets read from these tables later, such as the four bytes
    // from 50 in "head".
    if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || raw.fontTable("glyf").isEmpty()
        || raw.fontTable("loca").isEmpty())
        throw Unsupported();
    PdfFont f;
    f.raw = raw;
    // Sixteen is the smallest value the format allows; it also keeps the divisions by upem away
    // from zero.
    f.upem = std::max<int>(16, be16(head, 18));
    const int glyphs = be16(maxp, 4);
    f.used.assign(size_t(glyphs), 0);
    f.named.assign(size_t(glyphs), 0);
    // Glyph 0, the shape for missing characters, is kept in each subset.
    f.used[0] = 1;
    // "hhea" says how many four-byte entries "hmtx" has, each with an advance in its first two
    // bytes; a shorter table limits the count.
    const int metrics = std::min<int>(be16(hhea, 34), int(hmtx.size() / 4));
    for (int i = 0; i < metrics; ++i)
        f.advances.push_back(be16(hmtx, i * 4));
    QByteArray name = postScriptName(raw);
    if (name.isEmpty()) {
        name = (raw.familyName() + QLatin1Char('-') + raw.styleName()).toLatin1();
        name.replace(' ', "");
    }
    // What remains can stand in a PDF name without escapes.
    for (char &c : name)
        if (!std::isalnum(uchar(c)) && c != '-')
            c = '_';
    // Subset prefix: six capitals, one set per font of the file.
    QByteArray prefix = "ZVAAAA";
    // The last two letters count in base 26: font 0 gets ZVAAAA, font 1 ZVAAAB and font 26 ZVAABA.
    prefix[5] = char('A' + m_fonts.size() % 26);
    prefix[4] = char('A' + m_fonts.size() / 26 % 26);
    f.baseName = prefix + '+' + name;
    f.fontObj = newObj();
    m_fonts.push_back(std::move(f));
    return int(m_fonts.size()) - 1;
}

void Writer::streamObj(int id, const QByteArray &dict, std::string_view data, bool compress)
{
    beginObj(id);
    const char *body = data.data();
    size_t size = data.size();
    if (compress) {
        // One deflate state and buffer for every stream of the file.
        deflateReset(&m_z);
        // deflateBound() gives room for the whole result, so one call with Z_FINISH has to end the
        // stream; any other answer is an error.
        m_zbuf.resize(deflateBound(&m_z, uLong(data.size())));
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        m_z.avail_in = uInt(data.size());
        m_z.next_out = m_zbuf.data();
        m_z.avail_out = uInt(m_zbuf.size());
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            throw Error(QStringLiteral("Cannot compress a page of the export file"));
        body = reinterpret_cast<const char *>(m_zbuf.data());
        size = m_z.total_out;
        out("<< " + dict + " /Filter /FlateDecode /Length " + QByteArray::number(qulonglong(size)) + " >>\nstream\n");
    } else {
        out("<< " + dict + " /Length " + QByteArray::number(qulonglong(size)) + " >>\nstream\n");
    }
    // The body bypasses out(), so the position is advanced by hand.
    m_file.write(body, qint64(size));
    m_pos += qint64(size);
    out("\nendstream\nendobj\n");
}

// Glyphs at pen positions xs (device units from x) on baseline y: one TJ,
// with an adjustment only where the file's widths would put a glyph
// elsewhere (kerning, rounding of the device's advances).
void Writer::glyphs(Face *face, const QRawFont &raw, double px, double x, double y, const std::vector<quint32> &g,
                    const std::vector<double> &xs)
{
    // A null face means a run from Qt's layout, whose font may be a fallback not met before. The
    // reference below is taken after this call because the call can grow m_fonts.
    const int fi = face ? face->pdfFont : pdfFont(raw);
    PdfFont &f = m_fonts[size_t(fi)];
    if (!m_inText) {
        m_page += "BT\n";
        m_inText = true;
        m_curFont = -1;
    }
    if (m_curFont != fi || m_curSize != px) {
        m_page += "/F";
        m_page += std::to_string(fi + 1);
        m_page += ' ';
        num(m_page, px);
        m_page += " Tf\n";
        m_curFont = fi;
        m_curSize = px;
    }
    // The page matrix turns y downwards; this second flip keeps the letters upright.
    m_page += "1 0 0 -1 ";
    num(m_page, x + (xs.empty() ? 0 : xs[0]));
    m_page += ' ';
    num(m_page, y);
    m_page += " Tm [<";
    double pen = xs.empty() ? 0 : xs[0];
    for (size_t i = 0; i < g.size(); ++i) {
        if (i > 0) {
            // pen follows where the viewer will be by the widths in the file. At 40 pixels, a pen
            // at 21 for a glyph due at 20 drifts by 1 and writes 25, which TJ subtracts as 25/1000
            // of the size. Smaller drifts are left in pen, so they add up until one correction
            // covers them.
            const double drift = pen - xs[i];
            // A fifth of a device pixel (0.02 mm) is below what shows.
            if (std::abs(drift) > 0.2) {
                m_page += '>';
                num(m_page, drift * 1000.0 / px);
                m_page += '<';
                pen = xs[i];
            }
        }
        hex4(m_page, g[i]);
        pen += f.width(g[i]) * px / 1000.0;
    }
    m_page += ">] TJ\n";
}

// One text item as QPainter::drawText(rect, flags, text) sets it: the same
// line breaking, alignment, vertical centring and clipping.
void Writer::text(const QRectF &r, const ItemDef &d, const QString &s, Face &base)
{
    Face *fc = &base;
    const bool single = singleLine(d);
    double simpleWidth = 0;
    // The quick route is tried for single lines only; its width also serves the fitting below.
    bool simple = single && fc->simpleRun(s, &m_dev, m_glyphs, m_xs, simpleWidth);
    if (single) {
        if (const auto share = shrinkToFit(simple ? simpleWidth : fc->fm.horizontalAdvance(s), r.width())) {
            fc = &shrunk(base, base.font.pointSizeF() * *share);
            // The smaller face is measured afresh, because glyphs and positions must be those of
            // the size drawn and its pairs may shape differently.
            simple = fc->simpleRun(s, &m_dev, m_glyphs, m_xs, simpleWidth);
        }
    }
    const int align = horizontalAlign(d.align);
    if (simple) {
        const double height = fc->fm.ascent() + fc->fm.descent();
        // Negative when the text is taller than its box, which then makes the clip test below fail
        // and cuts the text evenly at top and bottom.
        const double yoff = (r.height() - height) / 2;
        double xoff = 0, boundsX = 0;
        if (align == Qt::AlignRight) {
            xoff = boundsX = r.width() - simpleWidth;
        } else if (align == Qt::AlignHCenter) {
            xoff = (r.width() - simpleWidth) / 2;
            boundsX = xoff;
        }
        // The clip is written only when the text leaves its box: a width of 120 right-aligned in
        // 100 starts at -20 and is cut.
        const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, simpleWidth, height));
        if (clip) {
            clipTo(r);
        }
        const double x = r.x() + xoff;
        const double y = r.y() + yoff + fc->fm.ascent();
        PdfFont &f = m_fonts[size_t(fc->pdfFont)];
        // simpleRun() gave one glyph per character, so both lists share an index and each glyph
        // reads as its own character.
        for (qsizetype i = 0; i < s.size(); ++i)
            f.use(m_glyphs[size_t(i)], s.mid(i, 1));
        glyphs(fc, fc->raw, fc->px, x, y, m_glyphs, m_xs);
        if (d.underline)
            underline(*fc, x, y, simpleWidth);
        if (clip) {
            endText();
            m_page += "Q\n";
            m_curFont = -1;
        }
        return;
    }

    // The general way: Qt's own text layout, its glyphs taken from the runs.
    QString t = s;
    // Each character is replaced by exactly one other, so positions in the layout still match the
    // text. The line separator is what makes QTextLayout break a line where the text has a
    // newline.
    for (QChar &c : t) {
        if (c == QLatin1Char('\r') || (single && c == QLatin1Char('\n')) || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    QTextLayout layout(t, fc->font, &m_dev);
    QTextOption opt;
    opt.setAlignment(Qt::AlignLeft);
    opt.setTextDirection(Qt::LeftToRight);
    if (single)
        opt.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opt);
    layout.setCacheEnabled(true);
    // A single line gets a width so large that it does not wrap.
    const double lineWidth = single ? double(0x01000000) : std::max(0.0, r.width());
    const double leading = fc->fm.leading();
    // Lines stack at their whole-pixel heights; the block is centred by its
    // exact one, as the painter does.
    double height = -leading, top = -leading, width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(lineWidth);
        height += leading;
        top += leading;
        l.setPosition(QPointF(0, top));
        top += l.height();
        height += l.ascent() + l.descent();
        width = std::max(width, l.naturalTextWidth());
        // Lines beyond the box are not laid out; the line that crosses its lower edge is still
        // drawn, and the clip cuts it.
        if (height >= r.height())
            break;
    }
    layout.endLayout();
    // Only single lines are centred vertically; wrapped text starts at the top of the box.
    double yoff = 0, boundsX = 0;
    if (single)
        yoff = (r.height() - height) / 2;
    if (align == Qt::AlignRight)
        boundsX = r.width() - width;
    else if (align == Qt::AlignHCenter)
        boundsX = (r.width() - width) / 2;
    const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, width, height));
    if (clip) {
        clipTo(r);
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double advance = line.horizontalAdvance();
        double xoff = 0;
        if (align == Qt::AlignRight)
            xoff = r.width() - advance;
        else if (align == Qt::AlignHCenter)
            xoff = (r.width() - advance) / 2;
        const QString lineText = t.mid(line.textStart(), line.textLength());
        // Qt starts a new run where the font changes, for instance to a fallback for a character
        // the chosen font lacks, so each run looks up its own embedded font.
        for (const QGlyphRun &run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const int fi = pdfFont(raw);
            PdfFont &f = m_fonts[size_t(fi)];
            const QList<quint32> ids = run.glyphIndexes();
            const QList<QPointF> pos = run.positions();
            if (ids.isEmpty())
                continue;
            m_glyphs.assign(ids.begin(), ids.end());
            m_xs.clear();
            for (const QPointF &p : pos)
                m_xs.push_back(p.x());
            // What each glyph reads as: its character, or the two or three
            // characters a ligature stands for.
            for (quint32 g : ids) {
                // A glyph already named needs no search, which keeps the costly lookup below to
                // about once per glyph and font.
                if (g < f.named.size() && f.named[g]) {
                    f.use(g, {});
                    continue;
                }
                QString reads;
                // Single characters are tried along the whole line first, then pairs, then
                // triples, so a ligature of "f" and "i" is found as "fi" only after no single
                // character fits. A glyph that nothing matches is embedded without a reading.
                for (int n = 1; n <= 3 && reads.isEmpty(); ++n)
                    for (qsizetype k = 0; k + n <= lineText.size() && reads.isEmpty(); ++k) {
                        const QString part = lineText.mid(k, n);
                        if (raw.glyphIndexesForString(part) == QList<quint32>{g}) {
                            reads = part;
                        } else if (n > 1) {
                            // The plain character lookup does not form ligatures, so a longer
                            // piece is also shaped by itself to see whether it yields this one
                            // glyph.
                            QTextLayout one(part, fc->font, &m_dev);
                            one.beginLayout();
                            one.createLine();
                            one.endLayout();
                            const QList<QGlyphRun> rr = one.glyphRuns();
                            if (rr.size() == 1 && rr[0].glyphIndexes() == QList<quint32>{g})
                                reads = part;
                        }
                    }
                f.use(g, reads);
            }
            // The run's start moves from the positions into the x argument, so the first position
            // is zero and the sum stays the same.
            const double x0 = m_xs.front();
            for (double &x : m_xs)
                x -= x0;
            glyphs(nullptr, raw, raw.pixelSize(), r.x() + xoff + x0, r.y() + yoff + pos.front().y(), m_glyphs, m_xs);
        }
        if (d.underline)
            underline(*fc, r.x() + xoff, r.y() + yoff + line.y() + line.ascent(), line.naturalTextWidth());
    }
    if (clip) {
        endText();
        m_page += "Q\n";
        m_curFont = -1;
    }
}

void Writer::page(int p)
{
    const QRectF paper = m_doc.pageLayout.fullRectPoints();
    m_page.clear();
    m_inText = false;
    m_curFont = -1;
    // Maps device pixels to points (72 / 300 = 0.24) and puts the origin at the top left with y
    // downwards. On paper 842 points high, y = 100 lands at 842 - 24 = 818.
    m_page += "0.24 0 0 -0.24 0 ";
    num(m_page, paper.height());
    m_page += " cm\n";
    // Device pixels per millimetre, about 11.81.
    const double sx = kDpi / 25.4;
    const double sy = kDpi / 25.4;
    m_doc.forEachDrawnItem(p, sx, sy, [&](const PlacedBand &pb, const PlacedItem &pi, const QRectF &r) {
        const Template &t = *pb.owner;
        const ItemDef &d = *pi.def;
        if (d.kind == ItemDef::Kind::Line) {
            endText();
            const double y = ruleY(r.top(), r.height());
            // A rule is a quarter of a millimetre thick, about 2.95 pixels, and not thinner than
            // one pixel.
            num(m_page, std::max(1.0, 0.25 * sy));
            m_page += " w 2 J 2 j ";
            num(m_page, r.left());
            m_page += ' ';
            num(m_page, y);
            m_page += " m ";
            num(m_page, r.right());
            m_page += ' ';
            num(m_page, y);
            m_page += " l S\n";
            return;
        }
        if (pi.text.isEmpty())
            return;
        // Items without a font or size of their own take those of the template that owns the band,
        // which need not be the same for each band.
        Face &f = face(d.font.isEmpty() ? t.fontFamily : d.font, d.size > 0 ? d.size : t.fontSize, d.bold, d.italic,
                       d.underline);
        text(r, d, pi.text, f);
    });
    endText();
}

void Writer::writeFont(PdfFont &f)
{
    // Outlines of the glyphs used, and of the parts composite glyphs are made of.
    const QByteArray head = f.raw.fontTable("head");
    const QByteArray loca = f.raw.fontTable("loca");
    const QByteArray glyf = f.raw.fontTable("glyf");
    // The field at 50 tells whether "loca" holds 32-bit offsets or 16-bit ones stored halved,
    // where 100 means byte 200.
    const bool longLoca = be16(head, 50) != 0;
    const int count = int(f.used.size());
    // An entry beyond the table answers with the end of "glyf", so such a glyph counts as empty.
    auto offset = [&](int g) -> quint32 {
        if (longLoca)
            return 4 * g + 4 <= loca.size() ? be32(loca, 4 * g) : quint32(glyf.size());
        return 2 * g + 2 <= loca.size() ? quint32(be16(loca, 2 * g)) * 2 : quint32(glyf.size());
    };
    std::vector<int> todo;
    for (int g = 0; g < count; ++g)
        if (f.used[size_t(g)])
            todo.push_back(g);
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        const quint32 a = offset(g), b = std::min<quint32>(offset(g + 1), quint32(glyf.size()));
        // A glyph starts with a ten-byte header whose first number is the contour count; only a
        // negative count marks a composite, which has parts to follow.
        if (b < a + 10 || qint16(be16(glyf, int(a))) >= 0)
            continue;
        int at = int(a) + 10;
        for (;;) {
            if (at + 4 > int(b))
                break;
            const quint16 flags = be16(glyf, at);
            const quint16 part = be16(glyf, at + 2);
            // Marking a part before queueing it means each glyph is queued once, so shared or
            // circular parts cannot keep the loop going.
            if (part < count && !f.used[part]) {
                f.used[part] = 1;
                todo.push_back(part);
            }
            // Skips flags and glyph index (4 bytes), the two offsets (4 bytes if bit 0 is set,
            // else 2) and then a scale of 2, 4 or 8 bytes. Bit 0x20 says another part follows.
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20))
                break;
        }
    }
    QByteArray newGlyf, newLoca;
    // Every glyph keeps its index, since page text and composites refer to it; an unused one has
    // equal start and end offsets. With glyphs 0 and 3 of four used, at 20 and 30 bytes, the
    // offsets are 0, 20, 20, 20 and 52, the 30 padded to 32.
    for (int g = 0; g < count; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        if (f.used[size_t(g)]) {
            const quint32 a = offset(g), b = std::min<quint32>(offset(g + 1), quint32(glyf.size()));
            if (b > a)
                newGlyf.append(glyf.constData() + a, b - a);
            while (newGlyf.size() % 4)
                newGlyf += '\0';
        }
    }
    put32(newLoca, quint32(newGlyf.size()));
    QByteArray newHead = head;
    // The new "loca" always has 32-bit offsets, whatever the font had.
    set16(newHead, 50, 1);
    // The file checksum field must be zero while the sums are taken; it is filled in once the font
    // is assembled.
    newHead[8] = newHead[9] = newHead[10] = newHead[11] = 0;

    // The table directory must be sorted by tag, which the map's order provides.
    std::map<QByteArray, QByteArray> tables{{"head", newHead}, {"loca", newLoca}, {"glyf", newGlyf}};
    for (const char *tag : {"hhea", "hmtx", "maxp", "cvt ", "fpgm", "prep", "cmap", "OS/2", "post"}) {
        QByteArray data = f.raw.fontTable(tag);
        if (QByteArrayView(tag) == "post" && data.size() >= 32) {
            // Glyph names are not needed: version 3.
            data.truncate(32);
            set16(data, 0, 3);
            set16(data, 2, 0);
        }
        if (!data.isEmpty())
            tables.emplace(QByteArray(tag), data);
    }
    // Sums the data as big-endian 32-bit words, wrapping on overflow, with the last word filled up
    // with zeros.
    auto checksum = [](const QByteArray &d) {
        quint32 sum = 0;
        QByteArray p = d;
        while (p.size() % 4)
            p += '\0';
        for (int i = 0; i < p.size(); i += 4)
            sum += be32(p, i);
        return sum;
    };
    QByteArray ttf;
    const int n = int(tables.size());
    // The header wants the largest power of two not above the table count: 12 tables give 8 and 3,
    // hence 128, 3 and 64 in the fields below.
    int pow2 = 1, log2 = 0;
    while (pow2 * 2 <= n) {
        pow2 *= 2;
        ++log2;
    }
    put32(ttf, 0x00010000);
    put16(ttf, quint16(n));
    put16(ttf, quint16(pow2 * 16));
    put16(ttf, quint16(log2));
    put16(ttf, quint16(n * 16 - pow2 * 16));
    // Data starts after the 12-byte header and 16 bytes per table, at 204 for 12 tables. The
    // rounding to four here must match the padding written below, or the directory would point to
    // wrong places.
    quint32 at = quint32(12 + 16 * n);
    int headAt = 0;
    for (const auto &[tag, data] : tables) {
        ttf += tag;
        put32(ttf, checksum(data));
        put32(ttf, at);
        put32(ttf, quint32(data.size()));
        if (tag == "head")
            headAt = int(at);
        at += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto &[tag, data] : tables) {
        ttf += data;
        while (ttf.size() % 4)
            ttf += '\0';
    }
    // The TrueType rule: with this difference stored in "head", the words of the whole font sum to
    // the constant.
    const quint32 adjust = 0xB1B0AFBAu - checksum(ttf);
    ttf[headAt + 8] = char(adjust >> 24);
    ttf[headAt + 9] = char(adjust >> 16);
    ttf[headAt + 10] = char(adjust >> 8);
    ttf[headAt + 11] = char(adjust);

    const int fileObj = newObj(), descObj = newObj(), cidObj = newObj(), toUnicodeObj = newObj();
    // Length1 is the font's size before compression.
    streamObj(fileObj, "/Length1 " + QByteArray::number(ttf.size()), std::string_view(ttf.constData(), size_t(ttf.size())), true);

    // From design units to the thousandths of an em that PDF font metrics use.
    const double scale = 1000.0 / f.upem;
    const QByteArray hhea = f.raw.fontTable("hhea");
    QByteArray desc = "<< /Type /FontDescriptor /FontName /" + f.baseName + " /Flags 4 /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        num(desc, qint16(be16(head, 36 + 2 * i)) * scale);
        desc += i < 3 ? " " : "] /ItalicAngle ";
    }
    const QByteArray post = f.raw.fontTable("post");
    // The angle is 16.16 fixed point: 0xFFF40000 is -12 degrees.
    num(desc, post.size() >= 8 ? qint32(be32(post, 4)) / 65536.0 : 0.0);
    desc += " /Ascent ";
    num(desc, qint16(be16(hhea, 4)) * scale);
    desc += " /Descent ";
    num(desc, qint16(be16(hhea, 6)) * scale);
    desc += " /CapHeight ";
    num(desc, qint16(be16(hhea, 4)) * scale);
    desc += " /StemV 80 /FontFile2 " + QByteArray::number(fileObj) + " 0 R >>";
    beginObj(descObj);
    out(desc + "\nendobj\n");

    QByteArray widths = "[";
    // Lists the same widths glyphs() used to follow the pen; if the two differed, its corrections
    // would put glyphs in the wrong place.
    for (int g = 0; g < count; ++g) {
        if (!f.used[size_t(g)])
            continue;
        widths += QByteArray::number(g) + " [";
        num(widths, f.width(quint32(g)));
        widths += "] ";
    }
    widths += "]";
    beginObj(cidObj);
    // The identity map takes the codes in the page text as glyph indexes directly, which holds
    // because the subset did not renumber them.
    out("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + f.baseName
        + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
        + QByteArray::number(descObj) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>\nendobj\n");

    // This map lets a viewer search and copy text, as the page streams hold glyph indexes and not
    // characters.
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, QString>> entries(f.text.begin(), f.text.end());
    // A bfchar block may hold at most 100 entries, so 250 are written as 100, 100 and 50.
    for (size_t i = 0; i < entries.size(); i += 100) {
        const size_t end = std::min(entries.size(), i + 100);
        cmap += QByteArray::number(qulonglong(end - i)) + " beginbfchar\n";
        for (size_t k = i; k < end; ++k) {
            cmap += '<';
            hex4(cmap, entries[k].first);
            cmap += "> <";
            // A ligature lists all its characters, so "fi" becomes 00660069.
            for (QChar c : entries[k].second)
                hex4(cmap, c.unicode());
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    streamObj(toUnicodeObj, QByteArray(), std::string_view(cmap.constData(), size_t(cmap.size())), true);

    beginObj(f.fontObj);
    out("<< /Type /Font /Subtype /Type0 /BaseFont /" + f.baseName + " /Encoding /Identity-H /DescendantFonts ["
        + QByteArray::number(cidObj) + " 0 R] /ToUnicode " + QByteArray::number(toUnicodeObj) + " 0 R >>\nendobj\n");
}

// UTF-16 in hexadecimal behind a byte order mark, so titles in any script need no escaping: "A"
// gives <FEFF0041>.
QByteArray pdfString(const QString &s)
{
    QByteArray out = "<FEFF";
    for (QChar c : s)
        hex4(out, c.unicode());
    return out + '>';
}

bool Writer::write()
{
    try {
        // The four bytes above 0x7f mark the file as binary for programs that would otherwise
        // treat it as text.
        out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        // Reserved first because each page names its parent and the shared resources long before
        // those are written.
        const int catalog = newObj(), pages = newObj(), info = newObj(), resources = newObj();
        const QRectF paper = m_doc.pageLayout.fullRectPoints();
        QByteArray box = "[0 0 ";
        num(box, paper.width());
        box += ' ';
        num(box, paper.height());
        box += ']';
        std::vector<int> kids;
        // A document without pages still gives one blank page.
        for (int p = 0; p < std::max(1, m_doc.pageCount()); ++p) {
            if (p < m_doc.pageCount())
                page(p);
            else
                m_page.clear();
            const int content = newObj();
            streamObj(content, QByteArray(), m_page, true);
            const int pageObj = newObj();
            beginObj(pageObj);
            out("<< /Type /Page /Parent " + QByteArray::number(pages) + " 0 R /MediaBox " + box + " /Resources "
                + QByteArray::number(resources) + " 0 R /Contents " + QByteArray::number(content) + " 0 R >>\nendobj\n");
            kids.push_back(pageObj);
        }
        // Only now is each font's set of used glyphs complete.
        for (PdfFont &f : m_fonts)
            writeFont(f);
        beginObj(resources);
        QByteArray res = "<< /ProcSet [/PDF /Text] /Font <<";
        // The names count from 1, as glyphs() writes them in the page streams.
        for (size_t i = 0; i < m_fonts.size(); ++i)
            res += " /F" + QByteArray::number(qulonglong(i + 1)) + ' ' + QByteArray::number(m_fonts[i].fontObj) + " 0 R";
        out(res + " >> >>\nendobj\n");
        beginObj(pages);
        QByteArray list = "<< /Type /Pages /Count " + QByteArray::number(qulonglong(kids.size())) + " /Kids [";
        for (int k : kids)
            list += QByteArray::number(k) + " 0 R ";
        out(list + "] >>\nendobj\n");
        beginObj(info);
        out("<< /Title " + pdfString(m_doc.title) + " /Creator " + pdfString(QStringLiteral("ZEVA report engine"))
            + " /Producer " + pdfString(QStringLiteral("ZEVA report engine")) + " >>\nendobj\n");
        beginObj(catalog);
        out("<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>\nendobj\n");
        // Taken before the table is written, since startxref must point to its first byte.
        const qint64 xref = m_pos;
        QByteArray x = "xref\n0 " + QByteArray::number(qulonglong(m_offsets.size())) + "\n0000000000 65535 f \n";
        // Entries have a fixed length of 20 bytes, which the trailing space before the newline
        // completes; offset 15 becomes "0000000015 00000 n".
        for (size_t i = 1; i < m_offsets.size(); ++i)
            x += QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        x += "trailer\n<< /Size " + QByteArray::number(qulonglong(m_offsets.size())) + " /Root "
             + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n"
             + QByteArray::number(xref) + "\n%%EOF\n";
        out(x);
    } catch (const Unsupported &) {
        return false;
    }
    return true;
}

} // namespace

// Returns false when a font cannot be embedded; a compression failure leaves as an Error instead.
bool writePdfPages(const Document &doc, QIODevice &out)
{
    Writer w(doc, out);
    return w.write();
}

} // namespace report
