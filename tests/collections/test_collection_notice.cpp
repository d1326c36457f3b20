// The collection notice window driven by its controls on a small hospital:
// each kind of notice in the order the sending record brings it, saved,
// printed and recorded; the stored notice of a kind reloaded; the refusals;
// the client variants.
#include "tests/collections/NoteFixture.h"
#include "tests/support/LastReport.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "collections/CollectionForms.h"
#include "collections/frmReminderLetter.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/report/Report.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::LastReport;
using testsupport::LastReportDocument;

using namespace forms;
using Letter = frmReminderLetter;

namespace {

// What one opening of the report viewer showed. The values are copied as text, in the report's own
// parameter order, so they can still be compared after the viewer is gone.
struct Printed {
    QString caption, report;
    QStringList params;
};

// Answers each modal opening of the report viewer by noting its contents in OUT and unloading it,
// which lets the save that opened it go on. OUT is held by reference, so the list has to outlive
// every save of the test. Entries are added in printing order: at(0) is the first document since
// the list was last cleared.
void recordViewers(ModalScript &modal, QList<Printed> &out)
{
    modal.on(QStringLiteral("frmReportViewervbModal"), [&out](Form &w) {
        Printed p;
        p.caption = w.caption();
        if (LastReport()) {
            p.report = LastReport()->name();
            for (int i = 0; i < LastReport()->parameterCount(); ++i)
                p.params << LastReport()->parameterValue(i).toString();
            QVERIFY(LastReportDocument()->pageCount() > 0);
        }
        out << p;
        w.unload();
    });
}

// Today in the form the save command writes its dates, for the date fields a test leaves at their
// defaults.
QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

// Drives the window through its own controls and checks three things against each other: the
// commands sent, the rows stored and the documents printed. Each test starts from a new database
// and no open window, so tests can run alone or in any order.
class TestCollectionNotice : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The database of the running test. The counter gives every run of init() its own name (c1.db,
    // c2.db and so on), and init() runs once per data row, so the four rows of amountRefusals use
    // four files.
    QString m_file;
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    // The first column of the first row as text. No row and a NULL both give a null string, so a
    // test that must tell them apart needs another query.
    QString scalar(const QString &sql)
    {
        db::Recordset rs = conn().execute(db::HandWritten(sql));
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toString();
    }

    // Only what was sent after init() cleared the log counts, so an empty list means the test
    // itself sent no such command.
    QStringList sent(const QString &prefix) { return testsupport::sentStartingWith(conn(), prefix); }

    // The window as the ledger opens it.
    Letter &open(const QString &admission = QStringLiteral("1001"))
    {
        // The former window is dropped first, so a reference from an earlier open() must not be
        // used again; the sequence test assigns its pointer anew each time. What the new window
        // shows then comes from the properties and the database, not from leftovers.
        resetForms();
        // The window is reached by name and filled through its properties, without its class, and
        // all of them are set before show() so that the opening can use them.
        Form *w = forms::form(QStringLiteral("frmReminderLetter"));
        w->setProperty("AdmissionNumber", admission);
        w->setProperty("Address1", QStringLiteral("5 Mabini St."));
        w->setProperty("Address2", QStringLiteral("Quezon City"));
        w->setProperty("HospitalBill", Currency::parse(QStringLiteral("10000.50")).toVariant());
        w->setProperty("PatientName", QStringLiteral("Juan P. Dela Cruz"));
        w->setProperty("LastName", QStringLiteral("Dela Cruz"));
        w->setProperty("ConfinementDate", QStringLiteral("01/05/2024 - 01/10/2024"));
        // The cast is unchecked; registeredByName is the test that proves the name leads to this
        // class.
        auto &f = *static_cast<Letter *>(w);
        f.show();
        return f;
    }

    // The index of the chosen kind, or -1 when none is. The indexes used throughout are 0 first
    // notice, 1 second, 2 third, 3 demand letter, 4 final notice and 5 reminder letter. They are
    // not the stored kinds: index 4 is stored as kind '3'.
    static int chosen(Letter &f)
    {
        for (int i = 0; i < 6; ++i)
            if (f.optReminderOption(i)->isChecked())
                return i;
        return -1;
    }

    // The sending record of admission 1001 in two characters: "A-" when only the first notice has
    // gone out, "AB" when the second has too. Without a record the result is a null string, not
    // "--".
    QString sending() { return scalar("select case when FirstReminderDate is null then '-' else 'A' end + case when "
                                      "SecondReminderdate is null then '-' else 'B' end from Billing..tbZevaReminderDate "
                                      "where IDNum = '1001'"); }

private slots:
    // Once for the whole run, since every open() looks the window up by its registered name.
    void initTestCase() { registerNoteForms(); }

    // Brings the globals back as well as the database: the client tests change ClientName, and the
    // employee name set here is the signature the printed notices are expected to carry.
    void init()
    {
        resetForms();
        m_file = dir.filePath(QStringLiteral("c%1.db").arg(++count));
        testsupport::createDatabase(m_file, notefixture::Fixture);
        testsupport::openAsProgram(m_file, QStringLiteral("E100"));
        CurrentUser->employeename = QStringLiteral("ROSA L. BAUTISTA");
        QVERIFY(testsupport::wireComponents());
        ClientName = QStringLiteral("DEFAULT");
        CurDate.clear();
        ReportFolder = QStringLiteral("/nonexistent/REPORTS_TEST");
        // Last, so that the commands of the set-up are not taken for those of the test.
        conn().clearCommandLog();
    }

    // The windows go before the components are released, so no window is left that could still use
    // one.
    void cleanup()
    {
        resetForms();
        components::releaseAll();
    }

    void registeredByName() { QVERIFY(qobject_cast<Letter *>(forms::form(QStringLiteral("frmReminderLetter")))); }

    // From no record to the third notice: each save prints its document and
    // the first and second notices record their sending, which decides the
    // notice the next opening chooses.
    void noticesInSequence()
    {
        ScriptedUi ui;
        ModalScript modal;
        QList<Printed> printed;
        recordViewers(modal, printed);

        // Nothing sent yet: no kind chosen, the ledger's values.
        auto *f = &open();
        QCOMPARE(chosen(*f), -1);
        QCOMPARE(f->NoticeKind, QString());
        QCOMPARE(Caption(f->lblAdmissionNum), QStringLiteral("1001"));
        QCOMPARE(Caption(f->lblConfinement), QStringLiteral("01/05/2024 - 01/10/2024"));
        QCOMPARE(Text(f->txtPayeeName), QStringLiteral("Juan P. Dela Cruz"));
        QCOMPARE(Text(f->txtAmount), QStringLiteral("10,000.50"));
        // The doctors button is enabled only for a notice that lists the fees, so it must be off
        // both here and for the second notice.
        QVERIFY(!Enabled(f->cmdOptions(3)));
        // The settlement text and the interest box belong to two layouts, and the tests tell the
        // layouts apart by which of the two is visible.
        QVERIFY(Visible(f->txtSettlement));
        QVERIFY(!Visible(f->txtInterest));

        // Saving before a kind is chosen is refused.
        f->cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Please choose the kind of notice to save.")});
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_UpdateNotice")).isEmpty());
        QVERIFY(printed.isEmpty());

        // First collection notice.
        setValue(f->optReminderOption(0), 1);
        QCOMPARE(f->NoticeKind, QStringLiteral("1"));
        QCOMPARE(Text(f->txtTotalAmount), QStringLiteral("10,000.50"));
        setText(f->txtSettlement, QStringLiteral("PLEASE SETTLE"));
        f->txtDueDate->setDate(QDate(2024, 7, 15));
        f->txtNoticeDate->setDate(QDate(2024, 7, 1));
        f->cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Collection Notice is successfully saved."));
        // Compared as exact text, spacing included. Amounts go out plain, 10000.5 for the
        // 10,000.50 in the box, and the single arg() fills all four places of today's date. After
        // these come five doctor codes and five fees, here empty and zero because a first notice
        // lists no doctors, and then the user.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateNotice")),
                 QStringList{QStringLiteral("Billing..sp_ZEVA_UpdateNotice '1','1001','5 Mabini St.', 'Quezon City', "
                                            "'Juan P. Dela Cruz', '07/15/2024','07/01/2024',10000.5,'%1',"
                                            "'PLEASE SETTLE',0,10000.5,'%1','%1','%1','','','','','',0, 0,0,0,0,'E100'")
                                 .arg(today())});
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.at(0).caption, QStringLiteral("First Collection Notice"));
        QCOMPARE(printed.at(0).report, QStringLiteral("FirstNotice"));
        QCOMPARE(printed.at(0).params,
                 (QStringList{"1001", "Juan P. Dela Cruz", "07/01/2024", "07/15/2024", "10,000.50", "Juan P. Dela Cruz",
                              "5 Mabini St.", "Quezon City", "01/05/2024 - 01/10/2024", "PLEASE SETTLE",
                              "ROSA L. BAUTISTA"}));
        QCOMPARE(sending(), QStringLiteral("A-"));
        QVERIFY(f->isLoaded()); // the window stays open

