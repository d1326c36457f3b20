#include "IncludeFloors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace floors {

namespace {

// One room: where its files lie and the rooms below it that they may
// include. A place is a folder ("src/app/": its files and subfolders) or a
// file's name without its extension ("src/app/ReportRunner": the .h and the
// .cpp); "*" in a folder's place stands for each folder there, a room of its
// own (the procedure areas). In MAYINCLUDE a name ending in "*" is every
// room whose name starts so. This is the table of docs/architecture.md,
// "Floors": a change there is a change here.
struct Row {
    QString room;
    QStringList places;
    QStringList mayInclude;
};

const QList<Row> &plan()
{
    const QString platform = QStringLiteral("src/platform/*");
    const QString app = QStringLiteral("src/app*");
    static const QList<Row> rows = {
        // The server. Its face: the headers the platform reads (the
        // session, the procedure context, row sets and their cells, the CSV and GO-batch
        // texts, the one file writer, the lock wait's tick), each including only the face; their bodies are the
        // engine's (core/Session.cpp, core/Rows.cpp, ...).
        {QStringLiteral("server"),
         {QStringLiteral("server/Server"), QStringLiteral("server/ProcRegistry"), QStringLiteral("server/Rows"),
          QStringLiteral("server/Cell"), QStringLiteral("server/CsvText"), QStringLiteral("server/ScriptBatches"), QStringLiteral("server/FileWriter"),
          QStringLiteral("server/LockWaitTick")},
         {}},
        {QStringLiteral("server/core"), {QStringLiteral("server/core/")}, {QStringLiteral("server")}},
        // The procedures: the rules every area reads, the ledger store
        // every area shares, the areas, and the list of their modules.
        {QStringLiteral("server/procs/rules"),
         {QStringLiteral("server/procs/rules/")},
         {QStringLiteral("server"), QStringLiteral("server/core")}},
        // Where a line lives is the store's own: the line tables' names
        // are granted to the store and to no procedure area.
        {QStringLiteral("server/procs/store: line tables"), {QStringLiteral("server/procs/store/LineTables")}, {}},
        {QStringLiteral("server/procs/store"),
         {QStringLiteral("server/procs/store/")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("server/procs/rules"),
          QStringLiteral("server/procs/store: line tables")}},
        {QStringLiteral("server/procs/*"),
         {QStringLiteral("server/procs/*/")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("server/procs/rules"),
          QStringLiteral("server/procs/store")}},
        // The data-access and maintenance procedures reuse the look-up and
        // receivable areas.
        {QStringLiteral("server/procs/dataaccess"),
         {QStringLiteral("server/procs/dataaccess/")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("server/procs/rules"),
          QStringLiteral("server/procs/store"), QStringLiteral("server/procs/lookup")}},
        {QStringLiteral("server/procs/maintenance"),
         {QStringLiteral("server/procs/maintenance/")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("server/procs/rules"),
          QStringLiteral("server/procs/store"), QStringLiteral("server/procs/receivables")}},
        {QStringLiteral("server/procs"),
         {QStringLiteral("server/procs/ProcModules")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("server/procs/*")}},

        // The platform: the runtime and the connection on the server, the
        // window framework and the report engine on them, the outside
        // components on top (they reach the server through platform/db:
        // the connection, ServerRules.h).
        {QStringLiteral("src/platform/runtime"),
         {QStringLiteral("src/platform/runtime/")},
         {QStringLiteral("server"), QStringLiteral("server/core")}},
        // The command the connection takes and the call builder that makes
        // it (the builder is the command's friend): on the runtime, under
        // the connection.
        {QStringLiteral("src/platform/db: command"),
         {QStringLiteral("src/platform/db/Command"), QStringLiteral("src/platform/runtime/ProcCall")},
         {QStringLiteral("src/platform/runtime")}},
        {QStringLiteral("src/platform/db"),
         {QStringLiteral("src/platform/db/")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("server/procs/rules"),
          QStringLiteral("src/platform/db: command")}},
        {QStringLiteral("src/platform/forms"),
         {QStringLiteral("src/platform/forms/")},
         {QStringLiteral("server"), QStringLiteral("src/platform/runtime"), QStringLiteral("src/platform/db")}},
        {QStringLiteral("src/platform/report"),
         {QStringLiteral("src/platform/report/")},
         {QStringLiteral("server"), QStringLiteral("server/core"), QStringLiteral("src/platform/runtime"),
          QStringLiteral("src/platform/db")}},
        {QStringLiteral("src/platform/components"),
         {QStringLiteral("src/platform/components/")},
         {QStringLiteral("src/platform/runtime"), QStringLiteral("src/platform/db"),
          QStringLiteral("src/platform/db: command"), QStringLiteral("src/platform/forms")}},

        // The application's shared modules, the report viewers on them, the
        // report runner that opens the viewers on top.
        {QStringLiteral("src/app"), {QStringLiteral("src/app/")}, {platform}},
        {QStringLiteral("src/app: report viewers"),
         {QStringLiteral("src/app/ReportViewerBase"), QStringLiteral("src/app/frmReportViewer"),
          QStringLiteral("src/app/frmReportViewervbModal")},
         {platform, QStringLiteral("src/app")}},
        {QStringLiteral("src/app: report runner"),
         {QStringLiteral("src/app/ReportRunner"), QStringLiteral("src/app/ReportRead")},
         {platform, QStringLiteral("src/app"), QStringLiteral("src/app: report viewers")}},

        // The subsystems, each on the ones it opens or reads.
        {QStringLiteral("src/dataaccess"),
         {QStringLiteral("src/dataaccess/")},
         {QStringLiteral("src/platform/runtime"), QStringLiteral("src/platform/db"),
          QStringLiteral("src/platform/db: command"), QStringLiteral("src/app")}},
        {QStringLiteral("src/lookup"), {QStringLiteral("src/lookup/")}, {platform, app, QStringLiteral("src/dataaccess")}},
        {QStringLiteral("src/accounts"), {QStringLiteral("src/accounts/")}, {platform, app, QStringLiteral("src/lookup")}},
        {QStringLiteral("src/doctors"), {QStringLiteral("src/doctors/")}, {platform, app, QStringLiteral("src/lookup")}},
        {QStringLiteral("src/ledger"), {QStringLiteral("src/ledger/")}, {platform, app, QStringLiteral("src/lookup")}},
        {QStringLiteral("src/partition"), {QStringLiteral("src/partition/")}, {platform, app, QStringLiteral("src/lookup")}},
        {QStringLiteral("src/payments"), {QStringLiteral("src/payments/")}, {platform, app, QStringLiteral("src/lookup")}},
        {QStringLiteral("src/rentals"), {QStringLiteral("src/rentals/")}, {platform, app, QStringLiteral("src/lookup")}},
        {QStringLiteral("src/charges"),
         {QStringLiteral("src/charges/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/dataaccess")}},
        {QStringLiteral("src/collections"),
         {QStringLiteral("src/collections/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/ledger")}},
        {QStringLiteral("src/invoicing"),
         {QStringLiteral("src/invoicing/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/ledger")}},
        {QStringLiteral("src/fees"),
         {QStringLiteral("src/fees/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/ledger"), QStringLiteral("src/doctors"),
          QStringLiteral("src/dataaccess")}},
        {QStringLiteral("src/reports/common"),
         {QStringLiteral("src/reports/common/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/ledger")}},
        {QStringLiteral("src/reports/receivables"),
         {QStringLiteral("src/reports/receivables/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/ledger"), QStringLiteral("src/invoicing"),
          QStringLiteral("src/dataaccess"), QStringLiteral("src/reports/common")}},
        {QStringLiteral("src/reports/additional"),
         {QStringLiteral("src/reports/additional/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/ledger"), QStringLiteral("src/invoicing"),
          QStringLiteral("src/dataaccess"), QStringLiteral("src/reports/common")}},
        {QStringLiteral("src/employees"),
         {QStringLiteral("src/employees/")},
         {platform, app, QStringLiteral("src/lookup"), QStringLiteral("src/accounts"), QStringLiteral("src/charges"),
          QStringLiteral("src/reports/common")}},

        // The demo builder writes through the server alone; the top
        // includes every room of src/ and nothing outside it.
        {QStringLiteral("src/demo"), {QStringLiteral("src/demo/")}, {QStringLiteral("server*")}},
        {QStringLiteral("src/program"), {QStringLiteral("src/program/")}, {QStringLiteral("src/*")}},
    };
    return rows;
}

// Whether PATH lies at PLACE (a folder or a file's name without its
// extension); the length matched, or -1.
int matchPlace(const QString &place, const QString &path, QString *instantiated = nullptr)
{
    QString concrete = place;
    const int star = int(place.indexOf(QLatin1Char('*')));
    if (star >= 0) {
        if (!path.startsWith(place.left(star)))
            return -1;
        const int slash = int(path.indexOf(QLatin1Char('/'), star));
        if (slash < 0)
            return -1; // a file beside the folders, not in one
        concrete = place.left(star) + path.mid(star, slash - star) + place.mid(star + 1);
    }
    if (instantiated)
        *instantiated = concrete.endsWith(QLatin1Char('/')) ? concrete.chopped(1) : concrete;
    if (concrete.endsWith(QLatin1Char('/')))
        return path.startsWith(concrete) ? int(concrete.size()) : -1;
    if (!path.startsWith(concrete + QLatin1Char('.')))
        return -1;
    return path.indexOf(QLatin1Char('/'), concrete.size()) < 0 ? int(concrete.size()) : -1;
}

// The row that holds PATH and the room's name, or null.
const Row *rowOf(const QString &path, QString *room)
{
    const Row *best = nullptr;
    int bestLength = -1;
    bool bestWild = false;
    QString bestName;
    for (const Row &r : plan()) {
        for (const QString &place : r.places) {
            QString concrete;
            const int n = matchPlace(place, path, &concrete);
            if (n < 0)
                continue;
            const bool wild = place.contains(QLatin1Char('*'));
            // The longest place wins; a place named outright over a "*".
            if (n > bestLength || (n == bestLength && bestWild && !wild)) {
                best = &r;
                bestLength = n;
                bestWild = wild;
                bestName = wild ? concrete : r.room;
            }
        }
    }
    if (room)
        *room = bestName;
    return best;
}

// The row whose list applies to ROOM (a name of the plan or an area's).
const Row *rowOfRoom(const QString &room)
{
    for (const Row &r : plan())
        if (r.room == room)
            return &r;
    for (const Row &r : plan()) {
        const int star = int(r.room.indexOf(QLatin1Char('*')));
        if (star >= 0 && room.startsWith(r.room.left(star)) && !room.mid(star).contains(QLatin1Char('/'))
            && room.size() > star)
            return &r;
    }
    return nullptr;
}

bool entryMatches(const QString &entry, const QString &room)
{
    if (entry.endsWith(QLatin1Char('*')))
        return room.startsWith(entry.chopped(1));
    return entry == room;
}

bool mayInclude(const QString &from, const QString &to)
{
    if (from == to)
        return true;
    const Row *r = rowOfRoom(from);
    if (!r)
        return false;
    for (const QString &e : r->mayInclude)
        if (entryMatches(e, to))
            return true;
    return false;
}

} // namespace

