#include "BuiltObjects.h"

#include "IncludeFloors.h"

#include <QRegularExpression>

namespace built {

QString Finding::toString() const
{
    return QStringLiteral("%1: %2: %3").arg(object, what, why);
}

namespace {

bool productSource(const QString &path)
{
    return path.startsWith(QLatin1String("server/")) || path.startsWith(QLatin1String("src/"));
}

bool isSource(const QString &path)
{
    return path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".cc")) || path.endsWith(QLatin1String(".c"));
}

// A file of FROM's own room, or of a room it may include.
bool allowed(const QString &fromRoom, const QString &file)
{
    const QString to = floors::roomOf(file);
    return !to.isEmpty() && (to == fromRoom || floors::mayIncludeRoom(fromRoom, to));
}

} // namespace

QList<Object> parseDeps(const QString &text, const std::function<QString(const QString &)> &resolve)
{
    QList<Object> out;
    Object *current = nullptr;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char(' '))) {
            // "<object>: #deps N, deps mtime M (VALID)"
            const qsizetype colon = line.indexOf(QLatin1String(": #deps"));
            if (colon < 0) {
                current = nullptr;
                continue;
            }
            out.append(Object{line.left(colon), QString(), {}});
            current = &out.last();
            continue;
        }
        if (!current)
            continue;
        const QString raw = line.trimmed();
        const QString path = resolve(raw);
        current->read << (path.isEmpty() ? raw : path);
        if (current->source.isEmpty() && !path.isEmpty() && isSource(path))
            current->source = path;
    }
    return out;
}

QList<Finding> headersAcrossFloors(const Object &object, const IncludesOf &includes, const QSet<QString> &pch)
{
    QList<Finding> out;
    const QString room = floors::roomOf(object.source);
    if (room.isEmpty())
        return out;
    // What the source brings in by the includes the floors allow, each
    // step from the including file's room (a step up is the text test's to
    // name; here it brings in nothing).
    QSet<QString> reached{object.source};
    QStringList todo{object.source};
    // A precompiled header (cmake/pch/) is an include of every file compiled
    // with it: what it names is held to the file's own floor.
    for (const QString &h : object.read)
        if (h.startsWith(QLatin1String("cmake/pch/")))
            for (const QString &inc : includes(h))
                if (!reached.contains(inc) && allowed(room, inc)) {
                    reached.insert(inc);
                    todo << inc;
                }
    while (!todo.isEmpty()) {
        const QString file = todo.takeLast();
        const QString fileRoom = floors::roomOf(file);
        for (const QString &inc : includes(file))
            if (!reached.contains(inc) && allowed(fileRoom, inc)) {
                reached.insert(inc);
                todo << inc;
            }
    }
    for (const QString &h : object.read) {
        if (!productSource(h) || reached.contains(h) || allowed(room, h))
            continue;
        const QString way = pch.contains(h) ? QStringLiteral("the precompiled header")
                                            : QStringLiteral("no include the floors allow (a macro, a forced include)");
        out << Finding{object.source, h,
                       QStringLiteral("compiled in through %1: %2 may not include %3").arg(way, room, floors::roomOf(h))};
    }
    return out;
}

void parseNm(const QString &text, Symbols &into)
{
    // "<object>:<address> <type> <name>", the address blank for an undefined one.
    static const QRegularExpression line(QStringLiteral("^(.+?\\.o):\\s*([0-9a-fA-F]*)\\s+([A-Za-z])\\s+(.+)$"));
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        const QChar type = m.captured(3).at(0);
        // A weak reference (w, v: a declaration by hand marked weak) is a
        // use as much as an undefined one.
        if (QStringLiteral("Uwv").contains(type))
            into.used[m.captured(1)] << m.captured(4);
        else if (QStringLiteral("TDBR").contains(type))
            into.definedIn[m.captured(4)] << m.captured(1);
        else if (type == QLatin1Char('W') || type == QLatin1Char('V'))
            into.weakDefined[m.captured(1)] << m.captured(4);
    }
}

