// Registration of a beginning balance: a new patient and a known one, the
// numbers drawn, the master record, receivable entry and opening charges in
// one transaction, the figures the ledger and the search list then show,
// and the refusals (each with its message, nothing written).

#include "AccountsFixture.h"

#include "accounts/AccountsCommon.h"
#include "accounts/AccountsForms.h"
#include "accounts/frmARRegistration.h"
#include "app/ModAR.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmMasterSearch.h"
#include "lookup/search/frmSearcher.h"
#include "tests/support/Testing.h"

#include <QLocale>
#include <functional>
#include <memory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace forms;
using accountsfixture::leave;
using accountsfixture::showActive;

class TestRegistration : public QObject {
    Q_OBJECT

    accountsfixture::Database m_db;

    // A new in-patient with a hospital bill and two doctors' fees.
    frmARRegistration &fillNewPatient(const QString &doctor2 = QStringLiteral("D002"))
    {
        auto &f = forms::get<frmARRegistration>();
        f.load();
        setText(f.txtPatientName(0), QStringLiteral("BAUTISTA"));
        setText(f.txtPatientName(1), QStringLiteral("LEA"));
        setText(f.txtPatientName(2), QStringLiteral("CRUZ"));
        setListIndex(f.cboPatientType, 1); // In-Patient
        setValue(f.optSex(1), 1);
        setText(f.txtBirthDate, QStringLiteral("02/14/1990"));
        setText(f.txtAge, QStringLiteral("36"));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        f.dtpAdmDate->setDate(QDate(2026, 11, 20));
        f.dtpDcrDate->setDate(QDate(2026, 11, 24));
        setText(f.txtAmount, QStringLiteral("1500"));
        ctlGrid *g = f.grdProfFee;
        g->SetText(1, 2, QStringLiteral("D001"));
        g->SetText(1, 3, QStringLiteral("DR. SANTOS, JOSE"));
        g->SetText(1, 4, QStringLiteral("800.00"));
        g->SetText(2, 2, doctor2);
        g->SetText(2, 4, QStringLiteral("250.50"));
        g->SetText(3, 2, QStringLiteral("D001")); // a code without an amount posts nothing
        return f;
    }

    int rows(const QString &table, const QString &where)
    {
        return m_db.count(QStringLiteral("Select count(*) From %1 Where %2").arg(table, where));
    }

    struct Stroke {
        Qt::Key key;
        char text; // 0: a key without a character
    };
    static QList<Stroke> wordStrokes(const char *word)
    {
        QList<Stroke> out;
        for (const char *c = word; *c; ++c)
            out.append({*c == ' ' ? Qt::Key_Space : Qt::Key(Qt::Key_A + (*c - 'A')), *c});
        return out;
    }
    // Types STROKES at 150 ms a key into whatever has the focus then, each
    // key on a timer of its own: a key that opens a question waits in its
    // modal loop while the next ones are typed. DONE once all are typed.
    void typeAtClerksPace(const QList<Stroke> &strokes, bool &done)
    {
        auto next = std::make_shared<int>(0);
        auto typeNext = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> self = typeNext;
        *typeNext = [strokes, next, self, &done] {
            if (*next == strokes.size()) {
                done = true;
                return;
            }
            const Stroke s = strokes.at((*next)++);
            QTimer::singleShot(150, [again = self.lock()] { (*again)(); });
            if (QWidget *w = QApplication::focusWidget())
                s.text ? QTest::keyClick(w, s.text) : QTest::keyClick(w, s.key);
        };
        QTimer::singleShot(0, [typeNext] { (*typeNext)(); });
    }

private slots:
    void initTestCase()
    {
        registerAccountsForms();
        registerSearchForms();
    }
    void init()
    {
        forms::resetForms();
        m_db.fresh();
    }
    void cleanup()
    {
        forms::resetForms();
        components::setPickHandler({});
        QLocale::setDefault(QLocale::c());
    }