QString Breach::toString() const
{
    return QStringLiteral("%1:%2: #include \"%3\": %4").arg(file).arg(line).arg(include, why);
}

QString roomOf(const QString &path)
{
    QString room;
    rowOf(path, &room);
    return room;
}

QString includedRoom(const QString &include)
{
    return roomOf(include.startsWith(QLatin1String("server/")) ? include : QStringLiteral("src/") + include);
}

QList<Breach> check(const QString &file, const QString &source)
{
    QList<Breach> out;
    static const QRegularExpression includeLine(QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*\"([^\"]*)\""));
    // The same header in angle brackets: a product's header is one whatever
    // its form (a system or Qt header names no room of the product).
    static const QRegularExpression angleLine(QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*<([^>]*)>"));
    const QString from = roomOf(file);
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        auto m = includeLine.match(lines.at(i));
        if (!m.hasMatch()) {
            m = angleLine.match(lines.at(i));
            if (!m.hasMatch() || !m.captured(1).contains(QLatin1Char('/'))
                || (includedRoom(m.captured(1)).isEmpty() && !m.captured(1).contains(QLatin1String("../"))))
                continue;
        }
        const QString inc = m.captured(1);
        if (inc.contains(QLatin1String("../"))) {
            out << Breach{file, i + 1, inc, QStringLiteral("climbs out of its folder; name the file from the source root")};
            continue;
        }
        if (!inc.contains(QLatin1Char('/')))
            continue; // a file of its own folder or one the build writes (moc)
        if (from.isEmpty()) {
            out << Breach{file, i + 1, inc, QStringLiteral("its folder stands on no floor")};
            continue;
        }
        const QString to = includedRoom(inc);
        if (to.isEmpty())
            out << Breach{file, i + 1, inc, QStringLiteral("lies outside the product (server/ and src/)")};
        else if (!mayInclude(from, to))
            out << Breach{file, i + 1, inc, QStringLiteral("%1 may not include %2").arg(from, to)};
    }
    return out;
}

