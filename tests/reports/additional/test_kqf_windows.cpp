// The aging-data posting window and the credit-and-collection upload list
// on the receivable fixture (reports/golden/aging_fixture.sql): the figures
// fetched for a report date, the checks of a posting, the replacing of an
// earlier posting after the question, the server's refusals, and the list
// with its ending balances.
//
// C001 as of 06/30/2024, lines posted by the day's end, aged from discharge
// (worked by hand from the fixture):
//   2001 discharged 06/20 (10 days, current): 10,000.00 + 2,500.00 - 1,000.00 = 11,500.00
//   2002 discharged 05/15 (46 days, 30-59):   5,000.50 - 1,000.25 (PHIC)     =  4,000.25
//   2005 discharged 02/15: 2,000.00 - 2,000.00                               =      0.00
//   2007 discharged 12/20/2023 (193 days, 120 on): 500.00
//   total 16,000.25 = 11,500.00 + 4,000.25 + 0 + 0 + 500.00
// As of 05/31/2024 2001 is not yet discharged: 2002 (16 days, current)
// 4,000.25 and 2007 (163 days) 500.00, total 4,500.25.

#include "../receivables/ReceivableFixture.h"
#include "tests/support/TestEngine.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmQO.h"
#include "reports/additional/frmUploadCCReport.h"
#include "platform/runtime/ProcCall.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace forms;
using namespace receivablefixture;

namespace {

QStringList boxTexts(frmQO &f)
{
    QStringList out{Text(f.txtAmount)};
    for (QLineEdit *b : f.AgingBoxes())
        out << Text(b);
    return out;
}

void setBoxes(frmQO &f, const QStringList &texts)
{
    setText(f.txtAmount, texts.value(0));
    const auto boxes = f.AgingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        setText(boxes[i], texts.value(int(i) + 1));
}

// The posted rows: account, total and the five classes as plain amounts.
QStringList postedRows()
{
    QStringList out;
    db::Recordset rs = SharedConnectionPtr()->execute("SELECT AccountNum, Total, AgeCurrent, Age30Day, Age60Day, Age90Day, Age120Day, UserID "
        "FROM Billing..tbZevaPostedSummaryLog ORDER BY AccountNum");
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row{rs.text(QStringLiteral("AccountNum"))};
        for (const char *c : {"Total", "AgeCurrent", "Age30Day", "Age60Day", "Age90Day", "Age120Day"})
            row << Currency::fromVariant(rs.value(QString::fromLatin1(c))).toText(2);
        row << rs.text(QStringLiteral("UserID"));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// The save of C001's figures for 06/30/2024 by USER (total and current
// AMOUNT), naming the posting it replaces as the clerk saw it (SEEN).
QString saveAs(const QString &user, const QString &amount, const QString &seen)
{
    return QStringLiteral("Billing..ZEVA_SavePostedSummaryLog '06/30/2024', 'C001', '07/05/2024', %2, '%1', %2, 0, 0, 0, "
                          "0, %3")
        .arg(user, amount, seen);
}

// Another clerk's posting, sent as the test writes it.
void sendPosting(db::Connection &c, const QString &command)
{
    c.execute(db::HandWritten(command));
}

// The posting of C001 for 06/30/2024 as a clerk is shown it: "'<time>',
// '<user>'", or "'', ''" when there is none.
QString seenPosting()
{
    db::Recordset rs =
        SharedConnectionPtr()->execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadPostedSummaryLog"),
                                                {QStringLiteral("06/30/2024"), QStringLiteral("C001")}));
    if (rs.eof())
        return QStringLiteral("'', ''");
    const QVariant at = rs.value(QStringLiteral("TransDate"));
    return QStringLiteral("'%1', '%2'")
        .arg(at.typeId() == QMetaType::QDateTime ? at.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                                                 : at.toString(),
             rs.text(QStringLiteral("UserID")).trimmed());
}

} // namespace

class TestKqfWindows : public QObject {
    Q_OBJECT

