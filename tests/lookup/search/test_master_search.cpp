// The master-file patient search: the search command from its three tabs,
// the partial birth date and ages, choosing a row, the duplicate check
// before a registration, and the field checks.

#include "SearchFixture.h"

#include "lookup/search/SearchForms.h"
#include "lookup/search/frmMasterSearch.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDate>

using namespace forms;

// Drives frmMasterSearch through its widgets and checks two things: the stored-procedure text it
// builds, and the rows, focus and values that follow from it. Most tests call opened, which fills
// the shared form instance and shows it without blocking, so the checks simply follow. The
// duplicate tests call FindExistingPatient, which blocks in a modal show, so their steps on the
// window run inside a ModalScript callback registered beforehand. Expected counts and hospital
// numbers come from kFixture, so a change to its patients changes the results here.
class TestMasterSearch : public QObject {
    Q_OBJECT

    searchfixture::Database m_db;

    // The caller's fields are set before show because the search at load reads them. All three
    // names are assigned on each call, so none is left from an earlier opening; Sex and BirthDate
    // are not touched, which lets sexFromCaller set them on the same instance first. Column 3 is
    // the one searchAtLoad finds headed HospNum.
    frmMasterSearch &opened(const QString &last, const QString &first = {}, const QString &middle = {})
    {
        auto &f = forms::get<frmMasterSearch>();
        f.LastName = last;
        f.FirstName = first;
        f.MiddleName = middle;
        f.ReturnColumn = 3;
        f.show();
        return f;
    }

private slots:
    void initTestCase() { registerSearchForms(); }

    // QtTest runs this before each data row as well as each plain test, so rows of one table start
    // from the same state. PatientClass has to come last: it takes the shared connection, which
    // fresh() has just pointed at the new file.
    void init()
    {
        forms::resetForms();
        m_db.fresh();
        // The search runs through the patient-search component.
        PatientClass = std::make_shared<clsPatientClass>(SharedConnectionPtr());
    }

    // The forms go first because their search runs through PatientClass; the component is released
    // only when no loaded form can still need it.
    void cleanup()
    {
        forms::resetForms();
        PatientClass.reset();
    }

