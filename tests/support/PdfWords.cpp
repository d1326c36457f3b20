/*
 * Runs pdftotext and picks the word elements out of its output by pattern.
 */
#include "tests/support/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess p;
    // The last dash sends the result to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but PdfWord's first field, so the order here matters.
        out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()});
    }
    return out;
}

} // namespace testsupport
