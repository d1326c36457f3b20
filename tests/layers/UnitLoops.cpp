/*
 * Turns source texts into a graph of units and finds the cycles in it. unitArrows resolves quoted
 * includes against the given files and folds a header and its source into one node; unitLoops
 * searches the resulting map. Nothing is read from disk, so the keys must be clean paths from the
 * source root for the lookups to match.
 */
#include "UnitLoops.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace loops {

QString unitOf(const QString &path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // A dot in a folder's name is no extension: "a.b/c" stays whole.
    return dot > slash ? path.left(dot) : path;
}

QStringList includeCandidates(const QString &file, const QString &include)
{
    const int slash = int(file.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : file.left(slash + 1);
    const QString fromRoot =
        include.startsWith(QLatin1String("server/")) ? include : QStringLiteral("src/") + include;
    // Cleaning folds "..", so "../fees/F.h" in src/app/ becomes src/fees/F.h and can match a key.
    return {QDir::cleanPath(folder + include), QDir::cleanPath(fromRoot)};
}

QHash<QString, QStringList> unitArrows(const QHash<QString, QString> &files)
{
    static const QRegularExpression includeLine(QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*\"([^\"]*)\""),
                                                QRegularExpression::MultilineOption);
    QHash<QString, QSet<QString>> sets;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString from = unitOf(it.key());
        // Creates the entry even when nothing is included, so every unit becomes a key.
        QSet<QString> &to = sets[from];
        auto m = includeLine.globalMatch(it.value());
        while (m.hasNext()) {
            const QString inc = m.next().captured(1);
            for (const QString &c : includeCandidates(it.key(), inc)) {
                if (!files.contains(c))
                    continue;
                if (unitOf(c) != from)
                    to.insert(unitOf(c));
                // The first candidate present wins, even when it is the unit itself and adds no
                // arrow.
                break;
            }
        }
    }
    QHash<QString, QStringList> out;
    for (auto it = sets.cbegin(); it != sets.cend(); ++it) {
        QStringList to(it.value().cbegin(), it.value().cend());
        to.sort();
        out.insert(it.key(), to);
    }
    return out;
}

QList<QStringList> unitLoops(const QHash<QString, QStringList> &arrows)
{
    // Tarjan's strongly connected components: a component of more than one
    // unit is a loop.
    QHash<QString, int> index, low;
    QSet<QString> onStack;
    QStringList stack;
    QList<QStringList> found;
    int next = 0;
    std::function<void(const QString &)> visit = [&](const QString &v) {
        index.insert(v, next);
        low.insert(v, next);
        ++next;
        stack << v;
        onStack.insert(v);
        for (const QString &w : arrows.value(v)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low.value(v), low.value(w));
            } else if (onStack.contains(w)) {
                // Only units still on the stack count; a finished one belongs to a closed
                // component.
                low[v] = std::min(low.value(v), index.value(w));
            }
        }
        // With A -> B -> A, B (index 1) gets low 0 and returns here; A keeps 0 and pops both.
        if (low.value(v) != index.value(v))
            return;
        QStringList component;
        QString w;
        do {
            w = stack.takeLast();
            onStack.remove(w);
            component << w;
        } while (w != v);
        if (component.size() > 1) {
            component.sort();
            found << component;
        }
    };
    QStringList units = arrows.keys();
    // Hash order varies, so sorting fixes the order of visits.
    units.sort();
    for (const QString &u : units)
        if (!index.contains(u))
            visit(u);
    std::sort(found.begin(), found.end(),
              [](const QStringList &a, const QStringList &b) { return a.first() < b.first(); });
    return found;
}

} // namespace loops