    // The date is built from the year downwards, and a part that is blank or out of range drops
    // the smaller parts with it: month 13 with day 9 leaves "1975", day 32 leaves "1975.03". Month
    // and day are padded to two digits.
    void convertToDate_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("result");
        QTest::newRow("full") << "1975" << "3" << "9" << "1975.03.09";
        QTest::newRow("two-digit month and day") << "1975" << "11" << "30" << "1975.11.30";
        QTest::newRow("year only") << "1975" << "" << "" << "1975";
        // A missing year does not drop the month. The dot is written with the month, so the result
        // starts with it.
        QTest::newRow("month without year") << "" << "3" << "" << ".03";
        QTest::newRow("day without month") << "1975" << "" << "9" << "1975";
        QTest::newRow("month out of range") << "1975" << "13" << "9" << "1975";
        QTest::newRow("day out of range") << "1975" << "3" << "32" << "1975.03";
        QTest::newRow("blanks trimmed") << " 1975 " << " 3" << "9 " << "1975.03.09";
        QTest::newRow("nothing") << "" << "" << "" << "";
    }
    void convertToDate()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, result);
        QCOMPARE(frmMasterSearch::ConvertToDate(year, month, day), result);
    }

    // Opened with names: the search runs at load and the list takes the focus.
    void searchAtLoad()
    {
        ScriptedUi ui;
        m_db.clearCommands();
        auto &f = opened(QStringLiteral("dela cruz"), QStringLiteral("ma"));
        // Comparing the whole list also proves that loading ran one search and no more. The names
        // arrive in the case the caller gave them.
        QCOMPARE(m_db.commands(),
                 QStringList{"Patient_Data..sp_Adm_MasterPatientSearch 'dela cruz','ma','','','','',0,0"});
        FlexGrid *g = f.grdPatient;
        QVERIFY(Enabled(g));
        // The header counts as a row, so 2 means a single patient: MARIA fits "ma" and JUAN does
        // not.
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(0, 3), QStringLiteral("HospNum"));
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("1002"));
        QVERIFY(!Enabled(f.Command1(0))); // until a criterion changes
        setText(f.txtName(1), QStringLiteral("JUAN"));
        QVERIFY(Enabled(f.Command1(0)));
        QCOMPARE(Caption(f.lblGuide), frmMasterSearch::GuideText);
        QCOMPARE(f.caption(), QStringLiteral("Master Patient Search"));
    }

    void noSearchWithoutLastName()
    {
        m_db.clearCommands();
        auto &f = opened(QString());
        QVERIFY(m_db.commands().isEmpty());
        QVERIFY(Enabled(f.Command1(0)));
    }

    // The duplicate check before registering: a patient on file is offered
    // and chosen; the caller gets that hospital number instead of a new one.
    void duplicateFound_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("double-click") << false;
    }
    void duplicateFound()
    {
        QFETCH(bool, byEnter);
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmMasterSearch"), [byEnter](Form &w) {
            auto &f = static_cast<frmMasterSearch &>(w);
            // Key clicks and focus changes depend on the window being active, so this wait comes
            // before them. A failed check in here leaves only the lambda; the test function still
            // goes on after the modal call.
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            FlexGrid *g = f.grdPatient;
            QCOMPARE(g->Rows(), 3); // JUAN and MARIA DELA CRUZ
            // Row 0 is the header and row 1 is JUAN, so row 2 is MARIA, whose number 1002 is
            // expected back.
            g->setRow(2);
            if (byEnter) {
                g->setFocus();
                QTest::keyClick(g, Qt::Key_Return);
            } else {
                // The item's rectangle is in viewport coordinates, so the double-click goes to the
                // viewport and not to the grid itself.
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                                   g->visualItemRect(g->item(2, 0)).center());
            }
        });
        const QString hosp = frmMasterSearch::FindExistingPatient(QStringLiteral("DELA CRUZ"), QString(), QString());
        QCOMPARE(hosp, QStringLiteral("1002"));
        QVERIFY(!forms::get<frmMasterSearch>().isLoaded());
    }

    // No patient on file: nothing can be chosen, and closing gives "" even
    // when HospNumber held a value before the show.
    void noDuplicate()
    {
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmMasterSearch"), [](Form &w) {
            auto &f = static_cast<frmMasterSearch &>(w);
            QVERIFY(!Enabled(f.grdPatient));
            QTest::keyClick(f.grdPatient, Qt::Key_Return); // refused: nothing to choose
            QVERIFY(f.isLoaded());
            // The modal call returns only once the window is closed, so the script has to close
            // it.
            f.Command1(2)->click();
        });
        // This is the same instance that FindExistingPatient shows. If the old value came back, a
        // caller would take the newcomer for a patient already on file under 9999.
        forms::get<frmMasterSearch>().HospNumber = QStringLiteral("9999");
        QCOMPARE(frmMasterSearch::FindExistingPatient(QStringLiteral("NEWCOMER"), QStringLiteral("ANA"), QString()),
                 QString());
    }

    void escCloses()
    {
        auto &f = opened(QStringLiteral("SANTOS"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        // The key goes to whichever control holds the focus, here the list of patients found, so
        // Esc has to close the window from there too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.HospNumber, QString());
    }

    // Where the clerk starts: the last name; after the search of a name
    // handed over, the patients found, or Close when none was.
    void firstFocus_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing handed over") << "" << "txtName_0";
        QTest::newRow("patients found") << "SANTOS" << "grdPatient";
        QTest::newRow("nobody found") << "NOBODY" << "Command1_2";
    }
    void firstFocus()
    {
        QFETCH(QString, last);
        QFETCH(QString, focus);
        ScriptedUi ui;
        auto &f = opened(last);
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QWidget *w = QApplication::focusWidget();
        // The focus may sit on an unnamed inner widget of a control, so the nearest named ancestor
        // is compared.
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        QVERIFY(w);
        QCOMPARE(w->objectName(), focus);
    }

    // The hospital number counts only while its tab is the current one.
    void hospitalNumberTab()
    {
        ScriptedUi ui;
        auto &f = opened(QString());
        f.tabSearch->setCurrentIndex(1);
        QVERIFY(Visible(f.fraSearcher(1)));
        QVERIFY(!Visible(f.fraSearcher(0)));
        setText(f.txtHospNum, QStringLiteral(" 1003 "));
        // The blanks typed around the number are trimmed before it goes into the fifth argument.
        QCOMPARE(f.SearchCommand(), QStringLiteral("Patient_Data..sp_Adm_MasterPatientSearch '','','','','1003','',0,0"));
        m_db.clearCommands();
        f.Command1(0)->click();
        QCOMPARE(f.grdPatient->TextMatrix(1, 3), QStringLiteral("1003"));
        f.tabSearch->setCurrentIndex(0);
        QVERIFY(Enabled(f.fraSearcher(0)));
        QVERIFY(!Enabled(f.fraSearcher(1)));
        // The box still holds 1003, yet the argument is empty again because the first tab is
        // current.
        QCOMPARE(f.SearchCommand(), QStringLiteral("Patient_Data..sp_Adm_MasterPatientSearch '','','','','','',0,0"));
    }

    // The tail holds sex, hospital number, partial birth date and the two age bounds; the three
    // names before it stay empty in each row. An equal age is sent as both bounds (44 gives
    // 44,44), a minus sign is dropped (-5 gives 5,5), and a range goes out in the order typed,
    // unsorted.
    void criteria_data()
    {
        QTest::addColumn<int>("sex");    // -1 none, 0 male, 1 female
        QTest::addColumn<int>("ageOpt"); // -1 none, 0 equal, 1 between
        QTest::addColumn<QStringList>("ages");
        QTest::addColumn<QStringList>("birth"); // year, month, day
        QTest::addColumn<QString>("tail");      // from the sex argument on
        QTest::newRow("nothing") << -1 << -1 << QStringList{"", "", ""} << QStringList{"", "", ""}
                                 << "'','','',0,0";
        QTest::newRow("female, equal age") << 1 << 0 << QStringList{"44", "", ""} << QStringList{"", "", ""}
                                           << "'F','','',44,44";
        QTest::newRow("negative age") << 0 << 0 << QStringList{"-5", "", ""} << QStringList{"", "", ""}
                                      << "'M','','',5,5";
        QTest::newRow("between as typed") << -1 << 1 << QStringList{"", "40", "30"} << QStringList{"", "", ""}
                                          << "'','','',40,30";
        QTest::newRow("blank between counts 0") << -1 << 1 << QStringList{"", "", "30"}
                                                << QStringList{"", "", ""} << "'','','',0,30";
        QTest::newRow("birth date") << -1 << -1 << QStringList{"", "", ""} << QStringList{"1975", "3", "9"}
                                    << "'','','1975.03.09',0,0";
        QTest::newRow("ages typed but no option") << -1 << -1 << QStringList{"7", "8", "9"}
                                                  << QStringList{"", "", ""} << "'','','',0,0";
    }
    void criteria()
    {
        QFETCH(int, sex);
        QFETCH(int, ageOpt);
        QFETCH(QStringList, ages);
        QFETCH(QStringList, birth);
        QFETCH(QString, tail);
        ScriptedUi ui;
        auto &f = opened(QString());
        if (sex >= 0)
            setValue(f.Option1(sex), 1);
        if (ageOpt >= 0)
            setValue(f.optAge(ageOpt), 1);
        // All three boxes are filled whatever the option, so the form must choose by the option:
        // box 0 for an equal age, boxes 1 and 2 for a range. No tab is switched, so these criteria
        // count without their tab being selected, unlike the hospital number.
        for (int i = 0; i < 3; ++i)
            setText(f.txtAge(i), ages[i]);
        setText(f.txtBirthYear, birth[0]);
        setText(f.cboBirthMonth, birth[1]);
        setText(f.cboBirthDay, birth[2]);
        QCOMPARE(f.SearchCommand(), "Patient_Data..sp_Adm_MasterPatientSearch '','',''," + tail);
        m_db.clearCommands();
        f.Command1(0)->click();
        QVERIFY(ui.texts().isEmpty()); // the server accepts every form the window sends
    }

    void ageOptionsEnableTheirBoxes()
    {
        auto &f = opened(QString());
        // The tab with the ages is made current first, since leaving a tab can disable its frame,
        // as hospitalNumberTab shows for frame 1.
        f.tabSearch->setCurrentIndex(2);
        setValue(f.optAge(0), 1);
        QVERIFY(Enabled(f.txtAge(0)));
        QVERIFY(!Enabled(f.txtAge(1)) && !Enabled(f.txtAge(2)));
        setValue(f.optAge(1), 1);
        QVERIFY(!Enabled(f.txtAge(0)));
        QVERIFY(Enabled(f.txtAge(1)) && Enabled(f.txtAge(2)));
    }

    void sexFromCaller()
    {
        auto &f = forms::get<frmMasterSearch>();
        f.Sex = QStringLiteral("F");
        // The caller's date is month/day/year. It is split into boxes without leading zeros (1975,
        // 3, 9) and padded again in the command as 1975.03.09.
        f.BirthDate = QStringLiteral("03/09/1975");
        opened(QString());
        QCOMPARE(Value(f.Option1(1)), 1);
        QCOMPARE(Text(f.txtBirthYear), QStringLiteral("1975"));
        QCOMPARE(Text(f.cboBirthMonth), QStringLiteral("3"));
        QCOMPARE(Text(f.cboBirthDay), QStringLiteral("9"));
        QVERIFY(f.SearchCommand().text().endsWith(QStringLiteral("'F','','1975.03.09',0,0")));
        // New Search empties the boxes and options; the sex last chosen stays.
        f.Command1(1)->click();
        QCOMPARE(Value(f.Option1(1)), 0);
        QCOMPARE(Text(f.txtBirthYear), QString());
        // The option button is off but 'F' is still sent: the command follows the stored sex, not
        // the state of the buttons.
        QVERIFY(f.SearchCommand().text().endsWith(QStringLiteral("'F','','',0,0")));
        f.Sex.clear();
        f.BirthDate.clear();
    }

    void birthYearCheck_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("refused");
        QTest::newRow("1975") << "1975" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("1799") << "1799" << true;
        // The upper limit moves with the calendar, so both rows around it are computed from
        // today's date.
        QTest::newRow("next year") << QString::number(QDate::currentDate().year() + 1) << true;
        QTest::newRow("this year") << QString::number(QDate::currentDate().year()) << false;
    }
    void birthYearCheck()
    {
        QFETCH(QString, year);
        QFETCH(bool, refused);
        ScriptedUi ui;
        // A name is handed over because an empty last name refuses to give up the focus, which
        // would keep the test from reaching the birth year.
        auto &f = opened(QStringLiteral("NOBODY"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.tabSearch->setCurrentIndex(2);
        setText(f.txtBirthYear, year);
        f.txtBirthYear->setFocus();
        // Leaving the box triggers the check. A refused year gives one message and puts the focus
        // back.
        SetFocus(f.txtAge(0));
        QCOMPARE(ui.texts(), refused ? QStringList{"Invalid year of birth..."} : QStringList{});
        QCOMPARE(QApplication::focusWidget() == f.txtBirthYear, refused);
    }

    void emptyLastNameRefusedSilently()
    {
        ScriptedUi ui;
        auto &f = opened(QString());
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtName(0)->setFocus();
        SetFocus(f.txtName(1));
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtName(0)));
        QVERIFY(ui.texts().isEmpty());
        // The middle name may stay empty.
        setText(f.txtName(0), QStringLiteral("SANTOS"));
        f.txtName(2)->setFocus();
        SetFocus(f.txtName(1));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtName(1)));
    }

    // The text is sent as single key clicks because the change happens on typing: letters become
    // capitals and the apostrophe is dropped. A name handed over by the caller keeps its case, as
    // searchAtLoad shows.
    void keysUpperCase()
    {
        auto &f = opened(QString());
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtName(0)->setFocus();
        QTest::keyClicks(f.txtName(0), QStringLiteral("o'neil"));
        QCOMPARE(Text(f.txtName(0)), QStringLiteral("ONEIL"));
    }
};

// Supplies main with the QApplication that widgets need. The .moc include must follow the class,
// since Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestMasterSearch)
#include "test_master_search.moc"
