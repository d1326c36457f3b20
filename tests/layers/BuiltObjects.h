#pragma once
// The house rules read from what the build made, not from the spelling of
// the sources: the headers the compiler read for each object (its depfile,
// as `ninja -t deps` prints it) and the symbols each object uses and
// defines (`nm`). A header reached through the precompiled header, a macro
// or any other spelling is one the compiler read; a function declared by
// hand is one the object calls.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace built {

struct Finding {
    QString object; // the source it was compiled from ("src/app/ModAR.cpp")
    QString what;   // a header or a symbol
    QString why;
    QString toString() const;
};

// One object of the build: its source and the files the compiler read
// for it (those of the source tree by their path from the source root,
// the others as the build names them), in the depfile's order.
struct Object {
    QString file;   // the object, as the build names it
    QString source; // "src/app/ModAR.cpp"; empty for a generated source
    QStringList read;
};

// `ninja -t deps` output: every object. RESOLVE turns a path as the build
// names it into one from the source root (links followed), or "" when it
// lies outside the source tree.
QList<Object> parseDeps(const QString &text, const std::function<QString(const QString &)> &resolve);

// The product's own includes of a file (quoted or angled, a product
// header's path from the source root), for the floors' ways down.
using IncludesOf = std::function<QStringList(const QString &file)>;

// Headers of the product an object was compiled with that its room may not
// include, and that no include the floors allow brought in (the
// precompiled header, a macro, a forced include). PCH: the headers the
// object's precompiled header holds, named as the way in.
QList<Finding> headersAcrossFloors(const Object &object, const IncludesOf &includes, const QSet<QString> &pch);

// `nm -A -C` output: per object (as nm names it), its undefined symbols;
// and per symbol, the objects that define it (strong definitions only:
// inline functions are emitted weak into each of their users).
struct Symbols {
    QHash<QString, QStringList> used;
    QHash<QString, QStringList> definedIn;
    // Per object, what it defines weak (W, V): a template or inline
    // function instantiated in it, a facet's id among them. A mechanic's
    // function made there is one it uses (oneplaceCalls reads both).
    QHash<QString, QStringList> weakDefined;
    QStringList usedBy(const QString &object) const { return used.value(object) + weakDefined.value(object); }
};
void parseNm(const QString &text, Symbols &into);

// Symbols an object of the product uses that only a room its own does not
// stand on defines: a declaration by hand, a call carried in by a forced
// include. ROOMS: the plan's rooms; SOURCEOF: an object's source.
QList<Finding> callsAcrossFloors(const QString &object, const QString &source, const Symbols &symbols,
                                 const QHash<QString, QString> &sourceOf, const QStringList &rooms);

// The mechanics with one place each (money, dates, files): what an object
// of SOURCE calls among the functions only that place may call, less what
// the table lets it.
QList<Finding> oneplaceCalls(const QString &source, const QStringList &used);
// The kinds whose functions an object of SOURCE calls, the table aside.
QStringList kindsCalled(const QString &source, const QStringList &used);

// The allowed users, for the test that every row still has a user.
struct Allowed {
    QString kind;
    QString source;
    QString why;
};
const QList<Allowed> &allowedUsers();

} // namespace built
