#pragma once
// Writing a laid-out report to a disk file.
//
// CSV (the form golden files of report tests use): UTF-8, LF line ends, one
// row per printed band in report order, page headers/footers and repeated
// group headers left out. The first cell is the band's tag ("RH", "GH:<group>",
// "D", "GF:<group>", "RF", prefixed "<subreport>." inside a subreport), then
// the formatted text of each field of the band in template order (captions
// are left out). Cells are quoted only when they hold a comma, quote or line
// break.
//
// Plain text (format code 8): the pages as fixed-width lines, one character
// per grid column and one line per grid line, each line where the page shows
// it (blank lines where nothing prints, nothing after a page's last printed
// line), padded to its rightmost item; CR LF line ends, ISO-8859-1.
//
// Excel (codes 29 and 21): .xlsx workbooks. 29 keeps the layout (one row per
// band line, one column per distinct item position, numbers as numbers); 21
// is tabular (one row per band as in CSV).
//
// Rich text (code 4): the plain-text pages in a fixed-pitch font, bold kept,
// a page break between pages.

#include "platform/report/Document.h"
#include "server/FileWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace report {

enum class ExportFormat { Pdf, Csv, Xlsx, XlsxTabular, Rtf, Text };

// Every report file (an export of any format, a print to file) is written
// through srv::FileWriter (never onto the database or its files, never
// opened by its name): FILL writes into the writer, which is committed
// when it returns. A refusal or failure is thrown as Error, and the target
// is left as it was.
void writeReportFile(const QString &path, const std::function<void(srv::FileWriter &)> &fill,
                     const srv::WriteOptions &options = {.what = QStringLiteral("the export file")});

// The engine's format codes: 29 Excel, 21 Excel (tabular), 4 rich text,
// 8 plain text, 5 CSV, 31 PDF; throws Error for any other code.
ExportFormat exportFormatFromCode(int code);

QByteArray csvText(const Document &doc);
QStringList textLines(const Document &doc);
QByteArray rtfText(const Document &doc);

void exportPdf(const Document &doc, const QString &path);
// The pages painted through QPdfWriter (renderPage at 300 dpi): the way a
// report whose fonts cannot be embedded directly is written.
void exportPdfPainted(const Document &doc, const QString &path);
void exportCsv(const Document &doc, const QString &path);
void exportText(const Document &doc, const QString &path);
void exportRtf(const Document &doc, const QString &path);
void exportXlsx(const Document &doc, const QString &path, bool tabular = false);
void exportFile(const Document &doc, const QString &path, ExportFormat format);
inline void exportFile(const Document &doc, const QString &path, int formatCode)
{
    exportFile(doc, path, exportFormatFromCode(formatCode));
}

} // namespace report