QStringList rooms(const QStringList &files)
{
    QSet<QString> names;
    for (const Row &r : plan())
        if (!r.room.contains(QLatin1Char('*')))
            names.insert(r.room);
    for (const QString &f : files) {
        const QString r = roomOf(f);
        if (!r.isEmpty())
            names.insert(r);
    }
    QStringList out(names.cbegin(), names.cend());
    out.sort();
    return out;
}

namespace {

QStringList below(const QString &room, const QStringList &rooms)
{
    QStringList out;
    for (const QString &other : rooms)
        if (other != room && mayInclude(room, other))
            out << other;
    return out;
}

} // namespace

QStringList planFaults(const QStringList &rooms)
{
    QStringList faults;
    for (const Row &r : plan())
        for (const QString &e : r.mayInclude) {
            bool any = false;
            for (const QString &room : rooms)
                any |= room != r.room && entryMatches(e, room);
            if (!any)
                faults << QStringLiteral("%1 may include \"%2\", which names no room").arg(r.room, e);
        }
    // A room reached again on the way down from it stands above itself.
    QHash<QString, int> state; // 1 on the way, 2 done
    QStringList path;
    std::function<void(const QString &)> visit = [&](const QString &room) {
        state[room] = 1;
        path << room;
        for (const QString &next : below(room, rooms)) {
            if (state.value(next) == 1)
                faults << QStringLiteral("a circle of floors: %1 -> %2").arg(path.join(QStringLiteral(" -> ")), next);
            else if (state.value(next) == 0)
                visit(next);
        }
        path.removeLast();
        state[room] = 2;
    };
    for (const QString &room : rooms)
        if (state.value(room) == 0)
            visit(room);
    return faults;
}

