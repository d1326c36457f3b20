#pragma once
// Printing a laid-out report: what the report runner's direct print and
// both viewers' print buttons share. Below the runner and the viewers, so
// neither includes the other to print.

#include "platform/report/Document.h"

// Prints a laid-out report on the program's printer (forms::printer())
// without a dialog; throws report::Error when the printer cannot print.
void PrintReportDocument(const report::Document &doc);
// The system's print dialog (a printer or a PDF file), then the print;
// false when the user cancelled it.
bool PrintReportWithDialog(const report::Document &doc);
