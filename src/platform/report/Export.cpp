/*
 * Turns a laid-out Document into CSV, plain text, rich text, PDF or an Excel workbook and writes
 * the result through srv::FileWriter. Plain and rich text share eachPageCell, which turns
 * millimetre positions into grid lines and columns page by page; they differ in how they lay the
 * cells out and treat long values. CSV and the tabular workbook share eachFlowRow, which gives one
 * row per flow band without regard to pages. The layout workbook walks the bands itself, and PDF
 * is drawn page by page. The text builders return their result in memory, so only the export
 * functions touch a file.
 */
#include "platform/report/Export.h"

#include "platform/report/Error.h"
#include "platform/report/PdfPages.h"
#include "platform/report/Render.h"
#include "server/CsvText.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>
#include <cmath>
#include <map>
#include <set>
#include <xlsxwriter.h>

namespace report {

ExportFormat exportFormatFromCode(int code)
{
    // A code outside the list throws here. The exportFile overload that takes a code converts it
    // first, so a wrong code stops the export before a writer is made.
    switch (code) {
    case 29:
        return ExportFormat::Xlsx;
    case 21:
        return ExportFormat::XlsxTabular;
    case 4:
        return ExportFormat::Rtf;
    case 8:
        return ExportFormat::Text;
    case 5:
        return ExportFormat::Csv;
    case 31:
        return ExportFormat::Pdf;
    default:
        throw Error(QStringLiteral("Unknown export format code %1").arg(code));
    }
}

void writeReportFile(const QString &path, const std::function<void(srv::FileWriter &)> &fill,
                     const srv::WriteOptions &options)
{
    // commit() is reached only when FILL returns normally; an exception from FILL skips it. A
    // FileError is turned into Error, while an Error thrown inside FILL, such as a refused
    // workbook, passes through unchanged.
    try {
        srv::FileWriter out(path, options);
        fill(out);
        out.commit();
    } catch (const srv::FileError &e) {
        throw Error(e.message());
    }
}

namespace {

// A text line with one bold flag per character. Both lists must stay the same length, since they
// are written by the same index.
struct Line {
    QString text;
    QList<bool> bold;
};

// The band's left edge is measured from the paper edge, so the margin is taken off before dividing
// by the column width: left 30 mm, margin 10 mm and columns of 2 mm give column 10. Needs
// doc.definition to be set.
int columnOffset(const Document &doc, const PlacedBand &b)
{
    const double ml = doc.pageLayout.margins(QPageLayout::Millimeter).left();
    return int(std::lround((b.left - ml) / doc.definition->colWidth));
}

// One printed value of a page line, whole.
struct Cell {
    int x = 0; // grid column
    int w = 0; // grid columns, as the item is wide (may round to none)
    QString text;
    Align align = Align::Left;
    bool bold = false;
    bool rule = false; // a line item: dashes as wide as it is drawn
};

enum class Overflow { Cut, Join };

// Every value a page prints, in band and item order, at its grid line and
// column (a subreport inside its band, the page footer at the bottom): a
// field's text lines one grid line each, lines past the item's height cut
// or (Join) joined to its last line.
void eachPageCell(const Document &doc, int page, Overflow overflow, const std::function<void(int, const Cell &)> &put)
{
    // The definition is read before any band is looked at, so callers come here only for pages
    // below pageCount(), never for an empty document.
    const double mt = doc.pageLayout.margins(QPageLayout::Millimeter).top();
    const double lh = doc.definition->lineHeight;
    const auto [first, last] = doc.pageBands(page);
    for (int bi = first; bi < last; ++bi) {
        const PlacedBand &b = doc.bands[size_t(bi)];
        const int off = columnOffset(doc, b);
        const double bandLine = (b.top - mt) / lh;
        for (int k = 0; k < b.itemCount; ++k) {
            const PlacedItem &pi = doc.items[size_t(b.firstItem + k)];
            const ItemDef &d = *pi.def;
            if (pi.hidden)
                continue;
            const int x = off + int(std::lround(d.x));
            const int w = int(std::lround(d.w));
            const int y = int(std::floor(bandLine + d.y + 1e-6));
            if (d.kind == ItemDef::Kind::Line) {
                // A rule carries no text, only its width; pageLines and pageCells each make the
                // dashes, as they treat a width of zero differently.
                put(y, {x, w, QString(), Align::Left, false, true});
            } else if (d.kind == ItemDef::Kind::Field || d.kind == ItemDef::Kind::Text) {
                // At least one row, so an item lower than half a grid line still prints its first
                // text line.
                const int rows = std::max(1, int(std::lround(d.h)));
                const QStringList parts = pi.text.split(QLatin1Char('\n'));
                const int shown = int(std::min<qsizetype>(rows, parts.size()));
                for (int r = 0; r < shown; ++r) {
                    const bool joined = overflow == Overflow::Join && r == rows - 1 && parts.size() > rows;
                    put(y + r, {x, w, joined ? parts.mid(r).join(QLatin1Char(' ')) : parts.at(r), d.align, d.bold, false});
                }
            }
        }
    }
}

// Text lines of a page, one character per grid column and one line per grid
// line, placed where the page shows them; each line padded to its rightmost
// item, a value cut at its item's width.
std::vector<Line> pageLines(const Document &doc, int page)
{
    // Keyed by line number because items arrive in band order, not from top to bottom, and lines
    // may have gaps between them.
    std::map<int, Line> lines;
    eachPageCell(doc, page, Overflow::Cut, [&](int li, const Cell &c) {
        int start = c.x;
        const int w = c.w;
        // A line above the top margin has no row in the text, and an item that rounds to no
        // columns has no room for a character; both are dropped.
        if (li < 0 || w <= 0)
            return;
        Line &l = lines[li];
        const int end = start + w;
        // Text and flags grow together up to the item's right end before characters are set by
        // index. A line never shrinks, and where two items overlap the later one overwrites the
        // earlier.
        if (l.text.size() < end) {
            l.text = l.text.leftJustified(end, QLatin1Char(' '));
            while (l.bold.size() < end)
                l.bold.append(false);
        }
        const QString s = c.rule ? QString(w, QLatin1Char('-')) : c.text.left(w);
        // The text is already cut to w, so the shift is never negative. In a width of 10, a text
        // of 5 characters moves 5 columns when right aligned and 2 when centred, as the halving
        // drops the fraction.
        if (c.align == Align::Right)
            start += w - int(s.size());
        else if (c.align == Align::Center)
            start += (w - int(s.size())) / 2;
        for (int i = 0; i < s.size(); ++i) {
            QChar ch = s.at(i);
            // A tab or carriage return would break the rule of one character per column. Line
            // feeds are already gone, split off by eachPageCell.
            if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r'))
                ch = QLatin1Char(' ');
            l.text[start + i] = ch;
            l.bold[start + i] = c.bold;
        }
    });
    // Lines down to the last one that prints, blank where nothing prints.
    std::vector<Line> out;
    // The map's last key is the lowest printed line of the page. A page that prints nothing gives
    // -1, hence no lines.
    const int end = lines.empty() ? -1 : lines.rbegin()->first;
    for (int i = 0; i <= end; ++i) {
        auto it = lines.find(i);
        out.push_back(it == lines.end() ? Line() : it->second);
    }
    return out;
}

// The values of a page, line by line, at their grid columns, never cut:
// lines past an item's height join its last line.
std::map<int, std::vector<Cell>> pageCells(const Document &doc, int page)
{
    std::map<int, std::vector<Cell>> lines;
    eachPageCell(doc, page, Overflow::Join, [&](int y, Cell c) {
        // An item that rounds to no columns still gets one, so its value is kept here though
        // pageLines drops it. The width is set before the dashes of a rule are made from it.
        c.w = std::max(1, c.w);
        if (c.rule)
            c.text = QString(c.w, QLatin1Char('-'));
        lines[y].push_back(std::move(c));
    });
    // rtfText moves a cursor from left to right and needs the cells by rising column. The sort is
    // stable, so cells that start at the same column keep band and item order.
    for (auto &[y, cells] : lines)
        std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) { return a.x < b.x; });
    return lines;
}

