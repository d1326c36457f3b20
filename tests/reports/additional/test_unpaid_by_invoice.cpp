// Unpaid bills per invoice driven by its controls on the receivable
// fixture: the values OK passes whatever the boxes hold, the code check,
// the invoice picker's hand-back, the export offer for every client and
// the figures the report prints.

#include "../receivables/ReceivableFixture.h"
#include "tests/support/LastReport.h"
#include "tests/support/TestEngine.h"

#include "invoicing/frmInvoiceReprinting.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmUnpaidbyInvoice.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::LastReport;

using namespace forms;
using namespace receivablefixture;

namespace {
const QString kExport = QStringLiteral("Do you want to export the file?");
const QString Hospital = QStringLiteral("ST. LUKE'S HOSPITAL");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");
const QDateTime kNow(QDate(2024, 7, 1), QTime(8, 30, 5));
} // namespace

class TestUnpaidByInvoice : public QObject {
    Q_OBJECT

    Database m_db;
    QTemporaryDir m_home;

    frmUnpaidbyInvoice &open()
    {
        auto &f = get<frmUnpaidbyInvoice>();
        showActive(f);
        m_db.clearCommands();
        return f;
    }

    static QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        // Exports land in a folder of the test's own.
        qputenv("HOME", m_home.path().toLocal8Bit());
        QDir(m_home.path()).mkpath(QStringLiteral("Documents"));
        registerAdditionalReportForms();
        SetReportClock([] { return kNow; });
    }

    void init()
    {
        resetForms();
        forms::registerForm<frmInvoiceReprinting>();
        m_db.fresh({QStringLiteral(UNPAID_INVOICE_FIXTURE)});
        programGlobals(QStringLiteral("ZZZ"));
    }

    void cleanup() { closeDatabase(); }

    // The main window's command shows the window without waiting; it
    // starts with "All" chosen and empty boxes, every time.
    void opensFromItsCommand()
    {
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuUnpaidbyInvoice")));
        auto &f = get<frmUnpaidbyInvoice>();
        QVERIFY(f.isShown());
        QCOMPARE(f.caption(), QStringLiteral("Unpaid Bills "));
        QCOMPARE(Value(f.optAll), 1);
        QVERIFY(Text(f.txtAccountNum).isEmpty() && Text(f.txtAccountName).isEmpty() && Text(f.txtInvoice).isEmpty());
        QVERIFY(!Enabled(f.txtInvoice));
        QVERIFY(Enabled(f.cmdFind));
    }

    // OK refuses nothing: what the boxes hold is passed as it stands (the
    // name untrimmed), the export question comes for every client, and the
    // window is gone before the viewer.
    void okPassesTheBoxes_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("empty boxes") << "ZZZ" << "" << "" << QStringList{"", "", Hospital, Addr, ""};
        QTest::newRow("a typed number") << "KQF" << " 1234 " << "" << QStringList{"1234", "", Hospital, Addr, ""};
        QTest::newRow("a company") << "BTQ" << "C001" << "ACME CORPORATION "
                                   << QStringList{"C001", "", Hospital, Addr, "ACME CORPORATION "};
    }
    void okPassesTheBoxes()
    {
        QFETCH(QString, client);
        QFETCH(QString, account);
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        ClientName = client;
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = open();
        setText(f.txtAccountNum, account, Events::Suppress);
        setText(f.txtAccountName, name, Events::Suppress);
        bool closedFirst = false;
        ModalScript modal;
        Printed p;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            closedFirst = !f.isLoaded();
            p.shown = true;
            p.title = w.caption();
            p.file = LastReport()->fileName();
            for (int i = 0; i < LastReport()->parameterCount(); ++i)
                p.values << LastReport()->parameterValue(i).toString();
            w.unload();
        });
        f.cmdAccountOK->click();
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("UnpaidBillsInvoice.rpt"));
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, QStringLiteral("Summary of Unpaid Bills"));
        QCOMPARE(ui.texts(), QStringList{kExport});
        QVERIFY(ui.last().icon == Icon::Information);
        QVERIFY(closedFirst);
    }

    // Leaving the code box: a number passes as typed and the name stays; any
    // other text (an empty one too) goes to the company picker; declined,
    // both boxes empty, the message shows and the focus stays.
    void codeCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("choice"); // the picker's row; -1 declines
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a number") << "1234" << -1 << "1234" << "KEPT" << false << "";
        QTest::newRow("empty, declined") << "" << -1 << "" << "" << true << "Account Code does not exist...";
        QTest::newRow("a name, declined") << "ACME" << -1 << "" << "" << true << "Account Code does not exist...";
        QTest::newRow("a name, picked") << "ACME" << 0 << "C001" << "ACME CORPORATION" << true << "";
    }
    void codeCheck()
    {
        QFETCH(QString, typed);
        QFETCH(int, choice);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QFETCH(QString, message);
        ScriptedUi ui;
        bool asked = false;
        components::setPickHandler([&](const components::PickList &) {
            asked = true;
            return choice;
        });
        auto &f = open();
        setText(f.txtAccountName, QStringLiteral("KEPT"), Events::Suppress);
        f.txtAccountNum->setFocus();
        setText(f.txtAccountNum, typed);
        SetFocus(f.txtInvoice->isEnabled() ? static_cast<QWidget *>(f.txtInvoice) : f.txtAccountName);
        QCOMPARE(asked, listed);
        QCOMPARE(Text(f.txtAccountNum), code);
        QCOMPARE(Text(f.txtAccountName), name);
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QVERIFY(ui.last().icon == Icon::Critical);
            QCOMPARE(focused(), QStringLiteral("txtAccountNum"));
        }
    }

    // "..." runs the same check at once.
    void findButton()
    {
        ScriptedUi ui;
        components::setPickHandler([](const components::PickList &) { return 0; });
        auto &f = open();
        f.cmdFind->click();
        QCOMPARE(Text(f.txtAccountNum), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtAccountName), QStringLiteral("ACME CORPORATION"));
        QVERIFY(ui.texts().isEmpty());
    }

    // "by Invoice" opens the invoice-reprint window as a picker: a choice
    // fills the three boxes; a close without one leaves them as they were,
    // not the picker's earlier choice. "All" clears the invoice again, so
    // it prints every statement.
    void invoicePicker()
    {
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = open();
        ModalScript modal;
        modal.once(QStringLiteral("frmInvoiceReprinting"), [](Form &w) {
            auto &picker = static_cast<frmInvoiceReprinting &>(w);
            QCOMPARE(picker.ReportType, QStringLiteral("UNPAID BILLS"));
            picker.AccountNum = QStringLiteral("C001");
            picker.AccountName = QStringLiteral("ACME CORPORATION");
            picker.InvoiceNum = QStringLiteral("00000003");
            w.unload();
        });
        setValue(f.optByInvoice, 1);
        QCOMPARE(modal.shown(), QStringList{"frmInvoiceReprinting"});
        QCOMPARE(Text(f.txtAccountNum), QStringLiteral("C001"));
        QCOMPARE(Text(f.txtAccountName), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(Text(f.txtInvoice), QStringLiteral("00000003"));
        QVERIFY(Enabled(f.txtInvoice));
        QVERIFY(!Enabled(f.cmdFind));

        // Back to "All", then "by Invoice" again, closed with Esc.
        setValue(f.optAll, 1);
        QVERIFY(Text(f.txtInvoice).isEmpty());
        QVERIFY(!Enabled(f.txtInvoice));
        setText(f.txtAccountNum, QStringLiteral("C002"), Events::Suppress);
        setText(f.txtAccountName, QStringLiteral("BETA TRADING"), Events::Suppress);
        modal.once(QStringLiteral("frmInvoiceReprinting"), [](Form &w) { w.unload(); });
        setValue(f.optByInvoice, 1);
        QCOMPARE(Text(f.txtAccountNum), QStringLiteral("C002"));
        QCOMPARE(Text(f.txtAccountName), QStringLiteral("BETA TRADING"));
        QVERIFY(Text(f.txtInvoice).isEmpty());
    }

    // Yes to the export question writes the prepared report as Excel into
    // the documents folder, says where, then shows it.
    void exportYes()
    {
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        auto &f = open();
        setText(f.txtAccountNum, QStringLiteral("C001"), Events::Suppress);
        const QString path = QDir(ExcelExportFolder())
                                 .filePath(ExcelExportFileName(QStringLiteral("UnpaidBillsInvoice.rpt"), kNow));
        QFile::remove(path);
        const Printed p = print([&] { f.cmdAccountOK->click(); });
        QVERIFY(p.shown);
        QVERIFY(path.startsWith(m_home.path()));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(ui.texts(), (QStringList{kExport, QStringLiteral("Report was successfully exported to ") + path}));
    }

    // The figures: what each billed payer owes now, from the lines; paid-up
    // bills and cancelled statements are left out; one statement alone.
    void figures_data()
    {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("every statement")
            << "" << QStringList{"D,\"REYES, JOSE\",2002,05/15/2024,\"4,000.25\",\"4,000.25\",0.00,\"4,000.25\"",
                                 "D,\"SANTOS, MARIA CRUZ\",2001,06/20/2024,\"11,500.00\",\"9,000.00\",\"2,500.00\",\"11,500.00\"",
                                 "RF,GRAND TOTAL (2 accounts),\"15,500.25\",\"13,000.25\",\"2,500.00\",\"15,500.25\""};
        QTest::newRow("one statement")
            << "00000003" << QStringList{"D,\"SANTOS, MARIA CRUZ\",2001,06/20/2024,\"11,500.00\",\"9,000.00\",\"2,500.00\",\"11,500.00\"",
                                         "RF,GRAND TOTAL (1 accounts),\"11,500.00\",\"9,000.00\",\"2,500.00\",\"11,500.00\""};
    }
    void figures()
    {
        QFETCH(QString, invoice);
        QFETCH(QStringList, rows);
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = open();
        setText(f.txtAccountNum, QStringLiteral("C001"), Events::Suppress);
        setText(f.txtInvoice, invoice, Events::Suppress);
        const Printed p = print([&] { f.cmdAccountOK->click(); }, true);
        QStringList got;
        for (const QString &line : p.csv.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("D,")) || line.startsWith(QLatin1String("RF,")))
                got << line;
        QCOMPARE(got, rows);
        QCOMPARE(m_db.sent(QStringLiteral("sp_ZEVA_RepUnpaidBillsInvoice")).size(), 1);
    }
};

QTEST_MAIN(TestUnpaidByInvoice)
#include "test_unpaid_by_invoice.moc"
