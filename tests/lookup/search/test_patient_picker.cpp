// The patient picker: listing by hospital number and by name, its modes and
// the hand-over to each target, the receivable check, Add/New, keys.

#include "SearchFixture.h"

#include "lookup/search/SearchForms.h"
#include "lookup/search/frmLookUp.h"
#include "lookup/search/frmSearcher.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>

using namespace forms;
using searchfixture::Recorder;

// Drives the frmLookUp picker as a user would and checks what leaves it: the SQL it sends, the
// windows it opens and the values it hands to them. A test sets FormType and often SearchCriteria
// on the shared form from forms::get, shows it, clicks or types, then reads the results. m_db
// keeps the commands sent, ScriptedUi collects message texts, ModalScript runs a handler for each
// modal window it knows, and a Recorder takes a target's place and notes which properties were set
// and in what order. Recorders and handlers must be in place before the click that opens a window.
class TestPatientPicker : public QObject {
    Q_OBJECT

    searchfixture::Database m_db;

    // Row of the grid whose admission or consultation number is `id`.
    static int rowOf(FlexGrid *g, const QString &id)
    {
        // Row 0 is the header, so the scan starts at 1.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 9) == id)
                return r;
        // Callers pass the result straight to setRow, so ask only for listed visits: for patient
        // 1001 these are 100001, 100002 and P000001.
        return -1;
    }

private slots:
    // QtTest calls this slot once before the first test, while init and cleanup run around each
    // test function and each data row.
    void initTestCase() { registerSearchForms(); }

    void init()
    {
        // Forms go before the data is replaced, so no form filled from the old rows is still
        // loaded when the new database starts.
        forms::resetForms();
        m_db.fresh();
    }

    void cleanup() { forms::resetForms(); }