namespace {

// Where a room's calls may go that its includes may not: the engine's face
// and the session it opens.
struct CallAcross {
    QString from;  // a room
    QString symbol;
    QString why;
};
const QList<CallAcross> &callsAllowedAcross()
{
    static const QList<CallAcross> rows = {
        {QStringLiteral("server/core"), QStringLiteral("srv::registerAll()"),
         QStringLiteral("the engine asks for its procedures when a session opens; their list stands above it "
                        "(server/procs/ProcModules.h), declared by the engine and defined there")},
    };
    return rows;
}

} // namespace

QList<Finding> callsAcrossFloors(const QString &object, const QString &source, const Symbols &symbols,
                                 const QHash<QString, QString> &sourceOf, const QStringList &rooms)
{
    QList<Finding> out;
    const QString room = floors::roomOf(source);
    if (room.isEmpty())
        return out;
    for (const QString &symbol : symbols.used.value(object)) {
        const QStringList definers = symbols.definedIn.value(symbol);
        QStringList definerRooms;
        bool reachable = definers.isEmpty();
        for (const QString &d : definers) {
            const QString r = floors::roomOf(sourceOf.value(d));
            if (r.isEmpty()) {
                reachable = true; // generated code, a test's or a tool's
                break;
            }
            definerRooms << r;
            reachable |= r == room || floors::reaches(room, r, rooms);
        }
        if (reachable)
            continue;
        bool excused = false;
        for (const CallAcross &c : callsAllowedAcross())
            excused |= c.from == room && c.symbol == symbol;
        if (excused)
            continue;
        definerRooms.removeDuplicates();
        out << Finding{source, symbol,
                       QStringLiteral("defined in %1, which %2 does not stand on").arg(definerRooms.join(QStringLiteral(", ")), room)};
    }
    return out;
}

