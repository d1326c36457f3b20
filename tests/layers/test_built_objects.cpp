// The floors and the mechanics' one places, read from what the build made:
// the headers the compiler read for every object (`ninja -t deps`), the
// symbols every object uses and defines (`nm`). Runs after the build, on
// the objects there are; a spelling the text tests do not know is still a
// header read or a function called.

#include "BuiltObjects.h"
#include "IncludeFloors.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using built::Finding;

namespace {

QString sourceDir()
{
    return QStringLiteral(ZEVA_SOURCE_DIR);
}
QString binaryDir()
{
    return QStringLiteral(ZEVA_BINARY_DIR);
}

QString run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(binaryDir());
    p.start(program, args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("%1 %2: %3").arg(program, args.mid(0, 3).join(QLatin1Char(' ')),
                                                  QString::fromLocal8Bit(p.readAllStandardError()).left(500));
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Every command at once, as many running as the machine has threads: each
// one's output, or its error (one of ERRORS' entries set) when it failed.
QStringList runAll(const QList<QStringList> &commands, QStringList *errors)
{
    QStringList out(commands.size()), failed(commands.size());
    std::vector<std::pair<qsizetype, std::unique_ptr<QProcess>>> running;
    auto finish = [&](std::pair<qsizetype, std::unique_ptr<QProcess>> &r) {
        QProcess &p = *r.second;
        const QStringList &c = commands.at(r.first);
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            failed[r.first] = QStringLiteral("%1 %2: %3").arg(c.first(), c.mid(1, 3).join(QLatin1Char(' ')),
                                                              QString::fromLocal8Bit(p.readAllStandardError()).left(500));
        else
            out[r.first] = QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    const qsizetype atOnce = std::max(1, QThread::idealThreadCount());
    for (qsizetype i = 0; i < commands.size(); ++i) {
        if (qsizetype(running.size()) >= atOnce) {
            finish(running.front());
            running.erase(running.begin());
        }
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(binaryDir());
        p->start(commands.at(i).first(), commands.at(i).mid(1));
        running.emplace_back(i, std::move(p));
    }
    for (auto &r : running)
        finish(r);
    *errors = failed;
    return out;
}

QString report(const QList<Finding> &found)
{
    QStringList lines;
    for (const Finding &f : found)
        lines << f.toString();
    lines.removeDuplicates();
    return lines.join(QLatin1Char('\n'));
}

// The product's includes of a file, by their path from the source root:
// "server/..." as it stands, a name without a folder beside the file, any
// other in src/ (a layer's root holds src/'s folders).
QStringList productIncludes(const QString &file)
{
    static QHash<QString, QStringList> known;
    if (const auto it = known.constFind(file); it != known.constEnd())
        return *it;
    static const QRegularExpression include(QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*[\"<]([^\">]+)[\">]"),
                                            QRegularExpression::MultilineOption);
    QFile f(sourceDir() + QLatin1Char('/') + file);
    QStringList out;
    if (f.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(f.readAll());
        auto it = include.globalMatch(text);
        while (it.hasNext()) {
            const QString inc = it.next().captured(1);
            QString path;
            if (inc.startsWith(QLatin1String("server/")))
                path = inc;
            else if (!inc.contains(QLatin1Char('/')))
                path = QFileInfo(file).path() + QLatin1Char('/') + inc;
            else
                path = QStringLiteral("src/") + inc;
            if (QFileInfo::exists(sourceDir() + QLatin1Char('/') + path))
                out << path;
        }
    }
    known.insert(file, out);
    return out;
}

// "CMakeFiles/argui.dir/" of "CMakeFiles/argui.dir/src/app/ModAR.cpp.o":
// the objects of a target share its precompiled header.
QString targetFolder(const QString &object)
{
    const qsizetype dir = object.indexOf(QLatin1String(".dir/"));
    return dir < 0 ? QString() : object.left(dir + 5);
}

// The command the build compiled SOURCE with (compile_commands.json), made
// to compile PLANT into OBJECT: the same compiler, flags, include paths and
// precompiled header (what it holds defines nothing the plant does not
// use); the depfile left out. Empty when the build has no such source.
QString commandLike(const QString &source, const QString &plant, const QString &object)
{
    static QHash<QString, QString> commands;
    if (commands.isEmpty()) {
        QFile f(binaryDir() + QStringLiteral("/compile_commands.json"));
        if (f.open(QIODevice::ReadOnly))
            for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array()) {
                const QJsonObject o = v.toObject();
                const QString file = QFileInfo(o.value(QLatin1String("file")).toString()).canonicalFilePath();
                commands.insert(file, o.value(QLatin1String("command")).toString());
            }
    }
    QString c = commands.value(QFileInfo(sourceDir() + QLatin1Char('/') + source).canonicalFilePath());
    if (c.isEmpty())
        return c;
    static const QRegularExpression depfile(QStringLiteral("\\s-MD\\b|\\s-M[TF]\\s+\\S+"));
    static const QRegularExpression out(QStringLiteral("\\s-o\\s+\\S+"));
    static const QRegularExpression in(QStringLiteral("\\s-c\\s+\\S+"));
    c.remove(depfile);
    c.replace(out, QStringLiteral(" -o ") + object);
    c.replace(in, QStringLiteral(" -c ") + plant);
    return c;
}

// A snippet planted in SOURCE's place, and the kinds the table should find
// in its object ("" for none); notCompiled for one the compiler must refuse
// (a command text the connection's type does not take).
const QString notCompiled = QStringLiteral("not compiled");
struct Plant {
    const char *name;
    QString source;
    QString code;
    QString kind;
    // For one not compiled: what the compiler's complaint names.
    QString refusedFor = QStringLiteral("db::Command");
};

const QList<Plant> &plants()
{
    static const QList<Plant> rows = {
        {"a stream's time reading in a window",
         "src/ledger/frmPatientsLedger.cpp",
         "#include <ctime>\n#include <iomanip>\n#include <sstream>\n"
             "std::tm plantedDay(const std::string &s) { std::tm t{}; std::istringstream in(s); "
             "in >> std::get_time(&t, \"%Y-%m-%d\"); return t; }\n",
         "dates"},
        {"the C library's date reader declared weak by hand",
         "src/accounts/frmCIFile.cpp",
         "#include <ctime>\nextern \"C\" [[gnu::weak]] char *strptime(const char *, const char *, struct tm *);\n"
             "bool plantedDay(const char *s, struct tm *t) { return strptime(s, \"%m/%d/%Y\", t) != nullptr; }\n",
         "dates"},
        {"a date put together from a pattern's captured numbers",
         "src/payments/frmAllocationPayment.cpp",
         "#include <QDate>\n#include <QRegularExpression>\n"
             "QDate plantedDay(const QString &typed) {\n"
             "  static const QRegularExpression re(QStringLiteral(\"^(\\\\d+)/(\\\\d+)/(\\\\d{4})$\"));\n"
             "  const QRegularExpressionMatch m = re.match(typed);\n"
             "  return QDate(m.capturedView(3).toInt(), m.capturedView(1).toInt(), m.capturedView(2).toInt()); }\n",
         "dates"},
        {"a month's first day from a date: no reading",
         "src/payments/frmAllocationPayment.cpp",
         "#include <QDate>\nQDate plantedFirst(QDate d) { return QDate(d.year(), d.month(), 1); }\n",
         ""},
        {"a half cent rounded up through floor in a procedure",
         "server/procs/discounts/DiscountProcs.cpp",
         "#include <cmath>\n#include <cstdint>\n"
             "std::int64_t plantedShare(std::int64_t raw, int percent) {\n"
             "  return std::int64_t(std::floor(double(raw) * percent / 10000.0 + 0.5)) * 100; }\n",
         "money"},
        {"cents cut by trunc in a procedure",
         "server/procs/collections/InterestCharge.cpp",
         "#include <cmath>\ndouble plantedCents(double x) { return std::trunc(x * 100.0) / 100.0; }\n",
         "money"},
        {"cents raised by ceil in a window",
         "src/payments/frmAllocationPayment.cpp",
         "#include <cmath>\ndouble plantedCents(double x) { return std::ceil(x * 100.0 - 0.5) / 100.0; }\n",
         "money"},
        {"an amount read by from_chars into a double",
         "src/payments/frmAllocationPayment.cpp",
         "#include <charconv>\n"
             "double plantedAmount(const char *b, const char *e) { double d = 0; std::from_chars(b, e, d); return d; }\n",
         "money"},
        {"an amount read by a stream",
         "src/ledger/frmPatientsLedger.cpp",
         "#include <sstream>\n"
             "double plantedAmount(const std::string &s) { double d = 0; std::istringstream in(s); in >> d; return d; }\n",
         "money"},
        {"a count read by from_chars: no money",
         "src/payments/frmAllocationPayment.cpp",
         "#include <charconv>\n"
             "int plantedCount(const char *b, const char *e) { int n = 0; std::from_chars(b, e, n); return n; }\n",
         ""},
        {"a file opened through a generic device",
         "src/reports/additional/DateEntryReports.cpp",
         "#include <QFile>\n"
             "static void plantedWrite(QIODevice &d, const QByteArray &b) { if (d.open(QIODevice::WriteOnly)) d.write(b); }\n"
             "void plantedSave(const QString &path) { QFile f(path); plantedWrite(f, \"x\"); }\n",
         "files"},
        // A doctor's line is taken back by the store's procedure: no scope
        // above the server lets a window read the live lines, and the
        // engine's own scope is the objects' table's to hold.
        {"a scope to read the live lines by hand in a window",
         "src/ledger/frmPatientsLedger.cpp",
         "#include \"platform/db/Connection.h\"\nvoid plantedLook() { const db::LinesByHand mine(\"a look\"); }\n",
         notCompiled, "LinesByHand"},
        {"the engine's unwatched scope in the data-access frame",
         "src/dataaccess/ProcedureClass.cpp",
         "#include \"server/core/LineWatch.h\"\n"
             "void plantedLook() { const srv::linewatch::Unwatched mine(srv::linewatch::Reader::Test); }\n",
         "line reads"},
        // The connection takes a command only from a literal, the call
        // builder or a text named hand-written: a call joined any other way
        // does not compile, whether or not a test ever runs it.
        {"a call joined from texts handed to the connection",
         "src/payments/frmAllocationPayment.cpp",
         "#include \"platform/db/Connection.h\"\n"
             "void plantedPost(db::Connection &c, const QString &id, const QString &amount) {\n"
             "  QString call = QStringLiteral(\"Billing..sp_ZEVA_Post '\");\n"
             "  call += id + QStringLiteral(\"', \") + amount;\n"
             "  c.execute(call); }\n",
         notCompiled},
        {"a call filled by place markers handed to the record set",
         "src/dataaccess/ProcedureClass.cpp",
         "#include \"dataaccess/SharedRecordset.h\"\n"
             "void plantedOpen(SharedRecordset &rs, const QString &id) {\n"
             "  rs.open(QString::fromLatin1(\"Billing..sp_X '%1'\").arg(id)); }\n",
         notCompiled},
        {"a call in a byte buffer handed to the connection",
         "src/ledger/frmPatientsLedger.cpp",
         "#include \"platform/db/Connection.h\"\n#include <cstdio>\n"
             "void plantedSend(db::Connection &c, int id) {\n"
             "  char text[64]; std::snprintf(text, sizeof text, \"Billing..sp_X %d\", id);\n"
             "  c.execute(text); }\n",
         notCompiled},
        // A built call is sent as what it is: named hand-written it would
        // hide the builder from a reader.
        {"a built call named hand-written",
         "src/payments/frmAllocationPayment.cpp",
         "#include \"platform/db/Connection.h\"\n#include \"platform/runtime/ProcCall.h\"\n"
             "void plantedSend(db::Connection &c, const QString &id) {\n"
             "  c.execute(db::HandWritten(ProcCall(QStringLiteral(\"Billing..sp_X\"), {id}))); }\n",
         notCompiled, "deleted"},
        // A statement's values stand apart from its text: a text joined at
        // run time is no statement's text.
        {"a statement's text joined with its value",
         "src/ledger/frmPatientsLedger.cpp",
         "#include \"platform/db/Connection.h\"\n#include \"platform/runtime/ProcCall.h\"\n"
             "void plantedLook(db::Connection &c, const QString &id) {\n"
             "  const QString sql = QStringLiteral(\"Select * From Billing..tbZevaMaster Where IDNum = '\") + id + '\\'';\n"
             "  c.execute(Statement(sql, {})); }\n",
         notCompiled, "db::Literal"},
        {"a literal, a built call, a statement and a text named hand-written",
         "src/payments/frmAllocationPayment.cpp",
         "#include \"platform/db/Connection.h\"\n#include \"platform/runtime/ProcCall.h\"\n"
             "void plantedSend(db::Connection &c, const QString &id, const QString &typed) {\n"
             "  c.execute(\"SELECT 1\");\n"
             "  c.execute(ProcCall(QStringLiteral(\"Billing..sp_X\"), {id}));\n"
             "  c.execute(Statement(\"Select * From Billing..tbZevaMaster Where IDNum = ?\", {id}));\n"
             "  c.execute(db::HandWritten(typed)); }\n",
         ""},
    };
    return rows;
}

} // namespace

class TestBuiltObjects : public QObject {
    Q_OBJECT