    Database m_db;

    frmQO &openQO(const QString &account, const QDate &reportDate = QDate(2024, 6, 30))
    {
        auto &f = get<frmQO>();
        f.show();
        setText(f.txtAccount(0), account, Events::Suppress);
        f.dtpPeriod(1)->setDate(reportDate);
        f.dtpPeriod(2)->setDate(QDate(2024, 7, 5));
        m_db.clearCommands();
        return f;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerAdditionalReportForms();
    }

    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("KQF"));
        // Other clerks on file: a posting names who made it.
        SharedConnectionPtr()->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                           "VALUES ('E200', 'CRUZ', 'ANA', 'x'), ('E300', 'DIAZ', 'LUIS', 'x')");
    }

    void cleanup() { closeDatabase(); }

    // Loading clears everything: today's dates, no account, every amount 0.00.
    void opensCleared()
    {
        auto &f = get<frmQO>();
        f.show();
        QCOMPARE(f.caption(), QStringLiteral("Quality Objective Report"));
        QCOMPARE(f.dtpPeriod(1)->date(), QDate::currentDate());
        QCOMPARE(f.dtpPeriod(2)->date(), QDate::currentDate());
        QVERIFY(Text(f.txtAccount(0)).isEmpty() && Text(f.txtAccount(1)).isEmpty());
        QCOMPARE(boxTexts(f), QStringList(6, QStringLiteral("0.00")));
    }

    // Generate Balance: the as-of text ends with the day's last moment; the
    // six boxes take the balance and its classes.
    void generate_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QDate>("reportDate");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("month end") << "C001" << QDate(2024, 6, 30)
                                   << QStringList{"16,000.25", "11,500.00", "4,000.25", "0.00", "0.00", "500.00"} << "";
        QTest::newRow("before a discharge") << "C001" << QDate(2024, 5, 31)
                                            << QStringList{"4,500.25", "4,000.25", "0.00", "0.00", "0.00", "500.00"}
                                            << "";
        QTest::newRow("no account") << "" << QDate(2024, 6, 30) << QStringList(6, QStringLiteral("0.00"))
                                    << "Please select company account first.";
        QTest::newRow("unknown account") << "9999" << QDate(2024, 6, 30) << QStringList(6, QStringLiteral("0.00"))
                                         << "";
    }
    void generate()
    {
        QFETCH(QString, account);
        QFETCH(QDate, reportDate);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = openQO(account, reportDate);
        setBoxes(f, {"1", "2", "3", "4", "5", "6"});
        f.cmdGenerate->click();
        QCOMPARE(boxTexts(f), boxes);
        if (!message.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{message});
            QCOMPARE(ui.last().title, QStringLiteral("IMPORTANT"));
            QVERIFY(m_db.commands().isEmpty());
            return;
        }
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(m_db.sent(QStringLiteral("GetCompanyBalanceSOA")),
                 QStringList{QStringLiteral("Billing..ZEVA_GetCompanyBalanceSOA '%1 23:59:59.99', '%2'")
                                 .arg(reportDate.toString(QStringLiteral("MM/dd/yyyy")), account)});
    }

    // POST: a total of 0 becomes the sum of the classes; a total the classes
    // do not make is refused; a text that is no number counts 0; without an
    // account nothing is posted.
    void post_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("posted");
        QTest::newRow("total from the classes")
            << "C001" << QStringList{"0.00", "1,000.00", "500.00", "0.00", "0.00", "0.00"} << "Entry Successfully Posted."
            << QStringList{"C001|1500.00|1000.00|500.00|0.00|0.00|0.00|E100"};
        QTest::newRow("total not made by the classes")
            << "C001" << QStringList{"1,400.00", "1,000.00", "500.00", "0.00", "0.00", "0.00"}
            << "Please check the Total Amount Entered. Total Amount is not equal with the Total Amount entered in the "
               "breakdown."
            << QStringList{};
        QTest::newRow("a half cent off")
            << "C001" << QStringList{"1,500.005", "1,000.00", "500.00", "0.00", "0.00", "0.00"}
            << "Please check the Total Amount Entered. Total Amount is not equal with the Total Amount entered in the "
               "breakdown."
            << QStringList{};
        QTest::newRow("words count nothing")
            << "C001" << QStringList{"16,000.25", "11,500.00", "4,000.25", "abc", "", "500.00"}
            << "Entry Successfully Posted." << QStringList{"C001|16000.25|11500.00|4000.25|0.00|0.00|500.00|E100"};
        QTest::newRow("no account") << "" << QStringList{"0.00", "1,000.00", "500.00", "0.00", "0.00", "0.00"}
                                    << "Please select company account first." << QStringList{};
    }
    void post()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QStringList, posted);
        ScriptedUi ui;
        auto &f = openQO(account);
        setBoxes(f, boxes);
        f.cmdPost->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(postedRows(), posted);
        if (posted.isEmpty()) {
            QVERIFY(m_db.sent(QStringLiteral("SavePostedSummaryLog")).isEmpty());
            QCOMPARE(Text(f.txtAmount), boxes.first()); // the figures stay
            return;
        }
        QCOMPARE(ui.last().title, QStringLiteral("MESSAGE"));
        QVERIFY(m_db.sent(QStringLiteral("SavePostedSummaryLog")).first().startsWith(
            QStringLiteral("Billing..ZEVA_SavePostedSummaryLog '06/30/2024', 'C001', '07/05/2024', ")));
        QCOMPARE(boxTexts(f), QStringList(6, QStringLiteral("0.00"))); // cleared after the posting
    }

    // An earlier posting of the date and account: No keeps it and the
    // figures; Yes replaces it (one row).
    void earlierPosting()
    {
        ScriptedUi ui;
        auto &f = openQO(QStringLiteral("C001"));
        setBoxes(f, {"0", "100.00", "", "", "", ""});
        f.cmdPost->click();
        QCOMPARE(postedRows(), QStringList{"C001|100.00|100.00|0.00|0.00|0.00|0.00|E100"});
        setText(f.txtAccount(0), QStringLiteral("C001"), Events::Suppress);
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        setBoxes(f, {"0", "200.00", "", "", "", ""});
        ui.answer(Answer::No);
        f.cmdPost->click();
        QVERIFY(ui.last().text.startsWith(QLatin1String("Do you want to delete existing record posted last ")));
        QVERIFY(ui.last().text.contains(QLatin1String(" by ")) && ui.last().text.endsWith(QLatin1Char('?')));
        QCOMPARE(postedRows(), QStringList{"C001|100.00|100.00|0.00|0.00|0.00|0.00|E100"});
        QCOMPARE(Text(f.txtCurrent), QStringLiteral("200.00"));
        ui.answer(Answer::Yes);
        f.cmdPost->click();
        QCOMPARE(postedRows(), QStringList{"C001|200.00|200.00|0.00|0.00|0.00|0.00|E100"});
    }

    // Two clerks posting the same date and account: a save names the
    // posting it replaces, and is refused, naming the other clerk, when the
    // posting there now is another one.
    void secondClerk_data()
    {
        QTest::addColumn<QStringList>("before");   // users who post before the clerk looks
        QTest::addColumn<QStringList>("meanwhile"); // users who post after the clerk looked
        QTest::addColumn<QString>("refusal");       // "" when the clerk's save goes through
        QTest::newRow("none there, none seen") << QStringList{} << QStringList{} << "";
        QTest::newRow("the posting seen is still there") << QStringList{"E200"} << QStringList{} << "";
        QTest::newRow("none seen, another clerk posted meanwhile")
            << QStringList{} << QStringList{"E200"} << "were posted meanwhile by";
        QTest::newRow("the posting seen was replaced meanwhile")
            << QStringList{"E200"} << QStringList{"E300"} << "were posted meanwhile by";
        // "-": the posting was deleted; "E300=": E300's posting stored with
        // the very time of the one seen, so only its clerk tells them apart.
        QTest::newRow("the posting seen was deleted meanwhile")
            << QStringList{"E200"} << QStringList{"-"} << "were taken away meanwhile";
        QTest::newRow("another clerk's posting stored at the same time")
            << QStringList{"E200"} << QStringList{"E300="} << "were posted meanwhile by";
    }
    void secondClerk()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, refusal);
        db::Connection &c = *SharedConnectionPtr();
        for (const QString &user : before)
            sendPosting(c, saveAs(user, QStringLiteral("100"), seenPosting()));
        const QString seen = seenPosting();
        for (const QString &user : meanwhile) {
            if (user == QLatin1String("-")) {
                c.execute("DELETE FROM Billing..tbZevaPostedSummaryLog");
                continue;
            }
            sendPosting(c, saveAs(QString(user).remove(QLatin1Char('=')), QStringLiteral("200"), seenPosting()));
            if (user.endsWith(QLatin1Char('=')))
                c.execute(db::HandWritten(QStringLiteral("UPDATE Billing..tbZevaPostedSummaryLog SET TransDate = '%1'")
                              .arg(seen.section(QLatin1Char('\''), 1, 1))));
        }
        const QStringList rowsThen = postedRows();
        QString got;
        try {
            sendPosting(c, saveAs(QStringLiteral("E100"), QStringLiteral("300"), seen));
        } catch (const std::exception &e) {
            got = QString::fromUtf8(e.what());
        }
        if (refusal.isEmpty()) {
            QCOMPARE(got, QString());
            QCOMPARE(postedRows(), QStringList{"C001|300.00|300.00|0.00|0.00|0.00|0.00|E100"});
            return;
        }
        // The message names the clerk whose posting is there now, or, when
        // none is, the one whose posting the clerk saw.
        const QString named = meanwhile.last() == QLatin1String("-") ? before.last() : QString(meanwhile.last()).remove(QLatin1Char('='));
        QVERIFY2(got.contains(refusal) && got.contains(named), qPrintable(got));
        QCOMPARE(postedRows(), rowsThen);
    }

    // In the window: while the clerk is asked about the earlier posting,
    // another clerk replaces it; the clerk's Yes is then refused, naming
    // the other clerk, and the other's figures stay.
    void otherClerkMeanwhile()
    {
        ScriptedUi ui;
        auto &f = openQO(QStringLiteral("C001"));
        setBoxes(f, {"0", "100.00", "", "", "", ""});
        f.cmdPost->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Entry Successfully Posted."));
        setText(f.txtAccount(0), QStringLiteral("C001"), Events::Suppress);
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        setBoxes(f, {"0", "300.00", "", "", "", ""});
        ui.whileShown([](const ScriptedUi::Shown &shown) {
            if (shown.text.startsWith(QLatin1String("Do you want to delete existing record")))
                sendPosting(*SharedConnectionPtr(), saveAs(QStringLiteral("E200"), QStringLiteral("200"), seenPosting()));
        });
        ui.answer(Answer::Yes);
        f.cmdPost->click();
        QVERIFY2(ui.texts().last().contains(QStringLiteral("were posted meanwhile by")) &&
                     ui.texts().last().contains(QStringLiteral("E200")),
                 qPrintable(ui.texts().last()));
        QCOMPARE(postedRows(), QStringList{"C001|200.00|200.00|0.00|0.00|0.00|0.00|E200"});
        QCOMPARE(Text(f.txtCurrent), QStringLiteral("300.00")); // the clerk's figures stay on screen
    }

    // The server refuses what the window would never send: the classes must
    // make the total, and the log is kept per company account.
    void serverRefuses_data()
    {
        QTest::addColumn<QString>("command");
        const QString save = QStringLiteral("Billing..ZEVA_SavePostedSummaryLog '06/30/2024', ");
        QTest::newRow("no account") << save + "'', '07/05/2024', 100, 'E100', 100, 0, 0, 0, 0, '', ''";
        QTest::newRow("not a company") << save + "'NOBODY', '07/05/2024', 100, 'E100', 100, 0, 0, 0, 0, '', ''";
        QTest::newRow("classes short by a cent") << save + "'C001', '07/05/2024', 100, 'E100', 99.99, 0, 0, 0, 0, '', ''";
        QTest::newRow("no user") << save + "'C001', '07/05/2024', 100, '', 100, 0, 0, 0, 0, '', ''";
        QTest::newRow("a user not on file") << save + "'C001', '07/05/2024', 100, 'E999', 100, 0, 0, 0, 0, '', ''";
        // Sums right, but half a cent is no amount a posting can hold.
        QTest::newRow("total finer than a cent") << save + "'C001', '07/05/2024', 100.005, 'E100', 100.005, 0, 0, 0, 0, '', ''";
        QTest::newRow("class finer than a cent") << save + "'C001', '07/05/2024', 100, 'E100', 99.995, 0.005, 0, 0, 0, '', ''";
        QTest::newRow("no send date") << save + "'C001', '', 100, 'E100', 100, 0, 0, 0, 0, '', ''";
    }
    void serverRefuses()
    {
        QFETCH(QString, command);
        bool refused = false;
        try {
            SharedConnectionPtr()->execute(db::HandWritten(command));
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(postedRows().isEmpty());
    }

    // The upload list: the newest month's rows, each ending balance the
    // three figures added as they come; a missing figure leaves the ending
    // balance blank; a double-click opens the empty item window.
    void uploadList()
    {
        for (const char *sql :
             {"INSERT INTO Billing..tbZevaCreditAndCollectionReportForQMS VALUES ('05/01/2024', 'C001', 'ACME CORPORATION', "
              "'CORP', 1, 1, 1)",
              "INSERT INTO Billing..tbZevaCreditAndCollectionReportForQMS VALUES ('06/01/2024', 'C002', 'BETA TRADING', "
              "'CORP', 100, 50, -30)",
              "INSERT INTO Billing..tbZevaCreditAndCollectionReportForQMS VALUES ('06/01/2024', 'C001', 'ACME CORPORATION', "
              "'CORP', 1234567.5, NULL, -0.5)"})
            SharedConnectionPtr()->execute(db::HandWritten(QString::fromLatin1(sql)));
        auto &f = get<frmUploadCCReport>();
        f.show();
        QTreeWidget *l = f.lvwMain;
        QCOMPARE(l->topLevelItemCount(), 2);
        auto row = [l](int i) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << l->topLevelItem(i)->text(c);
            return cells;
        };
        QCOMPARE(row(0), (QStringList{"ACME CORPORATION", "C001", "CORP", "1,234,567.50", "", "-0.50", ""}));
        QCOMPARE(row(1), (QStringList{"BETA TRADING", "C002", "CORP", "100.00", "50.00", "-30.00", "120.00"}));
        ModalScript modal;
        bool item = false;
        modal.on(QStringLiteral("frmUpdateCCReportItem"), [&](Form &w) {
            item = true;
            auto &u = static_cast<frmUpdateCCReportItem &>(w);
            QCOMPARE(u.caption(), QStringLiteral("Update Report Item"));
            QVERIFY(Text(u.txtBeginningBalance).isEmpty());
            w.unload();
        });
        emit l->itemDoubleClicked(l->topLevelItem(1), 0);
        QVERIFY(item);
        // An empty result leaves the list empty and the window open.
        SharedConnectionPtr()->execute("DELETE FROM Billing..tbZevaCreditAndCollectionReportForQMS");
        f.cmdGetData->click();
        QCOMPARE(l->topLevelItemCount(), 0);
        QVERIFY(f.isLoaded());
    }
};

QTEST_MAIN(TestKqfWindows)
#include "test_kqf_windows.moc"