// The flow bands (no page band, no repeated header) with their fields, in
// report order: the rows of the CSV text and of the tabular workbook.
void eachFlowRow(const Document &doc, const std::function<void(const PlacedBand &, const std::vector<const PlacedItem *> &)> &row)
{
    doc.fillAll();
    std::vector<const PlacedItem *> fields;
    for (const PlacedBand &b : doc.bands) {
        if (b.pageBand || b.repeated)
            continue;
        // The list is reused for the next band, so a ROW callback must not hold on to it. The
        // pointers in it lead into doc.items.
        fields.clear();
        for (int k = 0; k < b.itemCount; ++k) {
            const PlacedItem &pi = doc.items[size_t(b.firstItem + k)];
            if (pi.def->kind == ItemDef::Kind::Field)
                fields.push_back(&pi);
        }
        row(b, fields);
    }
}

QString rtfEscape(const QString &s)
{
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (u > 127)
            out += QStringLiteral("\\u%1?").arg(short(u));
        else
            out += c;
    }
    return out;
}

} // namespace

QByteArray csvText(const Document &doc)
{
    // Each field brings its own leading comma after the tag, so a band without fields still gives
    // a row with just its tag.
    QByteArray out;
    eachFlowRow(doc, [&](const PlacedBand &b, const std::vector<const PlacedItem *> &fields) {
        QString row = srv::csvField(b.tag);
        for (const PlacedItem *pi : fields)
            row += QLatin1Char(',') + srv::csvField(pi->text);
        out += row.toUtf8();
        out += '\n';
    });
    return out;
}