namespace {

// A mechanic with one place: the functions only it calls, and the folders
// the rule covers.
struct OnePlace {
    QString kind;
    QStringList exact;    // C functions and objects, by name
    QStringList prefixes; // C++ functions, by their demangled start
    QStringList under;
    QStringList notUnder = {};
    QStringList anywhere = {}; // named anywhere in the symbol (a facet handed to use_facet, a template's name)
    // Calls that are the breach only together: every group has one of its
    // prefixes among the object's symbols (a date put together from numbers
    // read out of a text).
    QList<QStringList> together = {};
};

// The symbol as the rules spell it: the library's inline ABI namespaces
// (std::__cxx11::time_get, std::__1::) taken out.
QString plain(QString symbol)
{
    symbol.replace(QLatin1String("__cxx11::"), QString());
    symbol.replace(QLatin1String("std::__1::"), QLatin1String("std::"));
    return symbol;
}

// The product's subsystems and windows: src/ less the platform beneath them.
const QStringList &subsystems()
{
    static const QStringList below{QStringLiteral("src/platform/")};
    return below;
}

const QList<OnePlace> &onePlaces()
{
    const QStringList product{QStringLiteral("server/"), QStringLiteral("src/"), QStringLiteral("tools/")};
    static const QList<OnePlace> rows = {
        // Money is exact: no figure passes through a floating type.
        {QStringLiteral("money"),
         {QStringLiteral("strtod"), QStringLiteral("strtof"), QStringLiteral("strtold"), QStringLiteral("atof"),
          QStringLiteral("__strtod_internal")},
         {QStringLiteral("QVariant::toDouble("), QStringLiteral("QVariant::toReal("), QStringLiteral("QVariant::toFloat("),
          QStringLiteral("QString::toDouble("), QStringLiteral("QString::toFloat("), QStringLiteral("QStringView::toDouble("),
          QStringLiteral("QStringView::toFloat("), QStringLiteral("QByteArray::toDouble("),
          QStringLiteral("QByteArray::toFloat("), QStringLiteral("QByteArrayView::toDouble("),
          QStringLiteral("QByteArrayView::toFloat("), QStringLiteral("QLocale::toDouble("),
          QStringLiteral("QLocale::toFloat("), QStringLiteral("QJsonValue::toDouble("),
          QStringLiteral("QCborValue::toDouble("), QStringLiteral("Decimal::toDouble(")},
         product},
        // A procedure's figures and a window's are money: nothing there
        // rounds a double, nor reads one from a text. floor, ceil and trunc
        // stay calls at the build's target (no SSE4.1), which the compiled
        // plants of test_built_objects hold.
        {QStringLiteral("money"),
         {QStringLiteral("llround"), QStringLiteral("lround"), QStringLiteral("round"), QStringLiteral("llrint"),
          QStringLiteral("lrint"), QStringLiteral("rint"), QStringLiteral("nearbyint"), QStringLiteral("roundl"),
          QStringLiteral("llroundl"), QStringLiteral("lroundl"), QStringLiteral("roundf"), QStringLiteral("lroundf"),
          QStringLiteral("llroundf"), QStringLiteral("floor"), QStringLiteral("floorf"), QStringLiteral("floorl"),
          QStringLiteral("ceil"), QStringLiteral("ceilf"), QStringLiteral("ceill"), QStringLiteral("trunc"),
          QStringLiteral("truncf"), QStringLiteral("truncl"), QStringLiteral("rintf"), QStringLiteral("nearbyintf")},
         {QStringLiteral("std::from_chars(char const*, char const*, double&"),
          QStringLiteral("std::from_chars(char const*, char const*, float&"),
          QStringLiteral("std::from_chars(char const*, char const*, long double&")},
         {QStringLiteral("server/procs/"), QStringLiteral("src/")},
         subsystems(),
         // A stream's >> of a floating number (a template: its name comes
         // after its return type).
         {QStringLiteral("::_M_extract<double>("), QStringLiteral("::_M_extract<float>("),
          QStringLiteral("::_M_extract<long double>(")}},
        // A date is read by the date readers.
        {QStringLiteral("dates"),
         {QStringLiteral("strptime"), QStringLiteral("getdate"), QStringLiteral("getdate_r"), QStringLiteral("sscanf"),
          QStringLiteral("__isoc99_sscanf"), QStringLiteral("__isoc23_sscanf")},
         {QStringLiteral("QDate::fromString("), QStringLiteral("QDateTime::fromString("),
          QStringLiteral("QTime::fromString("), QStringLiteral("QLocale::toDate("), QStringLiteral("QLocale::toDateTime("),
          QStringLiteral("QLocale::toTime("), QStringLiteral("QDate::setDate(")},
         product,
         {},
         {QStringLiteral("std::time_get<")}},
        // A date put together from the numbers of a text read by hand.
        {QStringLiteral("dates"),
         {},
         {},
         product,
         {},
         {},
         {{QStringLiteral("QDate::QDate(int, int, int"), QStringLiteral("QDateTime::QDateTime(QDate,")},
          {QStringLiteral("QRegularExpressionMatch::captured")}}},
        // A file is written by the one writer; read through its read helpers.
        {QStringLiteral("files"),
         {QStringLiteral("fopen"), QStringLiteral("fopen64"), QStringLiteral("freopen"), QStringLiteral("freopen64"),
          QStringLiteral("fdopen"), QStringLiteral("open"), QStringLiteral("open64"), QStringLiteral("openat"),
          QStringLiteral("openat64"), QStringLiteral("creat"), QStringLiteral("creat64"), QStringLiteral("stdout"),
          QStringLiteral("printf"), QStringLiteral("puts"), QStringLiteral("putchar"), QStringLiteral("vprintf")},
         // A QFile made on a path is opened wherever it goes, a generic
         // QIODevice& among them (the virtual open leaves no symbol).
         {QStringLiteral("QSaveFile::"), QStringLiteral("QFile::open("), QStringLiteral("QFileDevice::"),
          QStringLiteral("QFile::QFile("), QStringLiteral("QFile::setFileName("), QStringLiteral("QIODevice::open("),
          QStringLiteral("QTemporaryFile::"),
          QStringLiteral("std::basic_ofstream<"), QStringLiteral("std::basic_fstream<"),
          QStringLiteral("std::basic_filebuf<"), QStringLiteral("std::cout"), QStringLiteral("std::wcout")},
         product},
        // A procedure call with values is built by rule (the connection
        // takes a db::Command): only the searchers fill a call written with
        // "##", since elsewhere the builder's type would vouch for a call
        // joined by hand.
        {QStringLiteral("calls"),
         {},
         {QStringLiteral("ProcCall::withCriteria(")},
         product},
        // The live lines are read past the engine's watch only by those who
        // say so on purpose, each in the table with its reason.
        {QStringLiteral("line reads"),
         {},
         {QStringLiteral("srv::linewatch::Unwatched::Unwatched(")},
         product},
    };
    return rows;
}

} // namespace

