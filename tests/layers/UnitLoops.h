#pragma once
// Include loops inside the product: a .h and its .cpp are one unit (the
// file's path without its extension); a unit that reaches itself again
// through the quoted includes of its files stands in a loop. The floors
// between rooms are IncludeFloors' business; this finds the loops inside a
// room, where a folder's files would otherwise point up and down at once.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace loops {

// The unit of PATH ("src/app/ModAR.cpp" -> "src/app/ModAR").
QString unitOf(const QString &path);

// The files an include names, tried in order: beside the including file,
// then from the source root ("app/ModAR.h" is src/app/ModAR.h, "server/..."
// stays).
QStringList includeCandidates(const QString &file, const QString &include);

// Unit -> the units its files include, from FILES (path -> text). Includes
// of a file not among FILES (Qt, moc, the standard library) are left out.
QHash<QString, QStringList> unitArrows(const QHash<QString, QString> &files);

// Every loop among the units: each as its units, sorted; the loops sorted.
QList<QStringList> unitLoops(const QHash<QString, QStringList> &arrows);

} // namespace loops