QStringList textLines(const Document &doc)
{
    // Pages follow one another without a separator, and their line counts differ, so the result
    // does not show where a page began.
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const Line &l : pageLines(doc, p))
            out << l.text;
    return out;
}

namespace {

// A twip is 1/1440 inch: 210 mm gives 11905.5 and so 11906.
int mmToTwips(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }

} // namespace

QByteArray rtfText(const Document &doc)
{
    // The paper of the laid-out report; each printed line a table row whose
    // cells sit at the values' grid columns, so a value longer than its
    // place wraps inside its cell instead of being cut.
    const QPageLayout &pl = doc.pageLayout;
    const QSizeF paper = pl.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n";
    out += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6%7\n")
               .arg(mmToTwips(paper.width()))
               .arg(mmToTwips(paper.height()))
               .arg(mmToTwips(m.left()))
               .arg(mmToTwips(m.right()))
               .arg(mmToTwips(m.top()))
               .arg(mmToTwips(m.bottom()))
               .arg(pl.orientation() == QPageLayout::Landscape ? QStringLiteral("\\landscape") : QString())
               .toLatin1();
    // \fs counts half points, so 16 is an 8 point font.
    out += "\\f0\\fs16\n";
    // An empty document (nothing laid out) has no pages and no grid.
    const double colMm = doc.definition ? doc.definition->colWidth : 0;
    const auto colTwips = [&](int col) { return mmToTwips(col * colMm); };
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            out += "\\page\n";
        const auto lines = pageCells(doc, p);
        int expected = 0;
        for (const auto &[y, cells] : lines) {
            for (; expected < y; ++expected)
                out += "\\pard\\par\n";
            expected = y + 1;
            QString row = QStringLiteral("\\trowd\\trgaph0\\trleft0");
            QString body;
            // The cursor is the right edge of the last cell. With cells at column 5, width 10, and
            // column 12, width 8, the first runs from 5 to 12 and the second from 12 to 20. Two
            // cells that both start at 5 cannot share the place, so the second begins where the
            // first ends. The "start + 1" keeps each cell at least one column wide, so the edges
            // always rise.
            int cursor = 0;
            for (size_t i = 0; i < cells.size(); ++i) {
                const Cell &c = cells[i];
                int start = std::max(c.x, cursor);
                int end = std::max(c.x + c.w, start + 1);
                // A value that overlaps the next one stops where that one starts.
                if (i + 1 < cells.size() && cells[i + 1].x > start)
                    end = std::min(end, std::max(cells[i + 1].x, start + 1));
                // \cellx states only a cell's right edge, so a gap before a value needs an empty
                // cell of its own. Each \cellx in ROW must be matched by one \cell in BODY.
                if (start > cursor) {
                    row += QStringLiteral("\\cellx%1").arg(colTwips(start));
                    body += QStringLiteral("\\pard\\intbl\\cell ");
                }
                row += QStringLiteral("\\cellx%1").arg(colTwips(end));
                const char *q = c.align == Align::Right ? "\\qr" : c.align == Align::Center ? "\\qc" : "\\ql";
                // All four values go through a single arg() call, which replaces in one pass.
                // Chained calls would also replace a "%1" that stands in the report's own text.
                body += QStringLiteral("\\pard\\intbl%1 %2%3%4\\cell ")
                            .arg(QLatin1String(q), c.bold ? QStringLiteral("\\b ") : QString(),
                                 rtfEscape(c.text), c.bold ? QStringLiteral("\\b0 ") : QString());
                cursor = end;
            }
            // rtfEscape has left only ASCII, so the Latin-1 conversion loses nothing.
            out += (row + QLatin1Char('\n') + body + QStringLiteral("\\row\n")).toLatin1();
        }
        // Resets the paragraph, so the page break or closing brace that follows stands outside the
        // table.
        out += "\\pard\n";
    }
    out += "}\n";
    return out;
}

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    writeReportFile(path, [&](srv::FileWriter &out) { out.write(bytes); });
}

