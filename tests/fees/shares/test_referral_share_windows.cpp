// The referral, revocation and share windows driven by their controls on the
// May 2024 hospital: a period is posted under a number and printed with the
// ledger's figures, refused when posted again (reprint or view), revoked and
// posted again; an aging report never posts; each share scope's statement
// prints the golden file's CSV, and its reprint the same CSV.

#include "tests/fees/shares/ShareFixture.h"
#include "tests/support/TestLooks.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "fees/FeeForms.h"
#include "fees/frmERShare.h"
#include "fees/frmERShareReprinting.h"
#include "fees/frmOBShare.h"
#include "fees/frmOBShareReprinting.h"
#include "fees/frmReportDocNumRevoke.h"
#include "fees/frmReportPeriodDocReferral.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "tests/support/LedgerFigures.h"

#include <QTemporaryDir>
#include <QtTest>

using testsupport::ForgetLastReport;
using testsupport::LastReport;

using namespace forms;
using sharefixture::Printed;

namespace {

const QString kPosted = QStringLiteral("This Date Range has been Posted by Document Number: %1\n"
                                       "Click YES to REPRINT and NO to VIEW.");

QString golden(const QString &name) { return sharefixture::readText(QStringLiteral("reports/golden/") + name); }

} // namespace

class TestReferralShareWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    db::Connection &conn() { return SharedConnection(); }
    QString value(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QStringLiteral("<none>") : rs.value(0).toString();
    }
    QStringList sent(const QString &prefix)
    {
        QStringList out;
        for (const auto &e : conn().commandLog())
            if (e.sql.startsWith(prefix, Qt::CaseInsensitive))
                out << e.sql;
        return out;
    }

    // The referral window for REPORTTYPE over a period of May 2024.
    frmReportPeriodDocReferral &openPeriod(const QString &reportType, int from, int to, bool detailed)
    {
        auto &f = get<frmReportPeriodDocReferral>();
        f.ReportType = reportType;
        f.show();
        f.dtpPeriod(0)->setDate(QDate(2024, 5, from));
        f.dtpPeriod(1)->setDate(QDate(2024, 5, to));
        setValue(detailed ? f.optDetailed.get() : f.optSummary.get(), 1);
        return f;
    }

    // Presses BUTTON and returns what the modal viewer showed.
    Printed pressModal(QPushButton *button)
    {
        ModalScript modal;
        Printed p;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&p](Form &w) {
            p = sharefixture::current(w.caption());
            w.unload();
        });
        button->click();
        return p;
    }

    // Issues a share statement of SCOPE (0 all, 1 class, 2 personal) and
    // returns what the viewer shows.
    Printed issue(frmERShare &f, int from, int to, int scope, const QString &cls = QString())
    {
        f.show();
        f.dtpBeginningDate->setDate(QDate(2024, 5, from));
        f.dtpEndingDate->setDate(QDate(2024, 5, to));
        setValue(f.optOption(scope), 1);
        if (!cls.isEmpty()) {
            setText(f.txtAccount(0), cls);
            f.cmdFind->click(); // the class check, as leaving the field runs it
        }
        f.optOptions(0)->click();
        return sharefixture::current();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerReferralShareForms();
    }

    void init()
    {
        resetForms();
        QVERIFY(sharefixture::openHospital(m_dir.filePath(QStringLiteral("w%1.db").arg(++m_count))));
        components::setPickHandler([](const components::PickList &) { return -1; });
    }

    void cleanup()
    {
        resetForms();
        ForgetLastReport();
        components::setPickHandler({});
        components::releaseAll();
        SharedConnectionPtr().reset();
    }

    // "Detailed" shows "Post Transaction " in the place of "Ok".
    void reportTypeSwitchesTheButton()
    {
        auto &f = openPeriod(QStringLiteral("Doctor Referral Discount"), 1, 15, false);
        QCOMPARE(f.Label2(0)->text(), QStringLiteral("Doctor Referral Discount"));
        QVERIFY(f.cmdOkTrans->isVisible());
        QVERIFY(!f.cmdPostTrans->isVisible());
        setValue(f.optDetailed.get(), 1);
        QVERIFY(!f.cmdOkTrans->isVisible());
        QVERIFY(f.cmdPostTrans->isVisible());
        QCOMPARE(f.cmdPostTrans->text(), QStringLiteral("Post Transaction "));
    }

    // Enter in a date moves to the next control (the end date, then the
    // report type), as on every report window: a Tab inside a date picker
    // would only move to its next part.
    void enterInADateMovesOn()
    {
        auto &f = openPeriod(QStringLiteral("Doctor Referral Discount"), 1, 15, false);
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.dtpPeriod(0)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.optSummary.get()));
    }

    // Posting a period draws number 1 on the server and prints the document
    // with the ledger's figures; posting it again writes nothing and, by the
    // answer, reprints or views it under the period's own document.
    void postThenRefusePostedPeriod()
    {
        ScriptedUi ui;
        auto &f = openPeriod(QStringLiteral("DOCTOR REFERRAL DISCOUNT"), 16, 31, true);
        const Printed first = pressModal(f.cmdPostTrans);
        QCOMPARE(first.file, QStringLiteral("DoctorsReferralDiscountReportDetailed.rpt"));
        QCOMPARE(first.caption, QStringLiteral("Doctors Referral Discount Detailed Report"));
        QCOMPARE(first.values, (QStringList{"05/16/2024", "05/31/2024", "1", ""}));
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral")),
                 QStringList{"Billing..sp_ZEVA_PostDoctorsReferral '05/16/2024', '05/31/2024', '1001'"});
        // Dr. Cruz's discount of 150.50 on 1002 and Dr. Santos's fee of 1,000.00 on 1003.
        QVERIFY2(first.csv.contains("D,1,1002,\"REYES, MARIA L\",05/20/2024,0.00,150.50,(150.50)"), qPrintable(first.csv));
        QVERIFY2(first.csv.contains("D,1,1003,\"SANTOS, PEDRO M\",05/25/2024,\"1,000.00\",0.00,\"1,000.00\""),
                 qPrintable(first.csv));
        // The summary printed before posting showed the same figures.
        QCOMPARE(first.csv.contains("RF,\"1,000.00\",150.50,849.50"), true);

        for (const Answer a : {Answer::Yes, Answer::No}) {
            ui.clear();
            ui.answer(a);
            const Printed again = pressModal(f.cmdPostTrans);
            QCOMPARE(ui.texts(), QStringList{kPosted.arg(1)});
            QCOMPARE(again.values,
                     (QStringList{"05/16/2024", "05/31/2024", "", a == Answer::Yes ? QStringLiteral("0") : QStringLiteral("1")}));
            QCOMPARE(again.csv.section('\n', 1), first.csv.section('\n', 1)); // the same entries
        }
        QCOMPARE(value("select count(*) from Billing..tbDoctorsReferralHeader"), QStringLiteral("1"));
        QCOMPARE(value("select DocNum from Billing..tbDoctorLastNum"), QStringLiteral("1"));
    }

    // Another workstation posts the period between the window's check and
    // its posting: the server refuses the second posting, naming the first
    // document, and the window prints nothing.
    void serverRefusesAPeriodPostedMeanwhile()
    {
        ScriptedUi ui;
        std::unique_ptr<srv::Session> other = srv::Session::open(conn().session().fileName());
        // The other workstation's clerk is on file, as any who posts.
        other->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                                      "VALUES ('2002', 'CRUZ', 'JOSE', '-')");
        conn().setBeforeCommand([&other](const QString &sql) {
            if (sql.startsWith(QLatin1String("Billing..sp_ZEVA_PostDoctorsReferral")))
                other->execute("Billing..sp_ZEVA_PostDoctorsReferral '05/10/2024', '05/20/2024', '2002'");
        });
        auto &f = openPeriod(QStringLiteral("DOCTOR REFERRAL DISCOUNT"), 1, 15, true);
        const Printed p = pressModal(f.cmdPostTrans);
        conn().setBeforeCommand({});
        QVERIFY(p.file.isEmpty());
        QCOMPARE(ui.texts(), QStringList{"Nothing was posted. The period 05/01/2024 to 05/15/2024 is already posted under "
                                         "document number 1 (05/10/2024 to 05/20/2024)."});
        QCOMPARE(value("select count(*) from Billing..tbDoctorsReferralHeader"), QStringLiteral("1"));
        QCOMPARE(value("select EmployeeID from Billing..tbDoctorsReferralHeader"), QStringLiteral("2002"));
        QCOMPARE(value("select DocNum from Billing..tbDoctorLastNum"), QStringLiteral("1"));
    }

    // "Ok" prints the summary of a period not posted yet: the golden file's.
    void summaryPrintsTheLedgerFigures()
    {
        auto &f = openPeriod(QStringLiteral("DOCTOR REFERRAL DISCOUNT"), 16, 31, false);
        const Printed p = pressModal(f.cmdOkTrans);
        QCOMPARE(p.file, QStringLiteral("DoctorsReferralDiscountReportSummary.rpt"));
        QCOMPARE(p.caption, QStringLiteral("Doctors Referral Discount Summary Report"));
        QCOMPARE(p.values, (QStringList{"05/16/2024", "05/31/2024", "", "1"}));
        QCOMPARE(p.csv, golden(QStringLiteral("DoctorsReferralDiscountReportSummary.csv")));
        QCOMPARE(value("select count(*) from Billing..tbDoctorsReferralHeader"), QStringLiteral("0"));
    }

    // "DOCTORS RECEIVABLE" prints the summary with "Ok" and the detailed
    // list with "Post Transaction ", posting nothing; each visit's fees over
    // its doctors are the ledger's professional fees of the visit.
    void doctorsReceivablePrintsOnly()
    {
        auto &f = openPeriod(QStringLiteral("Doctors Receivable"), 1, 31, false);
        const Printed summary = pressModal(f.cmdOkTrans);
        QCOMPARE(summary.file, QStringLiteral("DoctorOutstandingBalanceSummary.rpt"));
        QCOMPARE(summary.caption, QStringLiteral("Doctors Outstanding Patient Bill"));
        QCOMPARE(summary.values, (QStringList{"05/01/2024", "05/31/2024", "[ALL]"}));
        QCOMPARE(summary.csv, golden(QStringLiteral("DoctorOutstandingBalanceSummary.csv")));

        setValue(f.optDetailed.get(), 1);
        const Printed detailed = pressModal(f.cmdPostTrans);
        QCOMPARE(detailed.file, QStringLiteral("DoctorOutstandingBalanceDetailed.rpt"));
        QCOMPARE(detailed.csv, golden(QStringLiteral("DoctorOutstandingBalanceDetailed.csv")));
        QHash<QString, Currency> fees;
        for (const QString &line : detailed.csv.split('\n')) {
            if (!line.startsWith("D,"))
                continue;
            const QStringList cells = line.split(QRegularExpression(",(?=(?:[^\"]*\"[^\"]*\")*[^\"]*$)"));
            fees[cells.at(1)] += Currency::parse(QString(cells.at(3)).remove(QLatin1Char('"')));
        }
        QCOMPARE(fees.size(), 3);
        for (auto it = fees.cbegin(); it != fees.cend(); ++it)
            QCOMPARE(it.value(), testsupport::ledgerFigures(it.key()).profFee);
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral")).isEmpty());
    }

    // An aging report's "Post Transaction " only prints its template: no
    // referral is posted and no counter row appears.
    void agingSelectorsNeverPost_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("file");
        QTest::newRow("by discharge date") << "AGING BY DCR DATE" << "AgingWAdd_Ver2_New.rpt";
        QTest::newRow("with invoice number") << "Aging With Invoice Number" << "AgingWAdd_Ver2_ByDrcrDate.rpt";
    }
    void agingSelectorsNeverPost()
    {
        QFETCH(QString, reportType);
        QFETCH(QString, file);
        ScriptedUi ui;
        auto &f = openPeriod(reportType, 1, 31, true);
        ModalScript modal;
        QString opened;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&opened](Form &w) {
            if (LastReport())
                opened = QFileInfo(LastReport()->fileName()).fileName();
            w.unload();
        });
        f.cmdPostTrans->click();
        QCOMPARE(opened, file);
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral")).isEmpty());
        QCOMPARE(value("select count(*) from Billing..tbDoctorLastNum"), QStringLiteral("0"));
        QCOMPARE(value("select count(*) from Billing..tbDoctorsReferralHeader"), QStringLiteral("0"));
    }

    // The two aging reports print the golden files of the aging fixture with
    // the values the window sends; each visit's classes add up to its
    // balance, which is the ledger's open balance of the visit, and the
    // grand total is their sum.
    void agingReportsAddUpToTheOpenBalance_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("name");
        QTest::newRow("by confinement date") << "AGING BY DCR DATE" << "AgingWAdd_Ver2_New";
        QTest::newRow("with invoice number") << "AGING WITH INVOICE NUMBER" << "AgingWAdd_Ver2_ByDrcrDate";
    }
    void agingReportsAddUpToTheOpenBalance()
    {
        QFETCH(QString, reportType);
        QFETCH(QString, name);
        SharedConnectionPtr().reset();
        QVERIFY(sharefixture::openHospital(m_dir.filePath(QStringLiteral("aging%1.db").arg(++m_count)),
                                           {QStringLiteral("reports/golden/aging_fixture.sql")}));
        auto &f = get<frmReportPeriodDocReferral>();
        f.ReportType = reportType;
        f.show();
        f.dtpPeriod(0)->setDate(QDate(2024, 1, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        const Printed p = pressModal(f.cmdOkTrans);
        QCOMPARE(p.file, name + QStringLiteral(".rpt"));
        QCOMPARE(p.caption, QStringLiteral("Doctors Outstanding Patient Bill"));
        QCOMPARE(p.values, (QStringList{"01/01/2024", "06/30/2024", "12 Rizal Avenue, Quezon City", "", "", "", "0"}));
        QCOMPARE(p.csv, golden(name + QStringLiteral(".csv")));

        static const QRegularExpression comma(QStringLiteral(",(?=(?:[^\"]*\"[^\"]*\")*[^\"]*$)"));
        const auto money = [](QString cell) { return Currency::parse(cell.remove(QLatin1Char('"'))); };
        Currency visits, total;
        int rows = 0;
        for (const QString &line : p.csv.split(QLatin1Char('\n'))) {
            const QStringList cells = line.split(comma);
            if (cells.size() < 7 || (cells.front() != QLatin1String("D") && cells.front() != QLatin1String("RF")))
                continue;
            Currency classes;
            for (qsizetype i = cells.size() - 6; i < cells.size() - 1; ++i)
                classes += money(cells.at(i));
            const Currency balance = money(cells.back());
            QVERIFY2(classes == balance, qPrintable(line));
            if (cells.front() == QLatin1String("RF")) {
                total = balance;
                continue;
            }
            QCOMPARE(balance.toString(), testsupport::ledgerFigures(cells.at(2)).balance().toString());
            visits += balance;
            ++rows;
        }
        QVERIFY(rows > 0);
        QCOMPARE(total.toString(), visits.toString());
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral")).isEmpty());
    }

    // An end after the start, or one past today, is refused before anything is sent.
    void invalidPeriodIsRefused()
    {
        ScriptedUi ui;
        auto &f = openPeriod(QStringLiteral("DOCTOR REFERRAL DISCOUNT"), 20, 10, true);
        conn().clearCommandLog();
        f.cmdPostTrans->click();
        QCOMPARE(ui.texts(), QStringList{"Invalid Report Period..."});
        QVERIFY(conn().commandLog().isEmpty());
    }

    // Revocation by the number typed with leading zeros; the status line says
    // what happened; a revoked period posts again under the next number.
    void revokeAndPostAgain()
    {
        ScriptedUi ui;
        QCOMPARE(pressModal(openPeriod(QStringLiteral("DOCTOR REFERRAL DISCOUNT"), 1, 15, true).cmdPostTrans).values.value(2),
                 QStringLiteral("1"));
        resetForms();

        auto &r = get<frmReportDocNumRevoke>();
        r.ReportType = QStringLiteral("REVOKE DOCTOR NUM");
        r.show();
        QCOMPARE(r.label2(1)->text(), QStringLiteral("REVOKE DOCTOR NUM"));
        QVERIFY(!r.lblStatus->isVisible());
        setText(r.txtDocNum, QStringLiteral("00A"));
        QCOMPARE(r.lblStatus->text(), QStringLiteral("Invalid Character!"));
        QVERIFY(r.lblStatus->isVisible());
        setText(r.txtDocNum, QStringLiteral("001"));
        QVERIFY(!r.lblStatus->isVisible());

        ui.clear();
        ui.answer(Answer::No);
        r.cmdOK->click();
        QCOMPARE(ui.texts(), QStringList{"Do you really want to revoke Document Number:001"});
        QVERIFY(sent(QStringLiteral("Billing..sp_ZEVA_RevokeDoctorsReferral")).isEmpty());

        ui.answer(Answer::Yes);
        r.cmdOK->click();
        QCOMPARE(r.lblStatus->text(), QStringLiteral("Document Number: 1 Revoked."));
        QCOMPARE(value("select Status from Billing..tbDoctorsReferralHeader where DocNum = '1'"), QStringLiteral("C"));
        QCOMPARE(value("select count(*) from Billing..TbDoctorsReferral"), QStringLiteral("0"));

        ui.answer(Answer::Yes);
        r.cmdOK->click();
        QCOMPARE(r.lblStatus->text(), QStringLiteral("Document Number 1 is already revoked."));
        setText(r.txtDocNum, QStringLiteral("17"));
        ui.answer(Answer::Yes);
        r.cmdOK->click();
        QCOMPARE(r.lblStatus->text(), QStringLiteral("Document Number 17 does not exist."));
        setText(r.txtDocNum, QString());
        ui.answer(Answer::Yes);
        r.cmdOK->click();
        QCOMPARE(r.lblStatus->text(), QStringLiteral("Unable to Process Character!"));
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_RevokeDoctorsReferral")).size(), 3);
        r.unload();

        const Printed again = pressModal(openPeriod(QStringLiteral("DOCTOR REFERRAL DISCOUNT"), 1, 15, true).cmdPostTrans);
        QCOMPARE(again.values, (QStringList{"05/01/2024", "05/15/2024", "2", ""}));
        QCOMPARE(value("select count(*) from Billing..TbDoctorsReferral where DocNum = '2'"), QStringLiteral("2"));
    }

    // Each scope's statement, issued in the window, prints the golden file;
    // the three numbers are drawn in turn, and the window closes.
    void shareStatementsOfEachScope()
    {
        ScriptedUi ui;
        struct Case {
            int from, to, scope;
            const char *cls, *number, *golden, *className;
        };
        const Case cases[] = {{1, 10, 0, "", "00000001", "ERShare_All.csv", ""},
                              {11, 20, 1, "CORP", "00000002", "ERShare_Class.csv", "CORPORATE ACCOUNTS"},
                              {11, 31, 2, "", "00000003", "ERShare_Personal.csv", ""}};
        for (const Case &c : cases) {
            auto &f = get<frmERShare>();
            const Printed p = issue(f, c.from, c.to, c.scope, QString::fromLatin1(c.cls));
            QVERIFY2(ui.texts().isEmpty(), qPrintable(ui.texts().join('\n')));
            QCOMPARE(p.file, QStringLiteral("ERShare.rpt"));
            QCOMPARE(p.values, (QStringList{c.number, Address1, QDate(2024, 5, c.from).toString("MM/dd/yyyy"),
                                            QDate(2024, 5, c.to).toString("MM/dd/yyyy"), c.className}));
            QCOMPARE(p.csv, golden(QString::fromLatin1(c.golden)));
            QVERIFY(!f.isLoaded());
        }
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateERShareNumber")),
                 (QStringList{"Billing..sp_ZEVA_UpdateERShareNumber '05/01/2024', '05/10/2024', '00000001', '', 'N'",
                              "Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/20/2024', '00000002', 'CORP', 'N'",
                              "Billing..sp_ZEVA_UpdateERShareNumber '05/11/2024', '05/31/2024', '00000003', '', 'Y'"}));
        QCOMPARE(sent(QStringLiteral("BILLING..sp_ZEVA_SaveERShare")).value(2),
                 QStringLiteral("BILLING..sp_ZEVA_SaveERShare '05/11/2024', '05/31/2024', '00000003', '', 'DIAZ, JUAN M.'"));

        auto &ob = get<frmOBShare>();
        const Printed p = issue(ob, 1, 31, 0);
        QCOMPARE(p.file, QStringLiteral("OBShare.rpt"));
        QCOMPARE(p.values.value(0), QStringLiteral("00000001"));
        QCOMPARE(p.csv, golden(QStringLiteral("OBShare.csv")));
    }

    // "Bus. Class" needs a code: nothing is drawn without one. A code left
    // in the field under another scope is neither numbered nor saved nor
    // printed. A statement with nothing to bill gives its number back.
    void shareScopeRules()
    {
        ScriptedUi ui;
        auto &f = get<frmERShare>();
        f.show();
        f.dtpBeginningDate->setDate(QDate(2024, 5, 11));
        f.dtpEndingDate->setDate(QDate(2024, 5, 20));
        QVERIFY(f.optOption(1)->isChecked());
        QVERIFY(f.txtAccount(0)->isEnabled());
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please enter the business class code of the statement."});
        QVERIFY(f.isLoaded());
        QCOMPARE(value("select ERShareNum from Billing..tbZevaLastNumber"), QStringLiteral("0"));

        setText(f.txtAccount(0), QStringLiteral("CORP"));
        f.cmdFind->click();
        QCOMPARE(f.txtAccount(1)->text(), QStringLiteral("CORPORATE ACCOUNTS"));
        setValue(f.optOption(0), 1);
        QVERIFY(!f.txtAccount(0)->isEnabled());
        QCOMPARE(f.txtAccount(0)->text(), QStringLiteral("CORP"));
        ui.clear();
        f.dtpBeginningDate->setDate(QDate(2024, 4, 1));
        f.dtpEndingDate->setDate(QDate(2024, 4, 30));
        f.optOptions(0)->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().front().startsWith("No statement was issued. There is nothing to bill"), qPrintable(ui.texts().front()));
        QCOMPARE(value("select ERShareNum from Billing..tbZevaLastNumber"), QStringLiteral("0"));
        QCOMPARE(value("select count(*) from Billing..tbZevaShareStatement"), QStringLiteral("0"));

        ui.clear();
        const Printed p = issue(f, 1, 10, 0);
        QCOMPARE(p.values, (QStringList{"00000001", Address1, "05/01/2024", "05/10/2024", ""}));
        QCOMPARE(sent(QStringLiteral("BILLING..sp_ZEVA_SaveERShare")),
                 QStringList{"BILLING..sp_ZEVA_SaveERShare '05/01/2024', '05/10/2024', '00000001', '', 'DIAZ, JUAN M.'"});
    }

    // A class code that names no class empties both fields and keeps the focus.
    void unknownClassIsRefused()
    {
        ScriptedUi ui;
        auto &f = get<frmERShare>();
        f.show();
        setText(f.txtAccount(0), QStringLiteral("NOPE"));
        f.cmdFind->click();
        QCOMPARE(ui.texts(), QStringList{"Business Class Code does not exist..."});
        QCOMPARE(f.txtAccount(0)->text(), QString());
        QCOMPARE(f.txtAccount(1)->text(), QString());
    }

    // The reprint of a statement found by its number prints the same CSV as
    // its issue, with the class name of the statement's own account.
    void reprintGivesTheSameStatement()
    {
        ScriptedUi ui;
        const Printed original = issue(get<frmERShare>(), 11, 20, 1, QStringLiteral("CORP"));
        QVERIFY(!original.csv.isEmpty());
        ForgetLastReport();

        for (const QString key : {QStringLiteral("1"), QStringLiteral("CORP")}) {
            auto &r = get<frmERShareReprinting>();
            r.show();
            setText(r.txtAccount(0), key);
            QVERIFY(r.LoadShare());
            QCOMPARE(r.grid()->TextMatrix(1, 2), QStringLiteral("00000001"));
            QCOMPARE(r.grid()->TextMatrix(1, 3), QStringLiteral("CORP"));
            QCOMPARE(r.grid()->TextMatrix(0, 2), QStringLiteral("ER SHARE #"));
            r.fltOptions(0)->click();
            const Printed again = sharefixture::current();
            QCOMPARE(again.values, original.values);
            QCOMPARE(again.csv, original.csv);
            QVERIFY(!r.isLoaded());
            ForgetLastReport();
        }
    }

    // OK before any search asks for a row and prints nothing; an unknown
    // number says so.
    void reprintNeedsAStatement()
    {
        ScriptedUi ui;
        auto &r = get<frmOBShareReprinting>();
        r.show();
        QCOMPARE(r.grid()->objectName(), QStringLiteral("grdOBShare"));
        r.fltOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please select OB Share number from the grid!\nNote: Be sure you have searched records"});
        QVERIFY(!LastReport());
        setText(r.txtAccount(0), QStringLiteral("5"));
        QVERIFY(!r.LoadShare());
        QVERIFY(!r.grid()->isEnabled());
    }
};

QTEST_MAIN(TestReferralShareWindows)
#include "test_referral_share_windows.moc"
