// The search list inside the main window: the patient commands it enables
// never include one the user's rights refuse, and its right-click menu.

#include "SearchFixture.h"

#include "app/ModRights.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "program/ProgramWindows.h"
#include "program/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

using namespace forms;

namespace {

// The twelve items the search list sets, in its order.
const QStringList kItems = {"UpdateAccount",           "Zoning",
                            "PxLedger",                "PatientProfileSelect",
                            "ManualPostingSelect",     "ConsolidatedAR",
                            "CIFile",                  "mnuUpdateOfAccountNumber",
                            "mnuPatientsLedger",       "mnuCompanyProfileSelect",
                            "mnuManualPostingSelect",  "mnuConsolidatedPatientsAR"};

// Looks among the form's own controls first, then through all children of its window by object
// name. The result is null when neither finds an action of that name; the tests that dereference
// it at once count on the name existing.
QAction *item(Form &main, const QString &name)
{
    if (auto *a = qobject_cast<QAction *>(main.control(name)))
        return a;
    return main.window()->findChild<QAction *>(name);
}

// Returns the enabled names in the order of kItems, so expected lists must keep that order. One
// item not found replaces the whole result with "missing NAME", which makes the comparison fail
// with the name in its message.
QStringList enabledItems(Form &main)
{
    QStringList out;
    for (const QString &n : kItems) {
        QAction *a = item(main, n);
        if (!a)
            return {"missing " + n};
        if (a->isEnabled())
            out << n;
    }
    return out;
}

// A window with no controls: enough for a target's name to have something registered that can be
// created.
class EmptyWindow : public Form {
protected:
    void build() override {}
};

} // namespace

class TestSearchMenus : public QObject {
    Q_OBJECT

    searchfixture::Database m_db;

private slots:
    // The windows the search list's patient commands open.
    static QStringList targets()
    {
        // Qt Test runs only slots that return void, so this helper is not taken for a test
        // although it stands among the slots.
        return {"frmUpDateAccountNum", "frmZoningEntry", "frmPatientsLedger", "frmManualPosting", "frmCIFile"};
    }

    void initTestCase()
    {
        InstallTopServices();
        registerMainWindows();
        registerSearchForms();
        for (const QString &t : targets())
            forms::registerForm(t, [] { return new EmptyWindow; });
    }

    // Qt Test calls this before each data row as well, so the three rows of rightsWin do not share
    // forms or database changes.
    void init()
    {
        forms::resetForms();
        m_db.fresh();
    }

    void cleanup() { forms::resetForms(); }