    QList<built::Object> m_objects; // of server/, src/ and tools/
    QHash<QString, QSet<QString>> m_pch; // a target's folder -> what its precompiled header holds
    built::Symbols m_symbols;
    QHash<QString, QString> m_sourceOf;
    QStringList m_rooms;
    // The plants, compiled together on the first of their rows: each row's
    // object and the compiler's complaint when it made none.
    bool m_plantsCompiled = false;
    QTemporaryDir m_plantDir;
    QHash<QString, QString> m_plantObjects, m_plantErrors;
    built::Symbols m_plantSymbols;

    // Every plant compiled at once (runAll), then one nm over the objects.
    void compileAllPlants()
    {
        QVERIFY(m_plantDir.isValid());
        QList<QStringList> commands;
        QStringList rows, objects;
        for (qsizetype i = 0; i < plants().size(); ++i) {
            const Plant &plant = plants().at(i);
            const QString row = QString::fromUtf8(plant.name);
            const QString file = m_plantDir.filePath(QStringLiteral("plant%1.cpp").arg(i));
            const QString object = m_plantDir.filePath(QStringLiteral("plant%1.o").arg(i));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(plant.code.toUtf8());
            f.close();
            const QString command = commandLike(plant.source, file, object);
            if (command.isEmpty()) {
                m_plantErrors.insert(row, plant.source + QStringLiteral(": not in compile_commands.json"));
                continue;
            }
            commands << QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), command};
            rows << row;
            objects << object;
            m_plantObjects.insert(row, object);
        }
        QStringList errors;
        runAll(commands, &errors);
        QStringList made;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (errors.at(i).isEmpty())
                made << objects.at(i);
            else
                m_plantErrors.insert(rows.at(i), rows.at(i) + QStringLiteral(": ") + errors.at(i));
        }
        if (made.isEmpty())
            return;
        QString error;
        built::parseNm(run(QStringLiteral("nm"), QStringList{QStringLiteral("-A"), QStringLiteral("-C")} + made, &error),
                       m_plantSymbols);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const QString deps = run(QStringLiteral("ninja"), {QStringLiteral("-t"), QStringLiteral("deps")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QHash<QString, QString> resolved;
        const QString root = QDir(sourceDir()).canonicalPath() + QLatin1Char('/');
        auto resolve = [&](const QString &raw) {
            if (const auto it = resolved.constFind(raw); it != resolved.constEnd())
                return *it;
            const QString abs = QDir::isAbsolutePath(raw) ? raw : binaryDir() + QLatin1Char('/') + raw;
            const QString canonical = QFileInfo(abs).canonicalFilePath();
            const QString path = canonical.startsWith(root) ? canonical.mid(root.size()) : QString();
            resolved.insert(raw, path);
            return path;
        };
        QStringList files;
        for (const built::Object &o : built::parseDeps(deps, resolve)) {
            if (o.file.endsWith(QLatin1String(".pch"))) {
                for (const QString &h : o.read)
                    m_pch[targetFolder(o.file)].insert(h);
                continue;
            }
            if (!(o.source.startsWith(QLatin1String("server/")) || o.source.startsWith(QLatin1String("src/"))
                  || o.source.startsWith(QLatin1String("tools/"))))
                continue;
            m_objects << o;
            m_sourceOf.insert(o.file, o.source);
            if (QFileInfo::exists(binaryDir() + QLatin1Char('/') + o.file))
                files << o.file;
        }
        QVERIFY2(!files.isEmpty(), "no object of the product in the build: build it first");
        // nm in batches side by side: reading every object's symbols is the
        // bulk of the time here.
        QList<QStringList> batches;
        for (qsizetype i = 0; i < files.size(); i += 100)
            batches << QStringList{QStringLiteral("nm"), QStringLiteral("-A"), QStringLiteral("-C")} + files.mid(i, 100);
        QStringList errors;
        const QStringList symbols = runAll(batches, &errors);
        errors.removeAll(QString());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        for (const QString &nm : symbols)
            built::parseNm(nm, m_symbols);
        QStringList sources;
        for (const built::Object &o : m_objects)
            sources << o.source;
        m_rooms = floors::rooms(sources);
        qInfo("%lld objects read (depfiles and symbols) in %lld ms", qlonglong(files.size()), qlonglong(timer.elapsed()));
    }

    // Every header the compiler read for an object of the product stands
    // on the object's floor, however it came in.
    void headersReadStandOnTheFloors()
    {
        QList<Finding> found;
        for (const built::Object &o : m_objects)
            found += built::headersAcrossFloors(o, productIncludes, m_pch.value(targetFolder(o.file)));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("headers read across a floor:\n") + report(found)));
    }

    // Every symbol an object of the product uses and the product defines is
    // defined on its floor or below.
    void callsStandOnTheFloors()
    {
        QList<Finding> found;
        for (const built::Object &o : m_objects)
            found += built::callsAcrossFloors(o.file, o.source, m_symbols, m_sourceOf, m_rooms);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("calls across a floor:\n") + report(found)));
    }

    // Money, dates and files: the functions of each are called in its one
    // place and by the users the table names.
    void mechanicsInTheirPlaces()
    {
        QList<Finding> found;
        for (const built::Object &o : m_objects)
            found += built::oneplaceCalls(o.source, m_symbols.usedBy(o.file));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("a mechanic outside its place:\n") + report(found)));
    }

    // A user the table names still calls what it is let call: a folded
    // one leaves the table.
    void everyAllowedUserStillUsesIt()
    {
        QStringList stale;
        for (const built::Allowed &a : built::allowedUsers())
            for (const built::Object &o : m_objects)
                if (o.source == a.source && !built::kindsCalled(o.source, m_symbols.usedBy(o.file)).contains(a.kind))
                    stale << QStringLiteral("%1 (%2)").arg(a.source, a.kind);
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no longer a user, leave the table:\n") + stale.join(QLatin1Char('\n'))));
    }

    // --- the kinds planted, each on what the build would record

    // A header an object was compiled with: SOURCE (its room) read HEADER;
    // INCLUDES are the text's own includes (file>header pairs); PCH whether
    // the precompiled header brought it.
    void plantedHeaders_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("includes");
        QTest::addColumn<bool>("pch");
        QTest::addColumn<bool>("across");
        QTest::newRow("a window framework header forced on data access")
            << "src/dataaccess/clsMaster.cpp" << "src/platform/forms/Form.h" << QStringList() << true << true;
        QTest::newRow("a higher subsystem's header, no include in the text")
            << "src/ledger/frmPatientsLedger.cpp" << "src/fees/commission/CommissionAccess.h" << QStringList() << false
            << true;
        QTest::newRow("the engine reached from a component")
            << "src/platform/components/login/clsCurrentUser.cpp" << "server/core/Postgres.h" << QStringList() << false
            << true;
        QTest::newRow("the store's line tables in an area")
            << "server/procs/ledger/LedgerProcs.cpp" << "server/procs/store/LineTables.h" << QStringList() << false
            << true;
        QTest::newRow("the server through the connection, as included")
            << "src/platform/components/login/clsCurrentUser.cpp" << "server/Server.h"
            << QStringList{"src/platform/components/login/clsCurrentUser.cpp>src/platform/db/Connection.h",
                           "src/platform/db/Connection.h>server/Server.h"}
            << false << false;
        QTest::newRow("a step up does not carry what lies behind it")
            << "src/ledger/frmPatientsLedger.cpp" << "src/fees/FeeForms.h"
            << QStringList{"src/ledger/frmPatientsLedger.cpp>src/program/frmMain.h", "src/program/frmMain.h>src/fees/FeeForms.h"}
            << false << true;
        QTest::newRow("the framework forced on a window") << "src/ledger/frmPatientsLedger.cpp"
                                                          << "src/platform/forms/Form.h" << QStringList() << true << false;
        QTest::newRow("a header outside the product") << "src/app/ModAR.cpp" << "/usr/include/stdio.h" << QStringList()
                                                      << false << false;
    }
    void plantedHeaders()
    {
        QFETCH(QString, source);
        QFETCH(QString, header);
        QFETCH(QStringList, includes);
        QFETCH(bool, pch);
        QFETCH(bool, across);
        QHash<QString, QStringList> edges;
        for (const QString &e : includes)
            edges[e.section(QLatin1Char('>'), 0, 0)] << e.section(QLatin1Char('>'), 1);
        const built::Object o{QStringLiteral("planted.o"), source, {source, header}};
        const QSet<QString> pchHeaders = pch ? QSet<QString>{header} : QSet<QString>();
        const QList<Finding> found =
            built::headersAcrossFloors(o, [&](const QString &f) { return edges.value(f); }, pchHeaders);
        QVERIFY2(found.size() == (across ? 1 : 0), qPrintable(report(found)));
        if (across) {
            QCOMPARE(found.first().what, header);
            QCOMPARE(found.first().why.contains(QLatin1String("precompiled")), pch);
        }
    }

    // A symbol an object uses and the object of another room defines (nm's
    // lines, as the tree gives them).
    void plantedCalls_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("definer");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("across");
        QTest::newRow("a subsystem above, declared by hand")
            << "src/ledger/frmPatientsLedger.cpp" << "src/fees/commission/CommissionAccess.cpp"
            << "fees::OpenCommissionRun(QString const&, int)" << true;
        QTest::newRow("the top from a subsystem") << "src/payments/frmAllocationPayment.cpp" << "src/program/frmMain.cpp"
                                                  << "frmMain::instance()" << true;
        QTest::newRow("a procedure area from the engine") << "server/core/Rows.cpp"
                                                          << "server/procs/ledger/LedgerProcs.cpp"
                                                          << "srv::ledger::postLine(srv::ProcContext&)" << true;
        QTest::newRow("one area from another") << "server/procs/ledger/LedgerProcs.cpp"
                                               << "server/procs/payments/PaymentProcs.cpp"
                                               << "srv::payments::allocate(srv::ProcContext&)" << true;
        QTest::newRow("the platform from the server") << "server/core/Session.cpp" << "src/platform/db/Connection.cpp"
                                                      << "db::Connection::execute(QString const&)" << true;
        QTest::newRow("the engine's face from the window framework")
            << "src/platform/forms/Form.cpp" << "server/core/Session.cpp" << "srv::Session::open(QString const&)" << false;
        QTest::newRow("a room below") << "src/fees/frmDisbursement.cpp" << "src/ledger/frmPatientsLedger.cpp"
                                      << "frmPatientsLedger::Refresh()" << false;
        QTest::newRow("its own room") << "src/ledger/frmPatientsLedger.cpp" << "src/ledger/frmPatientsLedger.cpp"
                                      << "frmPatientsLedger::Refresh()" << false;
    }
    void plantedCalls()
    {
        QFETCH(QString, user);
        QFETCH(QString, definer);
        QFETCH(QString, symbol);
        QFETCH(bool, across);
        built::Symbols symbols;
        built::parseNm(QStringLiteral("u.o:                 U %1\nd.o:0000000000000040 T %1\n").arg(symbol), symbols);
        const QHash<QString, QString> sourceOf{{QStringLiteral("u.o"), user}, {QStringLiteral("d.o"), definer}};
        const QStringList rooms = floors::rooms({user, definer, QStringLiteral("src/platform/db/Connection.cpp")});
        const QList<Finding> found = built::callsAcrossFloors(QStringLiteral("u.o"), user, symbols, sourceOf, rooms);
        QVERIFY2(found.size() == (across ? 1 : 0), qPrintable(report(found)));
    }

    // A function of a mechanic with one place, called by SOURCE.
    void plantedMechanics_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a row's value as a real in a window")
            << "src/payments/frmAllocationPayment.cpp" << "QVariant::toReal(bool*) const" << "money";
        QTest::newRow("a text as a float in the platform") << "src/platform/db/Recordset.cpp"
                                                           << "QString::toFloat(bool*) const" << "money";
        QTest::newRow("the C library's reading in a procedure") << "server/procs/receivables/AgingProcs.cpp"
                                                                << "strtod" << "money";
        QTest::newRow("rounding a double in a procedure") << "server/procs/receivables/AgingProcs.cpp"
                                                          << "llround" << "money";
        QTest::newRow("rounding a measure in the report engine") << "src/platform/report/Render.cpp" << "llround"
                                                                 << "";
        QTest::newRow("the C library's date reading") << "src/accounts/frmCIFile.cpp" << "strptime" << "dates";
        QTest::newRow("a stream's time reading")
            << "src/app/ModAR.cpp"
            << "std::__cxx11::time_get<char, std::istreambuf_iterator<char, std::char_traits<char> > > const& "
               "std::use_facet<std::__cxx11::time_get<char, std::istreambuf_iterator<char, std::char_traits<char> > > >"
               "(std::locale const&)"
            << "dates";
        QTest::newRow("Qt's date reading in a procedure") << "server/procs/fees/ShareProcs.cpp"
                                                          << "QDateTime::fromString(QString const&, QStringView, QCalendar)"
                                                          << "dates";
        QTest::newRow("a date set from numbers read") << "src/ledger/frmPatientsLedger.cpp" << "QDate::setDate(int, int, int)"
                                                      << "dates";
        QTest::newRow("a file opened by Qt's device modes")
            << "src/platform/report/Export.cpp" << "QFile::open(QFlags<QIODeviceBase::OpenModeFlag>)" << "files";
        QTest::newRow("a saved file") << "tools/zevaadmin/Admin.cpp" << "QSaveFile::commit()" << "files";
        QTest::newRow("the C library's open") << "src/app/ModAR.cpp" << "fopen" << "files";
        QTest::newRow("the standard output") << "server/procs/shell/AccountProcs.cpp" << "std::cout" << "files";
        QTest::newRow("the one writer itself") << "server/core/FileWriter.cpp" << "openat" << "";
        QTest::newRow("the date reader itself") << "src/platform/runtime/DateText.cpp"
                                                << "QDate::fromString(QString const&, QStringView, QCalendar)" << "";
        QTest::newRow("a test's own") << "tests/ledger/test_ledger.cpp" << "QVariant::toDouble(bool*) const" << "";
        QTest::newRow("a window filling a call of its own joining")
            << "src/payments/frmAllocationPayment.cpp" << "ProcCall::withCriteria(QString const&, QString const&)" << "calls";
    }
    // nm's kinds of a use: undefined, and a weak reference to a function
    // (w) or an object (v), as a declaration by hand marked weak leaves it;
    // a weak definition (W, V) is kept apart, what the object made itself.
    void usesOfEveryKind()
    {
        built::Symbols symbols;
        built::parseNm(QStringLiteral("u.o:                 U fopen\n"
                                      "u.o:                 w strptime\n"
                                      "u.o:                 v stdout\n"
                                      "u.o:0000000000000010 W QString::toInt(bool*, int) const\n"
                                      "u.o:0000000000000040 T planted()\n"),
                       symbols);
        QCOMPARE(symbols.used.value(QStringLiteral("u.o")), (QStringList{"fopen", "strptime", "stdout"}));
        QCOMPARE(symbols.definedIn.value(QStringLiteral("planted()")), QStringList{QStringLiteral("u.o")});
        QCOMPARE(symbols.weakDefined.value(QStringLiteral("u.o")), QStringList{QStringLiteral("QString::toInt(bool*, int) const")});
    }

    // The plants compiled: each snippet compiled as the build compiled the
    // source it stands in, its symbols read by nm as the objects' are.
    void compiledPlants_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusedFor");
        for (const Plant &p : plants())
            QTest::newRow(p.name) << p.source << p.kind << p.refusedFor;
    }
    void compiledPlants()
    {
        QFETCH(QString, source);
        QFETCH(QString, kind);
        QFETCH(QString, refusedFor);
        if (!m_plantsCompiled) {
            compileAllPlants();
            m_plantsCompiled = true;
        }
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        if (kind == notCompiled) {
            // Refused for the command's type, not for a slip of the plant.
            QVERIFY2(m_plantErrors.value(row).contains(refusedFor),
                     qPrintable(row + QStringLiteral(": compiled, or failed otherwise: ") + m_plantErrors.value(row)));
            return;
        }
        QVERIFY2(m_plantErrors.value(row).isEmpty(), qPrintable(m_plantErrors.value(row)));
        const QList<Finding> found = built::oneplaceCalls(source, m_plantSymbols.usedBy(m_plantObjects.value(row)));
        QStringList kinds;
        for (const Finding &f : found)
            kinds << f.why.section(QStringLiteral(" has one place"), 0, 0);
        kinds.removeDuplicates();
        QCOMPARE(kinds.join(QLatin1Char(',')), kind);
    }

    void plantedMechanics()
    {
        QFETCH(QString, source);
        QFETCH(QString, symbol);
        QFETCH(QString, kind);
        const QList<Finding> found = built::oneplaceCalls(source, {symbol, QStringLiteral("QString::number(int, int)")});
        QVERIFY2(found.size() == (kind.isEmpty() ? 0 : 1), qPrintable(report(found)));
        if (!kind.isEmpty())
            QVERIFY(found.first().why.startsWith(kind + QLatin1Char(' ')));
    }
};

QTEST_GUILESS_MAIN(TestBuiltObjects)
#include "test_built_objects.moc"
