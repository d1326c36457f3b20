#pragma once
// The floor plan of server/ and src/ (docs/architecture.md, "Floors"): the
// rooms (a folder, or a few files of one) and, for each, the rooms below it
// that its files may include. A file includes its own room and those only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace floors {

struct Breach {
    QString file;
    int line = 0;
    QString include; // as written between the quotes
    QString why;
    QString toString() const;
};

// The room of PATH (from the source root: "src/app/ModAR.cpp"), or an empty
// text when the plan has no room for it.
QString roomOf(const QString &path);

// The room an include names, as its file would lie ("app/ModAR.h" is
// src/app/ModAR.h, "server/..." stays); empty when it lies outside the
// product.
QString includedRoom(const QString &include);

// Every include of SOURCE (the text of FILE) that leaves its room for one
// that is not below it, climbs with "../", or reaches outside the product.
QList<Breach> check(const QString &file, const QString &source);

// A header's names reached without its include: every class declared
// without its body and every function declared at a namespace's level in
// SOURCES (path -> text) whose name only rooms the file may not include
// give (define the class, declare the function in a header). The floors
// hold whatever the spelling: an include, or the declaration it stands for.
QList<Breach> declarationsByHand(const QHash<QString, QString> &sources);

// The rooms of the plan, the areas' rooms named after FILES' folders.
QStringList rooms(const QStringList &files);
// What is wrong with the plan itself: a room it lets another include that
// does not exist, or a room that can reach itself again.
QStringList planFaults(const QStringList &rooms);
// Whether a file of room FROM may include one of room TO (its own, or one
// its row names).
bool mayIncludeRoom(const QString &from, const QString &to);
// Whether TO stands below FROM on some way down the plan (or is FROM).
bool reaches(const QString &from, const QString &to, const QStringList &rooms);
// How many floors stand below ROOM (the longest way down).
int floorOf(const QString &room, const QStringList &rooms);

} // namespace floors