// The pages painted through QPdfWriter (renderPage at 300 dpi) into OUT.
void paintPdf(const Document &doc, QIODevice &out, const QString &path)
{
    QPdfWriter w(&out);
    // Band positions already include the margins, so the page is painted from the paper's corner
    // with none. The minimum margins go to zero first, because Qt can refuse margins below them.
    QPageLayout pl = doc.pageLayout;
    pl.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    pl.setMargins(QMarginsF(0, 0, 0, 0));
    w.setPageLayout(pl);
    w.setResolution(300);
    w.setTitle(doc.title);
    w.setCreator(QStringLiteral("ZEVA report engine"));
    QPainter p;
    if (!p.begin(&w))
        throw Error(QStringLiteral("Cannot write the export file %1").arg(path));
    for (int i = 0; i < doc.pageCount(); ++i) {
        // Beginning the painter opens the first page, so only later pages need newPage().
        if (i > 0)
            w.newPage();
        renderPage(doc, i, p);
    }
    // Ends the PDF while OUT is still open, so that it is complete before the caller commits.
    p.end();
}

// The workbook, written by libxlsxwriter to FILE (it writes only to a
// name); the user knows it as PATH.
void writeWorkbook(const Document &doc, const QString &file, const QString &path, bool tabular)
{
    doc.fillAll();
    QString sheet = doc.templateName.isEmpty() ? QStringLiteral("Report") : doc.templateName;
    // Excel bars these characters in a sheet name and allows at most 31 characters. "A/R: aging"
    // becomes "AR aging"; a name made only of barred characters ends up empty and falls back to
    // "Report".
    for (const char *bad : {"[", "]", ":", "*", "?", "/", "\\"})
        sheet.remove(QLatin1String(bad));
    sheet = sheet.left(31);
    if (sheet.isEmpty())
        sheet = QStringLiteral("Report");
    lxw_workbook *wb = workbook_new(QFile::encodeName(file).constData());
    if (!wb)
        throw Error(QStringLiteral("Cannot write the export file %1").arg(path));
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.toUtf8().constData());
    // One format per mix of bold and number pattern, so cells share them instead of adding one
    // each. The key starts with "0" or "1" for bold, followed by the pattern. The workbook owns
    // the formats; a null format means the default look.
    QHash<QString, lxw_format *> formats;
    auto format = [&](bool bold, const QString &num) -> lxw_format * {
        if (!bold && num.isEmpty())
            return nullptr;
        const QString key = QString::number(bold) + num;
        auto it = formats.find(key);
        if (it != formats.end())
            return *it;
        lxw_format *f = workbook_add_format(wb);
        if (bold)
            format_set_bold(f);
        if (!num.isEmpty())
            format_set_num_format(f, num.toUtf8().constData());
        formats.insert(key, f);
        return f;
    };
    auto numFormat = [](const ItemDef &d) -> QString {
        // A date pattern is not a number format, so such an item gets none; other patterns go into
        // the workbook as they stand.
        if (d.format.isEmpty() || isDatePattern(d.format))
            return {};
        return d.format;
    };
    auto cell = [&](int row, int col, const PlacedItem &pi) {
        const ItemDef &d = *pi.def;
        // A numeric item that prints as empty is not written as a number, so a value the report
        // leaves blank does not show up as 0.
        if (pi.numeric && !pi.text.isEmpty()) {
            worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), pi.number, format(d.bold, numFormat(d)));
        } else {
            worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), pi.text.toUtf8().constData(), format(d.bold, {}));
        }
    };
    int row = 0;
    if (tabular) {
        eachFlowRow(doc, [&](const PlacedBand &b, const std::vector<const PlacedItem *> &fields) {
            worksheet_write_string(ws, lxw_row_t(row), 0, b.tag.toUtf8().constData(), nullptr);
            int col = 1;
            for (const PlacedItem *pi : fields)
                cell(row, col++, *pi);
            ++row;
        });
    } else {
        // The first page header once, then the report's flow; page footers left out.
        auto wanted = [&](const PlacedBand &b) {
            if (b.repeated)
                return false;
            if (b.pageBand)
                return b.def->kind == BandKind::PageHeader && b.page == 0;
            return true;
        };
        // The first pass collects the distinct start columns, which become workbook columns in
        // rising order: starts 0, 12 and 30 become columns 0, 1 and 2. The second pass must use
        // the same filter and rounding, since colOf[] on a position not collected would silently
        // add it as column 0.
        std::set<int> xs;
        for (const PlacedBand &b : doc.bands) {
            if (!wanted(b))
                continue;
            const int off = columnOffset(doc, b);
            for (int k = 0; k < b.itemCount; ++k) {
                const ItemDef &d = *doc.items[size_t(b.firstItem + k)].def;
                if (d.kind == ItemDef::Kind::Field || d.kind == ItemDef::Kind::Text)
                    xs.insert(off + int(std::lround(d.x)));
            }
        }
        std::map<int, int> colOf;
        std::vector<int> xv(xs.begin(), xs.end());
        for (size_t i = 0; i < xv.size(); ++i) {
            colOf[xv[i]] = int(i);
            // The width follows the distance to the next start; the last column has no neighbour
            // and counts as 12. A gap of 12 with columns of 2 mm gives 24 / 1.9, about 12.6, and
            // no column gets narrower than 2.
            const int gap = i + 1 < xv.size() ? xv[i + 1] - xv[i] : 12;
            const double width = std::max(2.0, gap * doc.definition->colWidth / 1.9);
            worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), width, nullptr);
        }
        for (const PlacedBand &b : doc.bands) {
            if (!wanted(b))
                continue;
            const int off = columnOffset(doc, b);
            // Height in whole rows, rounded up: 2.5 gives 3, while 2.0000000001 from rounding
            // noise stays 2. A flat band still takes one row.
            const int height = std::max(1, int(std::ceil(b.def->height - 1e-9)));
            std::vector<std::vector<const PlacedItem *>> perLine(static_cast<size_t>(height));
            for (int k = 0; k < b.itemCount; ++k) {
                const PlacedItem &pi = doc.items[size_t(b.firstItem + k)];
                const ItemDef &d = *pi.def;
                if (d.kind != ItemDef::Kind::Field && d.kind != ItemDef::Kind::Text)
                    continue;
                // An item placed outside the band's height is held to its first or last row, which
                // keeps the index within perLine.
                const int y = std::clamp(int(std::floor(d.y + 1e-9)), 0, height - 1);
                perLine[size_t(y)].push_back(&pi);
            }
            for (const auto &items : perLine) {
                // The row advances even when nothing is written, so blank lines of a band stay
                // blank rows. Of two items on the same row and column, the later one stays.
                for (const PlacedItem *pi : items)
                    if (!pi->text.isEmpty())
                        cell(row, colOf[off + int(std::lround(pi->def->x))], *pi);
                ++row;
            }
        }
    }
    // libxlsxwriter writes the file only at this call, so a full disk or a bad path shows up here.
    // The call also frees the workbook and its formats, on failure too; nothing may use them
    // afterwards.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw Error(QStringLiteral("Cannot write the export file %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
}

} // namespace

