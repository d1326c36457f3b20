// The floors of the house: every include of server/ and src/ points at a
// room on a floor below its own (docs/architecture.md, "Floors"). The
// libraries' include roots refuse an include of a higher layer at build
// time (the layers_<target>_<header> tests); this test reads the text and
// also refuses what a search path cannot: an include up a floor inside a
// layer (the application's modules and the report runner, one subsystem and
// another, the procedure rules and the ledger store), a "../" climb, and an
// include of anything outside the product (tests/, tools/).

#include "IncludeFloors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using floors::Breach;

namespace {

QString sourceDir()
{
    return QStringLiteral(ZEVA_SOURCE_DIR);
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every C++ file of the product, by its path from the source root.
QStringList productFiles()
{
    QStringList files;
    for (const QString &dir : {QStringLiteral("server"), QStringLiteral("src")}) {
        QDirIterator it(sourceDir() + QLatin1Char('/') + dir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(sourceDir()).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QString report(const QList<Breach> &found)
{
    QStringList lines;
    for (const Breach &b : found)
        lines << b.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestIncludeFloors : public QObject {
    Q_OBJECT

private slots:
    // The table itself is a plan of floors: every room it lets a room
    // include exists, and no room reaches itself again through the rooms it
    // may include (one would stand above and below the other).
    void roomsStandOnFloors()
    {
        const QStringList rooms = floors::rooms(productFiles());
        QVERIFY(rooms.contains(QStringLiteral("server/procs/ledger"))); // an area found in the tree
        const QStringList faults = floors::planFaults(rooms);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Every floor is a number: nothing lies below the engine's face,
        // and the top stands over every subsystem.
        QCOMPARE(floors::floorOf(QStringLiteral("server"), rooms), 0);
        QVERIFY(floors::floorOf(QStringLiteral("src/program"), rooms)
                > floors::floorOf(QStringLiteral("src/employees"), rooms));
    }

    // A source in a folder the table does not place has no floor: the
    // table (and docs/architecture.md) gets its row first.
    void everyFileHasARoom()
    {
        QStringList lost;
        for (const QString &f : productFiles())
            if (floors::roomOf(f).isEmpty())
                lost << f;
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("no floor for (add its row to tests/layers/IncludeFloors.cpp "
                                                           "and docs/architecture.md):\n")
                                            + lost.join(QLatin1Char('\n'))));
    }

    // The house as it stands: no include runs up a floor.
    void includesPointDown()
    {
        QList<Breach> found;
        for (const QString &f : productFiles())
            found += floors::check(f, readFile(sourceDir() + QLatin1Char('/') + f));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("includes up a floor (docs/architecture.md, \"Floors\"):\n")
                                             + report(found)));
    }

    // One planted include per row: FILE is where it lies, INCLUDE what it
    // names; UP says whether it runs up a floor (and must be refused).
    void plantedIncludes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("up");

        // --- up a floor: each one refused
        // between the layers
        QTest::newRow("server to the platform") << "server/core/Session.cpp" << "platform/db/Connection.h" << true;
        QTest::newRow("platform to the application") << "src/platform/report/Engine.cpp" << "app/AppGlobals.h" << true;
        QTest::newRow("subsystem to the top") << "src/ledger/frmPatientsLedger.cpp" << "program/frmMain.h" << true;
        QTest::newRow("subsystem to the server") << "src/payments/frmPayment.cpp" << "server/Server.h" << true;
        QTest::newRow("the top to the server") << "src/program/Startup.cpp" << "server/core/Postgres.h" << true;
        QTest::newRow("the top to the test doubles") << "src/program/frmMain.cpp" << "support/Testing.h" << true;
        QTest::newRow("the product to tests/") << "src/app/ModAR.cpp" << "tests/support/DemoFixture.h" << true;
        QTest::newRow("a climb") << "src/ledger/frmPatientsLedger.cpp" << "../app/ModAR.h" << true;
        QTest::newRow("the demo builder to the platform") << "src/demo/DemoData.cpp" << "platform/db/Connection.h"
                                                          << true;
        // inside the server
        QTest::newRow("the engine's face to the engine") << "server/Rows.h" << "server/core/Money.h" << true;
        QTest::newRow("the engine to the procedures") << "server/core/Registry.cpp" << "server/procs/ProcModules.h"
                                                      << true;
        QTest::newRow("rules to the store") << "server/procs/rules/ReportDays.h" << "server/procs/store/ProcArgs.h"
                                            << true;
        QTest::newRow("the store to an area") << "server/procs/store/LedgerStore.cpp"
                                              << "server/procs/receivables/AgingRows.h" << true;
        QTest::newRow("an area to the line tables") << "server/procs/receivables/DailyChargesProcs.cpp"
                                                    << "server/procs/store/LineTables.h" << true;
        QTest::newRow("data access to the line tables") << "server/procs/dataaccess/TransactionProcs.cpp"
                                                        << "server/procs/store/LineTables.h" << true;
        QTest::newRow("one area to another") << "server/procs/ledger/LedgerProcs.cpp"
                                             << "server/procs/payments/PaymentProcs.h" << true;
        // inside the platform
        QTest::newRow("a component to the engine") << "src/platform/components/login/clsCurrentUser.cpp"
                                                   << "server/core/Postgres.h" << true;
        QTest::newRow("the runtime to the window framework") << "src/platform/runtime/Currency.cpp"
                                                             << "platform/forms/Form.h" << true;
        QTest::newRow("the report engine to the components") << "src/platform/report/Engine.cpp"
                                                             << "platform/components/picker/PickList.h" << true;
        // inside the application
        QTest::newRow("app to ledger") << "src/app/ModAR.cpp" << "ledger/frmPatientsLedger.h" << true;
        QTest::newRow("a module to the report runner") << "src/app/ModRights.cpp" << "app/ReportRunner.h" << true;
        QTest::newRow("a viewer to the report runner") << "src/app/ReportViewerBase.cpp" << "app/ReportRunner.h"
                                                       << true;
        QTest::newRow("the modal viewer to the report runner") << "src/app/frmReportViewervbModal.cpp"
                                                               << "app/ReportRunner.h" << true;
        QTest::newRow("procedure classes to a window") << "src/dataaccess/clsMaster.cpp" << "lookup/frmLookUpNew.h"
                                                       << true;
        QTest::newRow("procedure classes to the runner") << "src/dataaccess/clsMaster.cpp" << "app/ReportRunner.h"
                                                         << true;
        QTest::newRow("ledger to fees") << "src/ledger/frmPatientsLedger.cpp" << "fees/frmDisbursement.h" << true;
        QTest::newRow("accounts to payments") << "src/accounts/frmARInfo.cpp" << "payments/frmPayment.h" << true;
        QTest::newRow("charges to accounts") << "src/charges/frmTransactionEntry.cpp" << "accounts/frmARInfo.h"
                                             << true;
        QTest::newRow("the report toolkit to a report window")
            << "src/reports/common/ReportWindow.cpp" << "reports/receivables/frmAging.h" << true;
        QTest::newRow("one report folder to the other")
            << "src/reports/receivables/ReceivableForms.cpp" << "reports/additional/frmTransferPassword.h" << true;
        QTest::newRow("reports to employees") << "src/reports/additional/frmQO.cpp" << "employees/frmARSearcher.h"
                                              << true;

        // --- down a floor or in the same room: allowed
        QTest::newRow("the engine to its face") << "server/core/Rows.cpp" << "server/Rows.h" << false;
        QTest::newRow("an area to the store") << "server/procs/ledger/LedgerProcs.cpp"
                                              << "server/procs/store/LedgerStore.h" << false;
        QTest::newRow("the store to its line tables") << "server/procs/store/LedgerStore.cpp"
                                                      << "server/procs/store/LineTables.h" << false;
        QTest::newRow("the store to the rules") << "server/procs/store/ProcArgs.cpp" << "server/procs/rules/ReportDays.h"
                                                << false;
        QTest::newRow("data access to the look-up area")
            << "server/procs/dataaccess/SearchProcs.cpp" << "server/procs/lookup/SearchText.h" << false;
        QTest::newRow("the modules list to an area") << "server/procs/ProcModules.cpp"
                                                     << "server/procs/ledger/LedgerProcs.h" << false;
        QTest::newRow("a component to the server's rules") << "src/platform/components/login/clsCurrentUser.cpp"
                                                           << "platform/db/ServerRules.h" << false;
        QTest::newRow("the runner to its viewers") << "src/app/ReportRunner.cpp" << "app/frmReportViewer.h" << false;
        QTest::newRow("a viewer to the printing") << "src/app/ReportViewerBase.cpp" << "app/ReportPrinting.h"
                                                  << false;
        QTest::newRow("a module to a module") << "src/app/ModAR.cpp" << "app/ModZEVA.h" << false;
        QTest::newRow("fees to ledger") << "src/fees/frmDisbursement.cpp" << "ledger/frmPatientsLedger.h" << false;
        QTest::newRow("employees to charges") << "src/employees/frmSalaryDeductionEntry.cpp"
                                              << "charges/ModCharges.h" << false;
        QTest::newRow("a subfolder of its own room") << "src/fees/commission/frmCommission.cpp"
                                                     << "fees/commission/CommissionRun.h" << false;
        QTest::newRow("a report window to the toolkit") << "src/reports/additional/frmQO.cpp"
                                                        << "reports/common/ReportWindow.h" << false;
        QTest::newRow("the top to a subsystem") << "src/program/ProgramWindows.cpp" << "fees/FeeForms.h"
                                                << false;
        QTest::newRow("the top to the demo builder") << "src/program/Startup.cpp" << "demo/DemoDatabase.h" << false;
        QTest::newRow("a file beside it") << "src/app/ModAR.cpp" << "ModAR.moc" << false;
    }

    void plantedIncludes()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, up);
        const QString source = QStringLiteral("#pragma once\n// planted\n#include \"%1\"\n").arg(include);
        const QList<Breach> found = floors::check(file, source);
        if (!up) {
            QVERIFY2(found.isEmpty(), qPrintable(report(found)));
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().file, file);
        QCOMPARE(found.first().line, 3);
        QCOMPARE(found.first().include, include);
    }

    // An include is one whatever its form: a product's header in angle
    // brackets climbs as the quoted one does; a system header does not.
    void angleIncludes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("up");
        QTest::newRow("ledger to fees") << "src/ledger/frmPatientsLedger.cpp" << "fees/commission/CommissionAccess.h" << true;
        QTest::newRow("the server to the platform") << "server/core/Session.cpp" << "platform/db/Connection.h" << true;
        QTest::newRow("a climb") << "src/ledger/x.cpp" << "../app/ModAR.h" << true;
        QTest::newRow("down a floor") << "src/ledger/x.cpp" << "app/ModAR.h" << false;
        QTest::newRow("Qt's header") << "src/ledger/x.cpp" << "QtCore/QString" << false;
        QTest::newRow("the system's header") << "src/ledger/x.cpp" << "sys/stat.h" << false;
    }
    void angleIncludes()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, up);
        const QList<Breach> found = floors::check(file, QStringLiteral("// planted\n#include <%1>\n").arg(include));
        QCOMPARE(found.size(), up ? 1 : 0);
        if (up)
            QCOMPARE(found.first().line, 2);
    }

    // The house as it stands: nothing of a room above is declared by hand
    // instead of included.
    void noDeclarationsByHand()
    {
        QHash<QString, QString> sources;
        for (const QString &f : productFiles())
            sources.insert(f, readFile(sourceDir() + QLatin1Char('/') + f));
        const QList<Breach> found = floors::declarationsByHand(sources);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("declared by hand across a floor:\n") + report(found)));
    }

    // A declaration stands for the include it replaces: one planted per
    // row beside a small house (fees gives CommissionAccess and a function;
    // app gives ModAR), FILE holding SOURCE; BREACHES how many it makes.
    void plantedDeclarations_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("breaches");
        QTest::newRow("a class of a room above")
            << "src/ledger/x.cpp" << "#include \"app/ModAR.h\"\nclass CommissionAccess;\nvoid f(CommissionAccess *a);" << 1;
        QTest::newRow("a function of a room above")
            << "src/ledger/x.cpp" << "\nbool OpenCommissionRun(const QString &account, int month);\n" << 1;
        QTest::newRow("an extern function of a room above")
            << "src/ledger/x.h" << "extern bool OpenCommissionRun(const QString &account, int month);" << 1;
        QTest::newRow("a class of a room below")
            << "src/fees/x.cpp" << "class ModARState;\nbool UsesModAR();" << 0;
        QTest::newRow("its own room's function") << "src/fees/commission/y.cpp" << "bool OpenCommissionRun(const QString &a, int m);" << 0;
        QTest::newRow("a name no header gives") << "src/ledger/x.cpp" << "static bool localHelper(int n);\nclass Local;" << 0;
    }
    void plantedDeclarations()
    {
        QFETCH(QString, file);
        QFETCH(QString, source);
        QFETCH(int, breaches);
        QHash<QString, QString> house;
        house.insert(QStringLiteral("src/fees/commission/CommissionAccess.h"),
                     QStringLiteral("#pragma once\nclass CommissionAccess : public QObject {\n    int n = 0;\n};\n"
                                    "bool OpenCommissionRun(const QString &account, int month);\n"));
        house.insert(QStringLiteral("src/app/ModAR.h"),
                     QStringLiteral("#pragma once\nstruct ModARState {\n    int n;\n};\nbool UsesModAR();\n"));
        house.insert(file, source);
        const QList<Breach> found = floors::declarationsByHand(house);
        QVERIFY2(found.size() == breaches, qPrintable(report(found)));
        for (const Breach &b : found)
            QCOMPARE(b.file, file);
    }

    // What counts as an include: a quoted one on its own line, also with
    // blanks around the hash; a system header or a commented line is none.
    void includeLines()
    {
        const QString source = QStringLiteral("#include <QString>\n"
                                              "// #include \"program/frmMain.h\"\n"
                                              "  #  include \"program/frmMain.h\" // up\n"
                                              "#include \"app/ModAR.h\"\n");
        const QList<Breach> found = floors::check(QStringLiteral("src/ledger/x.cpp"), source);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().line, 3);
    }
};

QTEST_GUILESS_MAIN(TestIncludeFloors)
#include "test_include_floors.moc"