    // Four of the twelve items appear in no row, not even for ALL: PatientProfileSelect,
    // ConsolidatedAR, mnuCompanyProfileSelect and mnuConsolidatedPatientsAR. Zoning is in every
    // row, as it does not depend on the user's rights.
    void rightsWin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("every right") << "ALL"
                                     << QStringList{"UpdateAccount", "Zoning", "PxLedger", "ManualPostingSelect",
                                                    "CIFile", "mnuUpdateOfAccountNumber", "mnuPatientsLedger",
                                                    "mnuManualPostingSelect"};
        QTest::newRow("ledger only") << "LIMITED"
                                     << QStringList{"Zoning", "PxLedger", "mnuPatientsLedger"};
        QTest::newRow("no rights row") << "NOBODY" << QStringList{"Zoning"};
    }
    void rightsWin()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, enabled);
        // Must be set before the load, which already sets the items for the current user.
        EmployeeCode = user;
        ScriptedUi ui;
        auto &main = forms::get<frmMain>();
        main.load(); // shows the search list, which sets the items
        auto &s = forms::get<frmSearcher>();
        QVERIFY(s.isLoaded());
        // Zoning is hidden as designed, and a hidden action reads disabled.
        item(main, QStringLiteral("Zoning"))->setVisible(true);
        s.ActivateMenus();
        QCOMPARE(enabledItems(main).join(","), enabled.join(","));
        // The rights applied at the main window's activation, then a filter
        // click: the click enables nothing the rights refused.
        ApplyUserRights(user, RightsFormType);
        setText(s.txtSearch, QString());
        setValue(s.optPatientType(1), 1);
        QCOMPARE(enabledItems(main).join(","), enabled.join(","));
        QVERIFY(ui.texts().isEmpty());
    }

    // The search list enables no command whose window is not built, however
    // wide the user's rights: the same rule as the main window's activation.
    void missingWindowsStayDisabled()
    {
        EmployeeCode = QStringLiteral("ALL");
        ScriptedUi ui;
        // An empty factory stands for a window that is not built. Each of these two windows serves
        // two items, so the eight enabled for ALL shrink to four: UpdateAccount,
        // mnuUpdateOfAccountNumber, PxLedger and mnuPatientsLedger drop out.
        forms::registerForm(QStringLiteral("frmPatientsLedger"), {});
        forms::registerForm(QStringLiteral("frmUpDateAccountNum"), {});
        auto &main = forms::get<frmMain>();
        main.load();
        auto &s = forms::get<frmSearcher>();
        item(main, QStringLiteral("Zoning"))->setVisible(true);
        s.ActivateMenus();
        QCOMPARE(enabledItems(main).join(","),
                 QStringLiteral("Zoning,ManualPostingSelect,CIFile,mnuManualPostingSelect"));
        setText(s.txtSearch, QString());
        setValue(s.optPatientType(1), 1);
        QCOMPARE(enabledItems(main).join(","),
                 QStringLiteral("Zoning,ManualPostingSelect,CIFile,mnuManualPostingSelect"));
        // initTestCase registers the windows only once and init does not repeat it, so the two
        // emptied names are filled again here for the tests that follow.
        for (const QString &t : targets())
            forms::registerForm(t, [] { return new EmptyWindow; });
    }

    // The four items refused even to ALL are switched on by hand first; otherwise they would be
    // disabled already and the test would pass without the click doing anything.
    void filterClickDisablesAgain()
    {
        EmployeeCode = QStringLiteral("ALL");
        auto &main = forms::get<frmMain>();
        main.load();
        auto &s = forms::get<frmSearcher>();
        for (const char *n : {"mnuCompanyProfileSelect", "ConsolidatedAR", "PatientProfileSelect",
                              "mnuConsolidatedPatientsAR"})
            item(main, QString::fromLatin1(n))->setEnabled(true);
        setText(s.txtSearch, QString());
        setValue(s.optPatientType(2), 1);
        for (const char *n : {"mnuCompanyProfileSelect", "ConsolidatedAR", "PatientProfileSelect",
                              "mnuConsolidatedPatientsAR"})
            QVERIFY2(!item(main, QString::fromLatin1(n))->isEnabled(), n);
    }

    void rightClickPopsUpConfinementMenu()
    {
        EmployeeCode = QStringLiteral("ALL");
        ScriptedUi ui;
        auto &main = forms::get<frmMain>();
        // Shown, not just loaded as in the other tests: the popup needs a window that is really on
        // screen.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(main.window()));
        auto &s = forms::get<frmSearcher>();
        QVERIFY(s.isShown());
        setText(s.txtSearch, QStringLiteral("dela"));
        s.cmdFind->click();
        QTreeWidget *l = s.lvwLookUp;
        QVERIFY(l->topLevelItemCount() > 1);
        // The press goes to the viewport, where an item view receives its mouse events, and no
        // release follows: the press alone has to open the menu.
        QTest::mousePress(l->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        QAction *confinement = qobject_cast<QAction *>(main.control(QStringLiteral("mnuConfinement")));
        QVERIFY(confinement && confinement->menu());
        // Retries until the popup is up or the time runs out, since it need not be open as soon as
        // the press returns.
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(confinement->menu()));
        // An open popup would hold the mouse and keyboard, so it is closed before cleanup resets
        // the forms.
        confinement->menu()->close();
    }
};

QTEST_MAIN(TestSearchMenus)
#include "test_search_menus.moc"