    // Opened from the ledger with a hospital number: the patient's visits
    // at once; Select opens the ledger on the chosen row.
    void fromLedger()
    {
        ScriptedUi ui;
        // The recorder stays readable after its window has been unloaded, which is why the values
        // can be checked at the end of the test.
        auto *ledger = searchfixture::installRecorder(QStringLiteral("frmPatientsLedger"));
        ModalScript modal;
        // Unloading the ledger ends its modal call; control then returns to the picker's Select
        // code, which can finish closing the picker.
        modal.on(QStringLiteral("frmPatientsLedger"), [](Form &w) { w.unload(); });
        // The grid has to be checked in here, while the picker is up: by the time showModal
        // returns below, it has been unloaded.
        modal.on(QStringLiteral("frmLookUp"), [](Form &w) {
            auto &f = static_cast<frmLookUp &>(w);
            FlexGrid *g = f.grdLookup;
            // The header and three visits make four rows, while lblTotal counts the visits alone
            // and shows 3.
            QCOMPARE(g->Rows(), 4);
            QCOMPARE(Caption(f.lblTotal), QStringLiteral("3"));
            QVERIFY(Enabled(f.cmdSelect));
            QCOMPARE(g->ColWidth(0), 0);
            QCOMPARE(g->ColWidth(2), 1800);
            QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("HospNum"));
            QVERIFY(!Visible(f.cmdNew));
            // Visit 100002 is billed to C001 and the first visit, 100001, to PERSONAL, so the
            // account checked below proves that the chosen row was handed over and not simply the
            // first one.
            g->setRow(rowOf(g, QStringLiteral("100002")));
            f.cmdSelect->click();
        });
        auto &picker = forms::get<frmLookUp>();
        picker.FormType = QStringLiteral("Patient's Ledger");
        picker.SearchCriteria = QStringLiteral("1001");
        // Cleared last, so that entry 0 is the first command the opening itself sends. value(0)
        // gives an empty string if nothing was sent, which then fails the comparison.
        m_db.clearCommands();
        picker.showModal();
        QCOMPARE(m_db.commands().value(0),
                 QStringLiteral("Billing..sp_ZEVA_Load_AllConsultationsInAndOut '1001'"));
        QCOMPARE(modal.shown(), (QStringList{"frmLookUp", "frmPatientsLedger"}));
        QCOMPARE(ledger->setOrder, (QStringList{"HospNum", "AdmissionNumber", "AccountNum"}));
        QCOMPARE(ledger->values.value("HospNum"), QStringLiteral("1001"));
        QCOMPARE(ledger->values.value("AdmissionNumber"), QStringLiteral("100002"));
        QCOMPARE(ledger->values.value("AccountNum"), QStringLiteral("C001"));
        QVERIFY(!picker.isLoaded());
        // Closing clears the criteria but keeps the mode, so a caller has to set SearchCriteria
        // again for each opening.
        QVERIFY(picker.SearchCriteria.isEmpty());
        QCOMPARE(picker.FormType, QStringLiteral("Patient's Ledger"));
        QVERIFY(ui.texts().isEmpty());
    }

    // A name listed, then Select: the picker lists that patient instead;
    // the next Select opens the target.
    void nameThenSelect()
    {
        ScriptedUi ui;
        auto *ledger = searchfixture::installRecorder(QStringLiteral("frmPatientsLedger"));
        auto &f = forms::get<frmLookUp>();
        // Written in capitals here and in mixed case in fromLedger: the mode is matched without
        // regard to case.
        f.FormType = QStringLiteral("PATIENT'S LEDGER");
        // Shown without a modal loop, so the test itself can go on to type and click.
        f.show();
        setText(f.txtSearch, QStringLiteral("DELA CRUZ, MARIA"));
        f.cmdFind->click();
        FlexGrid *g = f.grdLookup;
        QCOMPARE(g->Rows(), 2);
        g->setRow(1);
        f.cmdSelect->click();
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtSearch), QStringLiteral("1002"));
        // The row count is 2 before and after Select, once for the patient found and once for her
        // only visit. The new search text and the visit number in column 9 are what show that the
        // list was replaced.
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, 9), QStringLiteral("P000002"));
        QVERIFY(ledger->setOrder.isEmpty());
        // Made only now because the first Select must open no window; the empty setOrder above
        // confirms that the ledger was left untouched.
        ModalScript modal;
        modal.on(QStringLiteral("frmPatientsLedger"), [](Form &w) { w.unload(); });
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(modal.shown(), QStringList{"frmPatientsLedger"});
        QCOMPARE(ledger->values.value("AdmissionNumber"), QStringLiteral("P000002"));
        QVERIFY(!f.isLoaded());
    }

    void modes_data()
    {
        // An empty target means that no window may open and the picker must stay; an empty message
        // means that no message box may appear.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("props");
        QTest::addColumn<QString>("message");

        const QStringList two = {"HospNum", "AdmissionNumber"};
        QTest::newRow("manual posting") << "Manual Posting" << "P000001" << "frmManualPosting" << two << "";
        QTest::newRow("zoning") << "zoning entry" << "100002" << "frmZoningEntry" << two << "";
        QTest::newRow("update account") << "Update Account Number" << "100002" << "frmUpDateAccountNum" << two
                                        << "";
        // Two modes open frmTransactionEntry, and both hand over FormType as a third property
        // after the two numbers.
        QTest::newRow("transaction entry, receivable")
            << "Transaction Entry" << "100001" << "frmTransactionEntry"
            << QStringList{"HospNum", "AdmissionNumber", "FormType"} << "";
        QTest::newRow("correction, receivable")
            << "Transaction Correction Entry" << "100001" << "frmTransactionEntry"
            << QStringList{"HospNum", "AdmissionNumber", "FormType"} << "";
        // The same patient as in the two rows above but another admission: 100001 passes and
        // 100002 is refused, so the check goes by admission and not by patient.
        QTest::newRow("transaction entry, not receivable")
            << "Transaction Entry" << "100002" << "" << QStringList{}
            << "Sorry you can't post charges to non-AR patients!";
        // A mode the picker doesn't know ends quietly: no window, no message, and the list stays
        // open.
        QTest::newRow("unknown mode") << "Receivable Ledger" << "100002" << "" << QStringList{} << "";
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, id);
        QFETCH(QString, target);
        QFETCH(QStringList, props);
        QFETCH(QString, message);
        ScriptedUi ui;
        // Every target gets a recorder and a handler in every row, so a mode that opens the wrong
        // window fails on the name in modal.shown() instead of waiting for someone to close it.
        QHash<QString, Recorder *> targets;
        for (const char *n : {"frmManualPosting", "frmZoningEntry", "frmUpDateAccountNum", "frmTransactionEntry",
                              "frmPatientsLedger"})
            targets.insert(QString::fromLatin1(n), searchfixture::installRecorder(QString::fromLatin1(n)));
        ModalScript modal;
        for (const QString &n : targets.keys())
            modal.on(n, [](Form &w) { w.unload(); });
        auto &f = forms::get<frmLookUp>();
        f.FormType = mode;
        f.SearchCriteria = QStringLiteral("1001");
        f.show();
        FlexGrid *g = f.grdLookup;
        g->setRow(rowOf(g, id));
        // Drops the commands that filled the list; entry 0 is then the first one sent by Select.
        m_db.clearCommands();
        f.cmdSelect->click();
        // The prefix covers both transaction modes. Their first command must be the receivable
        // lookup, also when the answer is a refusal.
        if (mode.startsWith(QLatin1String("Transaction")))
            QCOMPARE(m_db.commands().value(0),
                     QStringLiteral("Select * from Billing..tbZevaMaster where IDNum = '%1'").arg(id));
        if (target.isEmpty()) {
            QVERIFY(modal.shown().isEmpty());
            QVERIFY(f.isLoaded()); // stays open
        } else {
            QCOMPARE(modal.shown(), QStringList{target});
            Recorder *r = targets.value(target);
            QCOMPARE(r->setOrder, props);
            QCOMPARE(r->values.value("HospNum"), QStringLiteral("1001"));
            QCOMPARE(r->values.value("AdmissionNumber"), id);
            if (props.contains("FormType"))
                QCOMPARE(r->values.value("FormType"), mode); // as the caller wrote it
            QVERIFY(!f.isLoaded());
        }
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QVERIFY(ui.last().icon == Icon::Information);
            QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        }
        // Checked in every row, since the refused and unknown modes leave Select by other paths
        // and must restore the cursor too.
        QVERIFY(!isHourglass());
    }

    // The report mode prints the admission's ledger lines in the modal viewer.
    void listOfAREntries()
    {
        ScriptedUi ui;
        ReportFolder = m_db.file() + QStringLiteral(".reports"); // no own templates: the shipped one
        Address1 = QStringLiteral("1 HOSPITAL ROAD");
        ModalScript modal;
        QString caption;
        // The caption is copied out before the unload, as the viewer is gone when the checks run.
        modal.on(QStringLiteral("frmReportViewervbModal"), [&caption](Form &w) {
            caption = w.caption();
            w.unload();
        });
        auto &f = forms::get<frmLookUp>();
        f.FormType = QStringLiteral("List of AR Entries");
        f.SearchCriteria = QStringLiteral("1001");
        f.show();
        f.grdLookup->setRow(rowOf(f.grdLookup, QStringLiteral("100001")));
        f.cmdSelect->click();
        QCOMPARE(modal.shown(), QStringList{"frmReportViewervbModal"});
        QCOMPARE(caption, QStringLiteral("List of AR Entries"));
        QVERIFY(!f.isLoaded());
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(!isHourglass());
    }

    void addNew()
    {
        ScriptedUi ui;
        auto *posting = searchfixture::installRecorder(QStringLiteral("frmManualPosting"));
        ModalScript modal;
        modal.on(QStringLiteral("frmManualPosting"), [](Form &w) { w.unload(); });
        auto &f = forms::get<frmLookUp>();
        f.FormType = QStringLiteral("Ledger");
        QVERIFY(!Visible(f.cmdNew)); // only manual posting shows it
        // Unloaded before the mode changes, so that the next show loads the form afresh under the
        // new FormType.
        f.unload();
        f.FormType = QStringLiteral("MANUAL POSTING");
        f.show();
        QVERIFY(Visible(f.cmdNew));
        QVERIFY(!Enabled(f.cmdNew));
        setText(f.txtSearch, QStringLiteral("DELA"));
        QVERIFY(!Enabled(f.cmdNew));
        // Letters leave the button disabled, a number enables it, and the leading blank doesn't
        // count against it.
        setText(f.txtSearch, QStringLiteral(" 4242"));
        QVERIFY(Enabled(f.cmdNew));
        // 4242 is numeric but belongs to no patient, so the click only warns, and the picker stays
        // open for another number.
        f.cmdNew->click();
        QCOMPARE(ui.texts(),
                 QStringList{"Hospital Number doesn't exist in the masterfile.\r\nPlease type another Hosp. Number"});
        QCOMPARE(ui.last().title, QStringLiteral("Warning"));
        QVERIFY(f.isLoaded());
        setText(f.txtSearch, QStringLiteral("1004 "));
        f.cmdNew->click();
        QCOMPARE(modal.shown(), QStringList{"frmManualPosting"});
        // The trailing blank of "1004 " is trimmed before the number is handed on, and NEW takes
        // the place of an admission number.
        QCOMPARE(posting->values.value("HospNum"), QStringLiteral("1004"));
        QCOMPARE(posting->values.value("AdmissionNumber"), QStringLiteral("NEW"));
        QVERIFY(!f.isLoaded());
    }

    void emptyList()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto &f = forms::get<frmLookUp>();
        f.FormType = QStringLiteral("Patient's Ledger");
        f.show();
        setText(f.txtSearch, QStringLiteral("NOBODY"));
        f.cmdFind->click();
        QCOMPARE(Caption(f.lblTotal), QStringLiteral("0"));
        QVERIFY(!Enabled(f.cmdSelect));
        // Only the header row is left, so Select has no visit to act on.
        QCOMPARE(f.grdLookup->Rows(), 1);
        // Enter on the header row alone selects nothing.
        f.grdLookup->setFocus();
        QTest::keyClick(f.grdLookup, Qt::Key_Return);
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(f.isLoaded());
        QVERIFY(ui.texts().isEmpty());
    }

    void keys()
    {
        auto &f = forms::get<frmLookUp>();
        f.FormType = QStringLiteral("Patient's Ledger");
        f.SearchCriteria = QStringLiteral("1001");
        f.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtSearch->setFocus();
        f.txtSearch->clear();
        QTest::keyClicks(f.txtSearch, QStringLiteral("o'dela"));
        QCOMPARE(f.txtSearch->text(), QStringLiteral("ODELA"));
        setText(f.txtSearch, QStringLiteral("1001"));
        f.txtSearch->setFocus();
        QTest::keyClick(f.txtSearch, Qt::Key_Return);
        QCOMPARE(f.grdLookup->Rows(), 4);
        // Parks the selection on the last row. Had it stayed at the top, the check that Down moves
        // it to TopRow would prove nothing.
        f.grdLookup->setRow(3);
        f.txtSearch->setFocus();
        QTest::keyClick(f.txtSearch, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.grdLookup));
        QCOMPARE(f.grdLookup->Row(), f.grdLookup->TopRow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
        QVERIFY(f.SearchCriteria.isEmpty());
    }

    void cancel()
    {
        auto &f = forms::get<frmLookUp>();
        f.SearchCriteria = QStringLiteral("1001");
        f.FormType = QStringLiteral("Zoning Entry");
        f.show();
        f.cmdCancel->click();
        QVERIFY(!f.isLoaded());
        QVERIFY(f.SearchCriteria.isEmpty());
        QCOMPARE(f.FormType, QStringLiteral("Zoning Entry"));
        // The next opening starts without a list.
        m_db.clearCommands();
        // With the criteria cleared by the cancel, loading the form again sends no command and
        // leaves the box empty.
        f.show();
        QCOMPARE(Text(f.txtSearch), QString());
        QVERIFY(m_db.commands().isEmpty());
    }
};

// QTEST_MAIN supplies main() with a QApplication. The Q_OBJECT class is declared in a .cpp file,
// so its moc output has to be included after it.
QTEST_MAIN(TestPatientPicker)
#include "test_patient_picker.moc"
