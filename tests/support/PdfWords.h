#pragma once
// The words of a PDF file with their boxes (points, from the page's top
// left), as pdftotext -bbox finds them: for checks of where text sits.

#include <QList>
#include <QString>

namespace testsupport {

struct PdfWord {
    QString text;
    double x0, y0, x1, y1;
};

// Every word of every page in reading order; empty when pdftotext fails.
QList<PdfWord> pdfWords(const QString &pdf);

} // namespace testsupport