void exportCsv(const Document &doc, const QString &path) { writeBytes(path, csvText(doc)); }

void exportText(const Document &doc, const QString &path)
{
    QByteArray out;
    QStringEncoder enc(QStringEncoder::Latin1);
    for (const QString &l : textLines(doc)) {
        QString s = l;
        // Each character outside Latin-1 is replaced by exactly one "?", so the columns of the
        // fixed-width line stay in place.
        for (QChar &c : s)
            if (c.unicode() > 255)
                c = QLatin1Char('?');
        out += enc.encode(s);
        out += "\r\n";
    }
    writeBytes(path, out);
}

void exportRtf(const Document &doc, const QString &path) { writeBytes(path, rtfText(doc)); }

void exportPdf(const Document &doc, const QString &path)
{
    writeReportFile(path, [&](srv::FileWriter &out) {
        // The direct way is tried first. When it returns false, the writer is restarted before
        // painting, as both ways write to the same device.
        if (!writePdfPages(doc, out.device())) {
            out.restart();
            paintPdf(doc, out.device(), path);
        }
    });
}

void exportPdfPainted(const Document &doc, const QString &path)
{
    writeReportFile(path, [&](srv::FileWriter &out) { paintPdf(doc, out.device(), path); });
}

void exportXlsx(const Document &doc, const QString &path, bool tabular)
{
    // The workbook is closed by the time writeWorkbook returns, so the commit that follows finds
    // the scratch file complete.
    writeReportFile(path, [&](srv::FileWriter &out) { writeWorkbook(doc, out.scratchName(), path, tabular); });
}



void exportFile(const Document &doc, const QString &path, ExportFormat format)
{
    // Every ExportFormat value has its case and there is no default, so a compiler that checks
    // switches over enums can point out a format added later.
    switch (format) {
    case ExportFormat::Pdf:
        return exportPdf(doc, path);
    case ExportFormat::Csv:
        return exportCsv(doc, path);
    case ExportFormat::Xlsx:
        return exportXlsx(doc, path, false);
    case ExportFormat::XlsxTabular:
        return exportXlsx(doc, path, true);
    case ExportFormat::Rtf:
        return exportRtf(doc, path);
    case ExportFormat::Text:
        return exportText(doc, path);
    }
}

} // namespace report