bool mayIncludeRoom(const QString &from, const QString &to)
{
    return mayInclude(from, to);
}

bool reaches(const QString &from, const QString &to, const QStringList &rooms)
{
    QSet<QString> seen{from};
    QStringList todo{from};
    while (!todo.isEmpty()) {
        const QString r = todo.takeLast();
        if (r == to)
            return true;
        for (const QString &next : below(r, rooms))
            if (!seen.contains(next)) {
                seen.insert(next);
                todo << next;
            }
    }
    return false;
}

int floorOf(const QString &room, const QStringList &rooms)
{
    QHash<QString, int> known;
    std::function<int(const QString &)> down = [&](const QString &r) {
        if (known.contains(r))
            return known.value(r);
        known.insert(r, 0); // a circle (planFaults names it) ends here
        int floor = 0;
        for (const QString &next : below(r, rooms))
            floor = std::max(floor, down(next) + 1);
        known.insert(r, floor);
        return floor;
    };
    return down(room);
}

// ---- what a file declares by hand ---------------------------------------------

namespace {

// A class or structure defined (with its body), or a function declared at a
// namespace's level (from the line's start: members stand indented).
const QRegularExpression &classDefinition()
{
    static const QRegularExpression re(QStringLiteral(
        "^[ \\t]*(?:class|struct)\\s+(?:\\[\\[[^\\]]*\\]\\]\\s*)?(\\w+)\\s*(?:final\\s*)?(?::[^;{()]*)?\\{"),
        QRegularExpression::MultilineOption);
    return re;
}
const QRegularExpression &functionDeclaration()
{
    static const QRegularExpression re(QStringLiteral(
        "^(?!return\\b|using\\b|typedef\\b|friend\\b|static_assert\\b|Q_)(?:extern\\s+)?(?:\\[\\[\\w+\\]\\]\\s*)?"
        "[A-Za-z_][\\w:<>,*& ]*?[\\s*&](\\w+)\\s*\\([^;{}()]*(?:\\([^;{}()]*\\)[^;{}()]*)*\\)\\s*(?:const\\s*)?(?:noexcept\\s*)?;"),
        QRegularExpression::MultilineOption);
    return re;
}
// A class declared without its body.
const QRegularExpression &classDeclaration()
{
    static const QRegularExpression re(QStringLiteral("^[ \\t]*(?:class|struct)\\s+(\\w+)\\s*;"),
                                       QRegularExpression::MultilineOption);
    return re;
}
// Blanks the comments of TEXT, lines kept.
QString withoutComments(QString text)
{
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*|/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    auto it = comment.globalMatch(text);
    QList<QPair<qsizetype, qsizetype>> spans;
    while (it.hasNext()) {
        const auto m = it.next();
        spans << qMakePair(m.capturedStart(), m.capturedLength());
    }
    for (const auto &s : spans)
        for (qsizetype k = s.first; k < s.first + s.second; ++k)
            if (text.at(k) != QLatin1Char('\n'))
                text[k] = QLatin1Char(' ');
    return text;
}

} // namespace

