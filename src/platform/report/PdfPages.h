#pragma once
// Writes a laid-out report as PDF without going through QPainter: every
// text is one string operation in the page's content (an embedded TrueType
// subset, text that can be selected and searched), placed, set smaller and
// cut exactly as renderPage() draws it on a 300 dpi device. A large report
// writes several times faster than through QPdfWriter, which emits each
// glyph on its own.

#include "platform/report/Document.h"

class QIODevice;

namespace report {

// Writes the file into OUT; false when a font of the report cannot be
// embedded this way (no TrueType outlines, a synthesised bold or italic):
// the caller then drops what was written and paints the pages through
// QPdfWriter.
bool writePdfPages(const Document &doc, QIODevice &out);

} // namespace report