        // Next opening: the second notice, in the interest layout.
        printed.clear();
        f = &open();
        QCOMPARE(chosen(*f), 1);
        QCOMPARE(f->NoticeKind, QStringLiteral("2"));
        QVERIFY(Visible(f->txtInterest));
        QVERIFY(!Visible(f->txtSettlement));
        QVERIFY(!Enabled(f->cmdOptions(3)));
        QCOMPARE(Text(f->txtInterest), QStringLiteral("0.00"));
        setText(f->txtInterest, QStringLiteral("250.00"));
        // The test types the total itself: 10,000.50 + 250.00 of interest.
        setText(f->txtTotalAmount, QStringLiteral("10,250.50"));
        f->cmdOptions(0)->click();
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.at(0).caption, QStringLiteral("Second Collection Notice"));
        QCOMPARE(printed.at(0).params.size(), 16);
        // This report receives its amounts plain, while the first notice received "10,000.50".
        // Positions 10 and 11 are the interest and the total.
        QCOMPARE(printed.at(0).params.at(4), QStringLiteral("10000.5"));
        QCOMPARE(printed.at(0).params.mid(10, 2), (QStringList{"250", "10250.5"}));
        QCOMPARE(printed.at(0).params.at(15), QStringLiteral("ROSA L. BAUTISTA"));
        QCOMPARE(sending(), QStringLiteral("AB"));

        // The stored first notice comes back when its kind is chosen.
        setValue(f->optReminderOption(0), 1);
        QCOMPARE(Text(f->txtSettlement), QStringLiteral("PLEASE SETTLE"));
        QCOMPARE(Text(f->txtAmount), QStringLiteral("10,000.50"));
        QCOMPARE(f->txtDueDate->date(), QDate(2024, 7, 15));

        // Then the third notice, with the doctors' fees.
        printed.clear();
        f = &open();
        QCOMPARE(chosen(*f), 2);
        QVERIFY(Enabled(f->cmdOptions(3)));
        // The boxes run in two sets of five: 0 to 4 hold the doctors' names, each with its code in
        // the tag, and 5 to 9 the fees in the same order. So box 0 pairs with 5 and box 1 with 6;
        // box 7 is empty because only two doctors have fees here.
        QCOMPARE(Text(f->txtFileValue(0)), QStringLiteral("DR. REYES, JOSE"));
        QCOMPARE(Tag(f->txtFileValue(0)).toString(), QStringLiteral("D001"));
        QCOMPARE(Text(f->txtFileValue(5)), QStringLiteral("2,500.00"));
        QCOMPARE(Text(f->txtFileValue(6)), QStringLiteral("1,000.00"));
        QCOMPARE(Text(f->txtFileValue(7)), QString());
        // Button 3 opens the doctors panel and stays disabled while it is open; button 2 closes
        // the panel.
        f->cmdOptions(3)->click();
        QVERIFY(Visible(f->fraDoctors));
        QVERIFY(!Enabled(f->cmdOptions(3)));
        // Only the printed name changes. The save takes the doctor's code from the tag, so the
        // command below still carries D002 while the document shows the name typed here.
        setText(f->txtFileValue(1), QStringLiteral("DRA. ANA LIM"));
        f->cmdOptions(2)->click();
        QVERIFY(!Visible(f->fraDoctors));
        f->cmdOptions(0)->click();
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_UpdateNotice '3'"))
                    .last()
                    .endsWith(QStringLiteral("'D001','D002','','','',2500, 1000,0,0,0,'E100'")));
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.at(0).caption, QStringLiteral("Third Collection Notice"));
        QCOMPARE(printed.at(0).params.size(), 25);
        // Positions 13 to 17 are the names and 18 to 22 the fees, with a zero for each unused
        // place.
        QCOMPARE(printed.at(0).params.mid(13, 10), (QStringList{"DR. REYES, JOSE", "DRA. ANA LIM", "", "", "", "2500",
                                                                "1000", "0", "0", "0"}));
        // Saving the third notice leaves the sending record as it was; it has marks for the first
        // and second notices only.
        QCOMPARE(sending(), QStringLiteral("AB"));

        // The final notice shares the third notice's stored notice; its
        // caption says what it is.
        setValue(f->optReminderOption(4), 1);
        QCOMPARE(f->NoticeKind, QStringLiteral("3"));
        QCOMPARE(Text(f->txtFileValue(0)), QStringLiteral("DR. REYES, JOSE"));
        QCOMPARE(Text(f->txtFileValue(5)), QStringLiteral("2,500.00"));
        f->cmdOptions(0)->click();
        // The list was not cleared after the third notice, so the documents pile up from here: 0
        // third, 1 final, 2 demand letter, 3 reminder letter.
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed.at(1).caption, QStringLiteral("Final Notice"));
        QCOMPARE(printed.at(1).report, QStringLiteral("FinalNotice"));
        QCOMPARE(printed.at(1).params.size(), 26);
        QCOMPARE(printed.at(1).params.last(), QStringLiteral("1001"));
        // Still one row of kind '3' after two saves, so the final notice replaced the third
        // notice's row and did not add its own.
        QCOMPARE(scalar("select count(*) from Billing..tbZevaNotice where IDNum = '1001' and Kind = '3'"),
                 QStringLiteral("1"));

        // The demand letter and the reminder letter.
        setValue(f->optReminderOption(3), 1);
        f->cmdOptions(0)->click();
        QCOMPARE(printed.at(2).caption, QStringLiteral("Demand Letter"));
        QCOMPARE(printed.at(2).params.size(), 9);
        QCOMPARE(printed.at(2).params.at(3), QStringLiteral("10,000.50"));
        // An old date is put in so that the save of the reminder letter can be seen to renew it.
        // The check below compares text: "2000-01-01" sorts before "2001", any later year after
        // it.
        conn().execute("update Billing..tbZevaReminderDate set FirstReminderDate = '2000-01-01' "
                                      "where IDNum = '1001'");
        setValue(f->optReminderOption(5), 1);
        QCOMPARE(f->NoticeKind, QStringLiteral("5"));
        f->cmdOptions(0)->click();
        QCOMPARE(printed.at(3).caption, QStringLiteral("First Collection Notice"));
        // The caption is the same as the first notice's, so only the report name tells the two
        // apart.
        QCOMPARE(printed.at(3).report, QStringLiteral("Reminder"));
        QCOMPARE(printed.at(3).params.size(), 11);
        QVERIFY(scalar("select FirstReminderDate from Billing..tbZevaReminderDate where IDNum = '1001'")
                    > QStringLiteral("2001"));
        // Six kinds were saved but five rows remain: first, second, demand letter and reminder
        // letter have one each, and the third and final notices share one.
        QCOMPARE(scalar("select count(*) from Billing..tbZevaNotice where IDNum = '1001'"), QStringLiteral("5"));
    }

    // A first notice stored with the whole balance (hospital bill 10,000.50
    // plus the fees 2,500.00 and 1,000.00 = 13,500.50), then the final
    // notice chosen: its amount is the hospital bill alone, the fees are
    // listed apart, so the printed total counts each fee once.
    void finalNoticeTakesTheHospitalBill()
    {
        ScriptedUi ui;
        ModalScript modal;
        QList<Printed> printed;
        recordViewers(modal, printed);
        Letter &f = open();
        setValue(f.optReminderOption(0), 1);
        // Stands for a first notice that asked for everything at once, fees included.
        setText(f.txtAmount, QStringLiteral("13,500.50"));
        f.cmdOptions(0)->click();
        QCOMPARE(ui.last().text, QStringLiteral("Collection Notice is successfully saved."));
        setValue(f.optReminderOption(4), 1);
        // Had the stored 13,500.50 been carried over, adding the 3,500.00 of fees listed apart
        // would ask for 17,000.50; from the hospital bill the sum is 13,500.50.
        QCOMPARE(Text(f.txtAmount), QStringLiteral("10,000.50"));
        QCOMPARE(Text(f.txtTotalAmount), QStringLiteral("10,000.50"));
        QCOMPARE(Text(f.txtFileValue(5)), QStringLiteral("2,500.00"));
        QCOMPARE(Text(f.txtFileValue(6)), QStringLiteral("1,000.00"));
        f.cmdOptions(0)->click();
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed.at(1).report, QStringLiteral("FinalNotice"));
        QCOMPARE(printed.at(1).params.at(3), QStringLiteral("10000.5"));
        QCOMPARE(printed.at(1).params.mid(18, 5), (QStringList{"2500", "1000", "0", "0", "0"}));
        // The first notice keeps its own amount.
        setValue(f.optReminderOption(0), 1);
        QCOMPARE(Text(f.txtAmount), QStringLiteral("13,500.50"));
    }

    // The box column is the control's name as the window looks it up; an element of a control
    // array takes its index as a suffix.
    void amountRefusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount words") << "txtAmount" << "ABC" << "Amount due should be of numeric value.";
        QTest::newRow("interest words") << "txtInterest" << "X" << "Interest should be of numeric value.";
        QTest::newRow("total words") << "txtTotalAmount" << "-" << "Total amount should be of numeric value.";
        // Box 7 is the fee of a third doctor, whom this admission does not have. What is typed
        // there is checked all the same.
        QTest::newRow("fee words") << "txtFileValue_7" << "N/A" << "Doctor's fee should be of numeric value.";
    }

    // A box that holds no number stops the save: nothing saved or printed.
    void amountRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedUi ui;
        ModalScript modal;
        QList<Printed> printed;
        recordViewers(modal, printed);
        auto &f = open();
        // A kind has to be chosen first, or the save would stop at the missing kind before it
        // looked at any amount. The third notice is the one that lists the fees.
        setValue(f.optReminderOption(2), 1);
        setText(f.ctl<QLineEdit>(box), typed);
        f.cmdOptions(0)->click();
        // Exactly one message: the save stops at the box at fault and goes no further.
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_UpdateNotice")).isEmpty());
        QVERIFY(printed.isEmpty());
    }

    // An answer of 0 means that no question is expected and none is prepared. The amount and total
    // columns are the texts after the box is left; a total of 10,000.50 is the one from the
    // opening, untouched.
    void amountChecksOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("total");
        QTest::newRow("grouped") << "1234.5" << 0 << QStringList() << "1,234.50" << "1,234.50";
        // Zero brings up the same question as a negative amount. After Yes it is kept, formatted
        // as 0.00, and carried into the total.
        QTest::newRow("zero kept") << "0" << int(Answer::Yes)
                                   << QStringList{"Amount entered is less than zero.\r\nIs this correct?"} << "0.00"
                                   << "0.00";
        // After No the box keeps "-5" as typed, the total does not follow, and the cursor goes
        // back to the box.
        QTest::newRow("negative refused") << "-5" << int(Answer::No)
                                          << QStringList{"Amount entered is less than zero.\r\nIs this correct?"}
                                          << "-5" << "10,000.50";
        QTest::newRow("words") << "ABC" << 0 << QStringList{"Invalid amount entered."} << "ABC" << "10,000.50";
    }

    void amountChecksOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, amount);
        QFETCH(QString, total);
        ScriptedUi ui;
        if (answer)
            ui.answer(Answer(answer));
        auto &f = open();
        // The second notice has the interest layout, so there is a visible interest box for the
        // focus to move to.
        setValue(f.optReminderOption(1), 1);
        // The check runs when the box loses the focus, and focus moves reliably only in an active
        // window; hence the waits before anything is typed.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtAmount->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == f.txtAmount; }));
        setText(f.txtAmount, typed);
        SetFocus(f.txtInterest);
        QCOMPARE(ui.texts(), messages);
        QCOMPARE(Text(f.txtAmount), amount);
        QCOMPARE(Text(f.txtTotalAmount), total);
        // The cursor is back in the amount box only when a message came up and was not answered
        // Yes. So "-5" with No and "ABC" return to it, while "1234.5" and a confirmed zero move
        // on.
        QCOMPARE(QApplication::focusWidget() == f.txtAmount, !messages.isEmpty() && answer != int(Answer::Yes));
    }

    // The flags follow the option indexes 0 to 5: HQTNB hides the second and third notices, TNX
    // the reminder letter.
    void clientVariants_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QList<bool>>("visible");
        QTest::newRow("DEFAULT") << "DEFAULT" << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("HQTNB") << "HQTNB" << QList<bool>{true, false, false, true, true, true};
        QTest::newRow("TNX") << "TNX" << QList<bool>{true, true, true, true, true, false};
    }

    void clientVariants()
    {
        QFETCH(QString, client);
        QFETCH(QList<bool>, visible);
        // Set before the opening, since that is when the window decides which kinds to show.
        // init() puts DEFAULT back for the next test.
        ClientName = client;
        auto &f = open();
        QList<bool> got;
        for (int i = 0; i < 6; ++i)
            got << Visible(f.optReminderOption(i));
        QCOMPARE(got, visible);
    }

    // For this client the opening can fall on the hidden second notice: it
    // is shown, saved, printed and recorded as such.
    void hiddenSecondNoticeStillWorks()
    {
        ClientName = QStringLiteral("HQTNB");
        // Marks the first notice as sent, which makes the next opening choose the second.
        conn().execute("Billing..sp_ZEVA_UpdateReminderDate '1001', 'A'");
        ScriptedUi ui;
        ModalScript modal;
        QList<Printed> printed;
        recordViewers(modal, printed);
        auto &f = open();
        QCOMPARE(chosen(f), 1);
        QVERIFY(!Visible(f.optReminderOption(1)));
        QVERIFY(Visible(f.txtInterest));
        f.cmdOptions(0)->click();
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.at(0).caption, QStringLiteral("Second Collection Notice"));
        QCOMPARE(sending(), QStringLiteral("AB"));
    }

    // Apostrophes become back-ticks when a payee box is left, and the
    // payee boxes are upper-cased.
    void textsOnLeaving()
    {
        auto &f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtPayeeName->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == f.txtPayeeName; }));
        setText(f.txtPayeeName, QStringLiteral("o'brien"));
        SetFocus(f.txtSettlement);
        QCOMPARE(Text(f.txtPayeeName), QStringLiteral("O`BRIEN"));
        // Unlike the payee's name, the settlement text keeps its case; only the apostrophe
        // changes.
        setText(f.txtSettlement, QStringLiteral("Don't wait"));
        SetFocus(f.txtAddress1);
        QCOMPARE(Text(f.txtSettlement), QStringLiteral("Don`t wait"));
    }

    void noticeDateAfterDueDateRefused()
    {
        ScriptedUi ui;
        auto &f = open();
        setValue(f.optReminderOption(0), 1);
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        // The due date is set before the notice date box takes the focus, so the comparison under
        // test is the one made on leaving the notice date, a single day past the due date.
        f.txtDueDate->setDate(QDate(2024, 7, 1));
        f.txtNoticeDate->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == f.txtNoticeDate; }));
        f.txtNoticeDate->setDate(QDate(2024, 7, 2));
        SetFocus(f.txtAmount);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Notice Date cannot be greater than Due Date")});
        QCOMPARE(ui.last().title, QStringLiteral("Warning!"));
    }
};

// Supplies main() with the application object that the windows need and runs the slots. The moc
// file is included below because the class with Q_OBJECT is declared in this source file, not in a
// header.
QTEST_MAIN(TestCollectionNotice)
#include "test_collection_notice.moc"