QList<Breach> declarationsByHand(const QHash<QString, QString> &sources)
{
    // Where each name is given: the rooms whose headers define the class or
    // declare the function.
    QHash<QString, QHash<QString, QString>> givenIn; // name -> file -> room
    QHash<QString, QString> clean;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        clean.insert(it.key(), withoutComments(it.value()));
        if (!it.key().endsWith(QLatin1String(".h")))
            continue;
        const QString room = roomOf(it.key());
        const QString &text = clean.value(it.key());
        for (const QRegularExpression *re : {&classDefinition(), &functionDeclaration()}) {
            auto m = re->globalMatch(text);
            while (m.hasNext())
                givenIn[m.next().captured(1)].insert(it.key(), room);
        }
    }
    QList<Breach> out;
    for (auto it = clean.cbegin(); it != clean.cend(); ++it) {
        const QString from = roomOf(it.key());
        if (from.isEmpty())
            continue;
        const QString &text = it.value();
        for (const QRegularExpression *re : {&classDeclaration(), &functionDeclaration()}) {
            auto m = re->globalMatch(text);
            while (m.hasNext()) {
                const auto d = m.next();
                // A header's own functions are what it gives, unless it
                // declares one extern; a source's function defined in it
                // is its own.
                if (re == &functionDeclaration()) {
                    const bool isExtern = d.captured(0).trimmed().startsWith(QLatin1String("extern"));
                    if (it.key().endsWith(QLatin1String(".h")) && !isExtern)
                        continue;
                    const QRegularExpression body(QStringLiteral("\\b%1\\s*\\([^;{}]*\\)\\s*(?:const\\s*)?(?:noexcept\\s*)?\\{")
                                                      .arg(d.captured(1)));
                    if (body.match(text).hasMatch())
                        continue;
                }
                // The rooms that give the name, the file itself aside.
                QSet<QString> rooms;
                const QHash<QString, QString> givers = givenIn.value(d.captured(1));
                for (auto g = givers.cbegin(); g != givers.cend(); ++g)
                    if (g.key() != it.key())
                        rooms.insert(g.value());
                if (rooms.isEmpty())
                    continue;
                bool reachable = false;
                for (const QString &r : rooms)
                    reachable |= mayInclude(from, r);
                if (reachable)
                    continue;
                QStringList names(rooms.cbegin(), rooms.cend());
                names.sort();
                out << Breach{it.key(), int(text.left(d.capturedStart()).count(QLatin1Char('\n'))) + 1,
                              d.captured(0).simplified().left(80),
                              QStringLiteral("declares by hand what %1 gives, which %2 may not include")
                                  .arg(names.join(QStringLiteral(", ")), from)};
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Breach &a, const Breach &b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

} // namespace floors