const QList<Allowed> &allowedUsers()
{
    const QString money = QStringLiteral("money"), dates = QStringLiteral("dates"), files = QStringLiteral("files"),
                  calls = QStringLiteral("calls"), lines = QStringLiteral("line reads");
    static const QList<Allowed> rows = {
        // --- money: the exact types and the engine's value layer
        {money, QStringLiteral("server/core/Money.cpp"), QStringLiteral("the server's money type: a REAL value rounded once into ten-thousandths")},
        {money, QStringLiteral("src/platform/runtime/Currency.cpp"), QStringLiteral("the program's money type: CCur of a Double, rounded once")},
        {money, QStringLiteral("server/core/Sqlite.cpp"), QStringLiteral("the engine binds and reads a REAL column as SQLite holds it")},
        {money, QStringLiteral("server/core/Postgres.cpp"), QStringLiteral("the engine binds and reads a float column as PostgreSQL sends it")},
        {money, QStringLiteral("server/core/Translator.cpp"), QStringLiteral("T-SQL's float literals and CAST AS FLOAT")},
        {money, QStringLiteral("server/core/TsqlValues.cpp"), QStringLiteral("T-SQL's conversions of a float value")},
        {money, QStringLiteral("server/core/Rows.cpp"), QStringLiteral("a row cell keeps a REAL value as the engine read it")},
        {money, QStringLiteral("server/core/Functions.cpp"), QStringLiteral("SQL's scalar functions over float arguments (ROUND, ABS of a REAL)")},
        {money, QStringLiteral("server/procs/store/ProcArgs.cpp"), QStringLiteral("the argument readers: a float argument read once into exact money")},
        {money, QStringLiteral("server/procs/lookup/SearchText.cpp"), QStringLiteral("a typed number searched for as its text (not a figure)")},
        {money, QStringLiteral("src/platform/runtime/Numeric.cpp"), QStringLiteral("the old runtime's IsNumeric, Val and CDbl")},
        {money, QStringLiteral("src/platform/runtime/Format.cpp"), QStringLiteral("Format of a Double value")},
        {money, QStringLiteral("src/platform/runtime/TextFunctions.cpp"), QStringLiteral("the old runtime's text functions of a Double")},
        {money, QStringLiteral("src/platform/runtime/DateText.cpp"), QStringLiteral("a date's serial number (days as a Double)")},
        {money, QStringLiteral("src/platform/forms/Controls.cpp"), QStringLiteral("a numeric box's spin value")},
        {money, QStringLiteral("src/platform/report/Value.cpp"), QStringLiteral("a template's Double fields and formulas")},
        {money, QStringLiteral("src/platform/report/Template.cpp"), QStringLiteral("a template's measures (twips, points)")},
        {money, QStringLiteral("src/platform/report/viewer/ReportView.cpp"), QStringLiteral("the viewer's zoom")},
        {money, QStringLiteral("src/demo/DemoData.cpp"), QStringLiteral("the demo builder binds a Double as SQLite's REAL, as the engine does")},
        {money, QStringLiteral("tools/bigdata/bigdata.cpp"), QStringLiteral("the data generator's scale factor")},
        {money, QStringLiteral("tools/zevaadmin/Admin.cpp"), QStringLiteral("the copy of a database carries a float column as it is")},
        // numbers the old interface hands on as a Double: a member's count and a counter's next number
        {money, QStringLiteral("src/dataaccess/clsUpdateProcedures.cpp"), QStringLiteral("TakeNextNumber returns the counter as a Double, as the old interface did")},
        {money, QStringLiteral("src/dataaccess/ProcedureClass.cpp"), QStringLiteral("Count and a number member's Value return a Double, as the old interface did")},
        // --- dates: the readers
        {dates, QStringLiteral("src/platform/runtime/DateText.cpp"), QStringLiteral("the program's date reader")},
        {dates, QStringLiteral("server/procs/rules/ReportDays.cpp"), QStringLiteral("the server's date reader: a stored (ISO) day or instant, an argument's typed date, a birth date search key")},
        // --- files: the one writer, the database's own file, the read helpers, the tools' consoles
        {files, QStringLiteral("server/core/FileWriter.cpp"), QStringLiteral("the one file writer (a scratch folder beside the target, its file renamed)")},
        {files, QStringLiteral("server/core/Session.cpp"), QStringLiteral("the database file itself, made private before SQLite opens it")},
        {files, QStringLiteral("server/core/OwnDatabase.cpp"), QStringLiteral("the database file's mark read before SQLite opens it")},
        {files, QStringLiteral("server/core/WaitingWriters.cpp"), QStringLiteral("the empty lock file beside the database a waiting writer holds shared; opened read-only, never written")},
        {files, QStringLiteral("src/platform/report/Template.cpp"), QStringLiteral("a template read")},
        {files, QStringLiteral("src/program/main.cpp"), QStringLiteral("\"zeva --paths\" and the demo hospital's first passwords on the console")},
        {files, QStringLiteral("tools/rptexport/main.cpp"), QStringLiteral("the exporter's CSV on standard output; its argument file read")},
        {files, QStringLiteral("tools/zevaadmin/main.cpp"), QStringLiteral("the administrator's console; a script read")},
        {files, QStringLiteral("tools/demodata/mkdemo.cpp"), QStringLiteral("the demo builder's console")},
        {files, QStringLiteral("tools/bigdata/bigdata.cpp"), QStringLiteral("the data generator's console")},
        // --- calls: the builders
        {calls, QStringLiteral("src/lookup/frmSearchCompany.cpp"), QStringLiteral("the searchers: the window's own call written with \"##\", filled with the typed criteria")},
        // --- line reads: who reads the live lines past the watch on purpose
        {lines, QStringLiteral("src/platform/report/Engine.cpp"), QStringLiteral("a template's declared line table read as both halves")},
        {lines, QStringLiteral("tools/rptexport/main.cpp"), QStringLiteral("a golden run's fixture step")},
        {lines, QStringLiteral("tools/zevaadmin/Admin.cpp"), QStringLiteral("the administrator's own SQL and the whole copy of a database")},
    };
    return rows;
}

