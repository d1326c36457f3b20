#pragma once
// Printing a laid-out report without any dialog: the printer's own defaults
// for copies and range, the report's paper and orientation.

#include "platform/report/Document.h"

#include <QString>

class QPrinter;

class QPageLayout;
class QPageSize;

namespace report {

// The system's default paper: the default printer's, else the paper of
// the user's locale (LC_PAPER), else Letter in the Americas and the
// Philippines and A4 elsewhere.
QPageSize systemPageSize();
// A report's layout on the system's paper: its orientation and margins kept.
QPageLayout onSystemPaper(const QPageLayout &designed);

// The name a printed copy is proposed under: the report and its visit
// ("SOADetailed_300001"), only letters, digits, '-' and '_'.
QString printName(const Document &doc);

// Prints every page on PRINTER (already set up: a device or a file).
// A file is written through srv::FileWriter (the printer itself never
// opens the chosen name), readable by its owner only: it holds patient data.
// Throws Error when the printer or the file cannot be opened.
void printDocument(const Document &doc, QPrinter &printer);
// Prints on the named printer, or the system's default when empty; false
// when no such printer is available.
bool printDirect(const Document &doc, const QString &printerName = QString());

} // namespace report