    void opensAsDesigned()
    {
        auto &f = forms::get<frmARRegistration>();
        f.load();
        QCOMPARE(f.caption(), QStringLiteral("Beginning Balance (Account Info)"));
        QCOMPARE(Caption(f.lblTitle), QStringLiteral("Manual Posting of Receivables"));
        QCOMPARE(f.dtpAdmDate->date(), QDate(2026, 12, 9));
        QCOMPARE(f.dtpDcrDate->maximumDate(), QDate(2026, 12, 9));
        QCOMPARE(Text(f.cboPatientType), QStringLiteral("Out-Patient"));
        QCOMPARE(Text(f.cboCivilStatus), QStringLiteral("Single"));
        QCOMPARE(Text(f.txtSSSNum), QString());
        ctlGrid *g = f.grdProfFee;
        QCOMPARE(g->Rows(), 11);
        QCOMPARE(g->GetText(0, 3), QStringLiteral("Doctor's Name"));
        QCOMPARE(g->GetText(10, 0), QStringLiteral("10"));
        QCOMPARE(g->GetColWidth(1), 0);
    }

    // A new patient: a hospital number and a temporary admission number are
    // drawn; master record, receivable entry and the "BF" and "MD" lines
    // are written; the ledger figures and the search list show the visit.
    void registersNewPatient()
    {
        ScriptedUi ui;
        // A workstation whose short date is day-first: dates still go as mm/dd/yyyy.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto &f = fillNewPatient();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        QVERIFY(!f.isLoaded());
        const QString hosp = f.hospitalNumber();
        const QString id = f.admissionNumber();
        QVERIFY(!hosp.isEmpty());
        QCOMPARE(id.size(), 10);
        QVERIFY(accounts_isDigits(id));

        const QStringList posting = m_db.commandsStarting(QStringLiteral("Billing..sp_Zeva_ManualPosting"));
        QCOMPARE(posting.size(), 1);
        QCOMPARE(posting.first(), QStringLiteral("Billing..sp_Zeva_ManualPosting  '%1' , '%2', '11/24/2026', "
                                                 "'11/24/2026', 'C001',  '12/24/2026', '', '', '', '', '', '1001', "
                                                 "'11/20/2026', '36'")
                                      .arg(hosp, id));
        QCOMPARE(m_db.commandsStarting(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")),
                 (QStringList{QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '%2', '', 'BF', '', '1', '1500', "
                                             "'1001', 'OPD', 'D', ''")
                                  .arg(id, hosp),
                              QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '%2', '', 'MD', 'D001', '1', "
                                             "'800.00', '1001', 'OPD', 'P', ''")
                                  .arg(id, hosp),
                              QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '%2', '', 'MD', 'D002', '1', "
                                             "'250.50', '1001', 'OPD', 'P', ''")
                                  .arg(id, hosp)}));
        QCOMPARE(m_db.text(QStringLiteral("Select LastName From Patient_Data..tbMaster Where HospNum = '%1'").arg(hosp)),
                 QStringLiteral("BAUTISTA"));
        QCOMPARE(m_db.text(QStringLiteral("Select Sex From Patient_Data..tbMaster Where HospNum = '%1'").arg(hosp)),
                 QStringLiteral("F"));
        // No SSS number was typed: none is stored (no word put there for show).
        QCOMPARE(m_db.text(QStringLiteral("Select coalesce(SSS, '') From Patient_Data..tbMaster Where HospNum = '%1'")
                               .arg(hosp)),
                 QString());
        QCOMPARE(rows(QStringLiteral("Billing..tbZevaMaster"), QStringLiteral("IDNum = '%1'").arg(id)), 1);

        // The ledger's figures of the visit.
        db::Recordset bill = m_db.connection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {id}));
        QVERIFY(!bill.eof());
        QCOMPARE(Currency::fromVariant(bill.value(QStringLiteral("HospitalBill"))).toText(2), QStringLiteral("1500.00"));
        QCOMPARE(Currency::fromVariant(bill.value(QStringLiteral("ProfFee"))).toText(2), QStringLiteral("1050.50"));
        QCOMPARE(Currency::fromVariant(bill.value(QStringLiteral("TotalPayment"))).toText(2), QStringLiteral("0.00"));

        // The search list finds the new visit by the patient's name.
        db::Recordset list = m_db.connection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions"), {QStringLiteral("BAUTISTA")}));
        QStringList ids;
        for (; !list.eof(); list.moveNext())
            ids << list.text(QStringLiteral("IDNum"));
        QCOMPARE(ids, QStringList{id});
    }

    // An out-patient draws a consultation number; its charges carry "O".
    void registersOutPatient()
    {
        ScriptedUi ui;
        auto &f = fillNewPatient();
        setListIndex(f.cboPatientType, 0);
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        QVERIFY(f.admissionNumber().startsWith(QLatin1Char('P')));
        QVERIFY(m_db.commandsStarting(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'O'")).size() == 3);
        db::Recordset bill = m_db.connection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {f.admissionNumber()}));
        QCOMPARE(Currency::fromVariant(bill.value(QStringLiteral("HospitalBill"))).toText(2), QStringLiteral("1500.00"));
    }

    // One opening-charge line the server refuses undoes the whole
    // registration: no master record, no visit, no entry, no line. A
    // second attempt keeps the drawn hospital number and draws a new
    // admission number.
    void failingLineRollsBackEverything()
    {
        ScriptedUi ui;
        auto &f = fillNewPatient(QStringLiteral("BADDOC"));
        f.cmdOptions(0)->click();
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.messages().at(0).title, QStringLiteral("Error!"));
        QVERIFY(ui.messages().at(0).text.contains(QStringLiteral("posting refused")));
        QCOMPARE(ui.messages().at(1).text, QStringLiteral("There was an error in saving the data!"));
        QVERIFY(f.isLoaded());
        QVERIFY(!m_db.connection().inTransaction());
        const QString hosp = f.hospitalNumber();
        const QString first = f.admissionNumber();
        QCOMPARE(rows(QStringLiteral("Patient_Data..tbMaster"), QStringLiteral("HospNum = '%1'").arg(hosp)), 0);
        QCOMPARE(rows(QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("IDNum = '%1'").arg(first)), 0);
        QCOMPARE(rows(QStringLiteral("Billing..tbZevaMaster"), QStringLiteral("IDNum = '%1'").arg(first)), 0);
        QCOMPARE(rows(QStringLiteral("Billing..tbbilldailybill"), QStringLiteral("IDNum = '%1'").arg(first)), 0);
        QCOMPARE(Text(f.txtHospNum), hosp);

        ui.clear();
        f.grdProfFee->SetText(2, 2, QStringLiteral("D002"));
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        QCOMPARE(f.hospitalNumber(), hosp);
        QVERIFY(f.admissionNumber() != first);
        QCOMPARE(rows(QStringLiteral("Billing..tbbilldailybill"), QStringLiteral("IDNum = '%1'").arg(f.admissionNumber())),
                 3);
    }

    // Refusals: each message, no number drawn and nothing written.
    void refusals_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("no last name") << 0 << "Invalid patient name...";
        QTest::newRow("discharge before admission") << 1
                                                    << "Please enter a date not earlier than the Admission Date or "
                                                       "Admission Date!";
        QTest::newRow("admission before birth") << 2 << "Admission date must not be earlier than the patient's birthdate...";
        QTest::newRow("admission before 1980") << 3 << "Invalid admission date...";
        QTest::newRow("fee not a number") << 4 << "Invalid amount!\nDR. SANTOS, JOSE: \"8O0\" is not an amount (digits, one decimal "
                                                  "point, commas between thousands).";
        QTest::newRow("fee finer than a cent") << 5 << "Invalid amount!\nDR. SANTOS, JOSE: \"800.005\" has more than 2 decimals.";
    }
    void refusals()
    {
        QFETCH(int, change);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = fillNewPatient();
        switch (change) {
        case 0: setText(f.txtPatientName(0), QStringLiteral("  ")); break;
        case 1: f.dtpDcrDate->setDate(QDate(2026, 11, 19)); break;
        case 2: setText(f.txtBirthDate, QStringLiteral("12/01/2026")); break;
        case 3:
            f.dtpAdmDate->setDate(QDate(1979, 12, 31));
            setText(f.txtBirthDate, QString());
            break;
        case 4: f.grdProfFee->SetText(1, 4, QStringLiteral("8O0")); break;
        case 5: f.grdProfFee->SetText(1, 4, QStringLiteral("800.005")); break;
        }
        m_db.clearCommands();
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QVERIFY(f.isLoaded());
        QVERIFY(m_db.commandsStarting(QStringLiteral("Patient_Data..")).isEmpty()); // no number drawn
        QVERIFY(m_db.commandsStarting(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile")).isEmpty());
    }

    // A patient chosen in the master search: the names are locked, the
    // search cannot be repeated, and the save uses that hospital number.
    void registersKnownPatient()
    {
        ScriptedUi ui;
        ModalScript modal;
        modal.on(QStringLiteral("frmMasterSearch"), [](Form &w) {
            auto &m = static_cast<frmMasterSearch &>(w);
            QCOMPARE(m.LastName, QStringLiteral("DELA CRUZ"));
            m.HospNumber = QStringLiteral("1001");
            m.hide();
        });
        auto &f = forms::get<frmARRegistration>();
        f.load();
        setText(f.txtPatientName(0), QStringLiteral("DELA CRUZ"));
        f.cmdBuild(1)->click();
        QCOMPARE(Text(f.txtHospNum), QStringLiteral("1001"));
        QCOMPARE(Text(f.txtPatientName(1)), QStringLiteral("JUAN"));
        QCOMPARE(Text(f.cboCivilStatus), QStringLiteral("Married"));
        QVERIFY(!Enabled(f.txtPatientName(0)));
        QVERIFY(!Enabled(f.cmdBuild(1)));
        f.dtpAdmDate->setDate(QDate(2026, 11, 20));
        f.dtpDcrDate->setDate(QDate(2026, 11, 22));
        setText(f.txtAmount, QStringLiteral("700"));
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        QCOMPARE(f.hospitalNumber(), QStringLiteral("1001"));
        QVERIFY(m_db.commandsStarting(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum")).isEmpty());
        // Out-Patient is the default type: a consultation of the known patient.
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Patient_Data..tbOutPatient Where hospnum = '1001'")),
                 1);
        QCOMPARE(m_db.count(QStringLiteral("Select count(*) From Patient_Data..tbMaster")), 2);
    }

    // No patient chosen in the search: the number is to be generated.
    void searchChoosesNobody()
    {
        ModalScript modal;
        modal.on(QStringLiteral("frmMasterSearch"), [](Form &w) { w.hide(); });
        auto &f = forms::get<frmARRegistration>();
        f.load();
        setText(f.txtPatientName(0), QStringLiteral("NOBODY"));
        f.cmdBuild(1)->click();
        QCOMPARE(Text(f.txtHospNum), QStringLiteral("TO BE GENERATED"));
        QVERIFY(Enabled(f.txtPatientName(0)));
        QVERIFY(Enabled(f.cmdBuild(1)));
    }

    // The account's "..." with a hospital number typed takes it as typed and
    // ends its browse flag: the next code typed is looked up as typed, no
    // list opened.
    void accountFindTakenAsTyped()
    {
        ScriptedUi ui;
        accountsfixture::pickNothing();
        auto &f = fillNewPatient();
        showActive(f);
        setText(f.txtAccount(0), QStringLiteral("123456"));
        f.cmdBuild(2)->click();
        QVERIFY(!BrowseLookup);
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("123456"));
        setText(f.txtAccount(0), QStringLiteral("C002"));
        leave(f.txtAccount(0), f.txtAmount);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("BETA HEALTH PLAN"));
        QVERIFY(!ui.texts().contains(QStringLiteral("Account Code does not exist...")));
    }

    // Birth date and age rules on leaving the boxes.
    void birthDateAndAge()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmARRegistration>();
        accountsfixture::showActive(f);
        // The focus starts in the last name, which cannot be left empty.
        setText(f.txtPatientName(0), QStringLiteral("DELA CRUZ"));
        f.dtpAdmDate->setDate(QDate(2026, 11, 20));
        setText(f.txtBirthDate, QStringLiteral("11/20/2026"));
        QVERIFY(accountsfixture::leave(f.txtBirthDate, f.txtAddress(0)));
        QCOMPARE(Text(f.txtAge), QStringLiteral("0"));
        QCOMPARE(Text(f.cboCivilStatus), QStringLiteral("Single"));
        setText(f.txtBirthDate, QString());
        QVERIFY(accountsfixture::leave(f.txtBirthDate, f.txtAddress(0)));
        QVERIFY(Enabled(f.txtAge));
        setText(f.txtAge, QStringLiteral("141"));
        QVERIFY(!accountsfixture::leave(f.txtAge, f.txtAddress(0)));
        QCOMPARE(ui.texts(), QStringList{"Invalid Age..."});
        setText(f.txtAge, QStringLiteral("0"));
        QVERIFY(accountsfixture::leave(f.txtAge, f.txtAddress(0)));
        QCOMPARE(Text(f.cboCivilStatus), QStringLiteral("Child"));
    }

    // An empty last name cannot be left; a name with a suffix is refused.
    void lastNameCheck()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmARRegistration>();
        accountsfixture::showActive(f);
        QVERIFY(!accountsfixture::leave(f.txtPatientName(0), f.txtPatientName(1)));
        setText(f.txtPatientName(0), QStringLiteral("CRUZ JR"));
        QVERIFY(!accountsfixture::leave(f.txtPatientName(0), f.txtPatientName(1)));
        QCOMPARE(ui.texts(),
                 QStringList{"Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname..."});
        setText(f.txtPatientName(0), QStringLiteral(" DELA CRUZ "));
        QVERIFY(accountsfixture::leave(f.txtPatientName(0), f.txtPatientName(1)));
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("DELA CRUZ"));
    }

    // A new last name's spelling question comes up on Tab while the clerk
    // types on into the first name: the letters typed meanwhile never
    // answer it ("JUAN" pressed No with its N, kept the focus in the last
    // name and lost the first name). Yes keeps the name and the first name
    // gets the letters; No keeps the clerk in the last name, as it was.
    void spellingQuestionIgnoresTypeAhead_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("Yes: on to the first name, as typed") << true << "JUAN";
        QTest::newRow("No: back in the last name") << false << "";
    }
    void spellingQuestionIgnoresTypeAhead()
    {
        QFETCH(bool, yes);
        QFETCH(QString, firstName);
        auto &f = forms::get<frmARRegistration>();
        accountsfixture::showActive(f);
        QLineEdit *last = f.txtPatientName(0);
        QLineEdit *first = f.txtPatientName(1);
        last->setFocus();
        QTest::keyClicks(last, QStringLiteral("zzyzx"));
        QString question;
        bool openAfterTyping = false;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            QTest::keyClicks(box->focusWidget() ? box->focusWidget() : box.data(), QStringLiteral("juan"));
            QTest::qWait(300); // a button pressed by a letter clicks after a short delay
            openAfterTyping = box && box->isVisible();
            if (box && openAfterTyping)
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        QTest::keyClick(last, Qt::Key_Tab);
        QVERIFY(openAfterTyping);
        QCOMPARE(question, QStringLiteral("The last name ' ZZYZX ' may not be spelled correctly. Select the 'Yes' "
                                          "botton if correct or 'No' botton if not..."));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(yes ? first : last));
        QTRY_COMPARE(Text(first), firstName);
        QTest::qWait(50); // nothing more arrives in either box
        QCOMPARE(Text(last), QStringLiteral("ZZYZX"));
        QCOMPARE(Text(first), firstName);
    }

    // Typed on at an ordinary pace, 150 ms a key, through the spelling
    // question of a new last name: ZQWERTY, then JUAN and REYES for the
    // next two boxes. The Enter (or Tab) meant to leave the first name
    // never answers the question unseen; the clerk answers it after a pause
    // (a click, or Enter), and the keys typed meanwhile then land in the
    // boxes they were typed for. No drops them and keeps the last name.
    void typingOnThroughTheQuestion_data()
    {
        QTest::addColumn<int>("separator");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("middleName");
        QTest::newRow("Enter, Yes clicked") << int(Qt::Key_Return) << "click Yes" << "JUAN" << "REYES";
        QTest::newRow("Tab, Yes clicked") << int(Qt::Key_Tab) << "click Yes" << "JUAN" << "REYES";
        QTest::newRow("Enter, Enter after a pause") << int(Qt::Key_Return) << "Enter" << "JUAN" << "REYES";
        QTest::newRow("Tab, No clicked") << int(Qt::Key_Tab) << "click No" << "" << "";
    }
    void typingOnThroughTheQuestion()
    {
        QFETCH(int, separator);
        QFETCH(QString, answer);
        QFETCH(QString, firstName);
        QFETCH(QString, middleName);
        auto &f = forms::get<frmARRegistration>();
        accountsfixture::showActive(f);
        QLineEdit *last = f.txtPatientName(0);
        last->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(last));

        QList<Stroke> strokes;
        for (const char *word : {"ZQWERTY", "JUAN", "REYES"})
            strokes << wordStrokes(word) << Stroke{Qt::Key(separator), 0};
        // The clerk looks up once the typing is done, reads the question
        // and answers it; all of it inside the modal loop the key opened.
        bool typed = false, answered = false, seen = false;
        QStringList questions;
        std::function<void()> watch = [&] {
            if (!typed) {
                QTimer::singleShot(100, [&] { watch(); });
                return;
            }
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            seen = box;
            if (!box) {
                answered = true;
                return;
            }
            questions << box->text();
            QTimer::singleShot(1500, [&, box] {
                if (box && answer == QLatin1String("Enter"))
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
                else if (box)
                    box->button(answer == QLatin1String("click Yes") ? QMessageBox::Yes : QMessageBox::No)->click();
                answered = true;
            });
        };
        QTimer::singleShot(0, [&] { watch(); });
        typeAtClerksPace(strokes, typed);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        QVERIFY2(seen, "the question was answered while the clerk typed on");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(questions, QStringList{QStringLiteral("The last name ' ZQWERTY ' may not be spelled correctly. "
                                                       "Select the 'Yes' botton if correct or 'No' botton if not...")});
        QTRY_COMPARE(Text(f.txtPatientName(2)), middleName);
        QTest::qWait(100); // nothing more arrives
        QCOMPARE(Text(last), QStringLiteral("ZQWERTY"));
        QCOMPARE(Text(f.txtPatientName(1)), firstName);
        QCOMPARE(Text(f.txtPatientName(2)), middleName);
        if (firstName.isEmpty())
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(last));
    }

    // Esc does nothing in the window: an entry typed at the clerk's pace
    // and then Esc stays, with the window open and nothing asked.
    void escKeepsTheEntry()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmARRegistration>();
        accountsfixture::showActive(f);
        f.txtPatientName(0)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtPatientName(0)));
        bool typed = false;
        typeAtClerksPace(wordStrokes("DELA CRUZ") << Stroke{Qt::Key_Escape, 0} << Stroke{Qt::Key_Escape, 0}, typed);
        QTRY_VERIFY_WITH_TIMEOUT(typed, 20000);
        QTest::qWait(100);
        QVERIFY(f.isShown());
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("DELA CRUZ"));
        QVERIFY(ui.messages().isEmpty());
    }

    // The town and province boxes join the two with a comma only when both
    // are there: an address without them shows nothing, not a lone ",".
    void townAndProvince_data()
    {
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << " QUEZON CITY " << "METRO MANILA" << "QUEZON CITY, METRO MANILA";
        QTest::newRow("neither") << "" << "" << "";
        QTest::newRow("blanks only") << "  " << " " << "";
        QTest::newRow("town only") << "PASIG " << "" << "PASIG";
        QTest::newRow("province only") << "" << "RIZAL" << "RIZAL";
    }
    void townAndProvince()
    {
        QFETCH(QString, town);
        QFETCH(QString, province);
        QFETCH(QString, shown);
        QCOMPARE(TownProvince(town, province), shown);
    }

    // The hospital bill typed with or without separators shows with them on
    // leaving, and its line carries the figure. A third decimal is refused
    // and keeps the focus.
    void hospitalBillBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("posted"); // the amount of the "BF" line; empty: refused
        QTest::newRow("plain") << "12000" << "12,000.00" << "12000";
        QTest::newRow("with separators and cents") << "1,234.56" << "1,234.56" << "1234.56";
        QTest::newRow("one decimal") << "1234.5" << "1,234.50" << "1234.5";
        QTest::newRow("half a cent") << "1234.565" << "1234.565" << "";
    }

    void hospitalBillBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, posted);
        ScriptedUi ui;
        auto &f = fillNewPatient();
        accountsfixture::showActive(f);
        QLineEdit *bill = f.txtAmount;
        setText(bill, QString());
        bill->setFocus();
        ui.clear(); // the new last name's spelling question, answered Yes
        QTest::keyClicks(bill, typed);
        const bool left = leave(bill, f.txtAddress(0));
        QCOMPARE(Text(bill), shown);
        QCOMPARE(left, !posted.isEmpty());
        if (posted.isEmpty()) {
            QCOMPARE(ui.texts().size(), 1);
            QVERIFY(ui.texts().first().startsWith(QStringLiteral("Invalid amount!")));
            return;
        }
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        const QStringList lines = m_db.commandsStarting(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"));
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().contains(QStringLiteral("'BF', '', '1', '%1', '1001'").arg(posted)),
                 qPrintable(lines.first()));
    }

    // The doctor's code typed into the grid's editor picks the doctor and
    // moves on to the amount.
    void doctorFromGrid()
    {
        auto &f = forms::get<frmARRegistration>();
        accountsfixture::showActive(f);
        setText(f.txtPatientName(0), QStringLiteral("DELA CRUZ"));
        accountsfixture::pickCode(QStringLiteral("D002"));
        ctlGrid *g = f.grdProfFee;
        g->setRow(1);
        g->setCol(2);
        g->setFocus();
        QTRY_VERIFY(g->entry()->isVisible());
        QTest::keyClicks(g->entry(), QStringLiteral("D002"));
        QTest::keyClick(g->entry(), Qt::Key_Return);
        QTRY_COMPARE(g->GetText(1, 3), QStringLiteral("DR. LIM, ROSA"));
        QCOMPARE(g->GetText(1, 2), QStringLiteral("D002"));
        QCOMPARE(g->Col(), 4);
    }

private:
    static bool accounts_isDigits(const QString &s)
    {
        for (QChar c : s)
            if (!c.isDigit())
                return false;
        return !s.isEmpty();
    }
};

QTEST_MAIN(TestRegistration)
#include "test_registration.moc"