namespace {

QList<Finding> callsOf(const QString &source, const QStringList &used, bool withTable)
{
    QList<Finding> out;
    for (const OnePlace &p : onePlaces()) {
        bool covered = false;
        for (const QString &u : p.under)
            covered |= source.startsWith(u);
        for (const QString &u : p.notUnder)
            covered &= !source.startsWith(u);
        if (!covered)
            continue;
        bool excused = false;
        for (const Allowed &a : allowedUsers())
            excused |= withTable && a.kind == p.kind && a.source == source;
        if (excused)
            continue;
        const QString why = QStringLiteral("%1 has one place; this object is not among its users (BuiltObjects.cpp)").arg(p.kind);
        QStringList groupsMet, met; // each group's first prefix; the symbols that met them
        for (const QString &raw : used) {
            const QString symbol = plain(raw);
            bool hit = p.exact.contains(symbol);
            for (const QString &prefix : p.prefixes)
                hit |= symbol.startsWith(prefix);
            for (const QString &name : p.anywhere)
                hit |= symbol.contains(name);
            if (hit)
                out << Finding{source, raw, why};
            for (const QStringList &group : p.together)
                for (const QString &prefix : group)
                    if (symbol.startsWith(prefix) && !groupsMet.contains(group.first())) {
                        groupsMet << group.first();
                        met << raw;
                    }
        }
        if (!p.together.isEmpty() && groupsMet.size() == p.together.size())
            out << Finding{source, met.join(QStringLiteral(" with ")), why};
    }
    return out;
}

} // namespace

QList<Finding> oneplaceCalls(const QString &source, const QStringList &used)
{
    return callsOf(source, used, true);
}

QStringList kindsCalled(const QString &source, const QStringList &used)
{
    QStringList kinds;
    for (const Finding &f : callsOf(source, used, false))
        kinds << f.why.section(QStringLiteral(" has one place"), 0, 0);
    kinds.removeDuplicates();
    return kinds;
}

} // namespace built
