// The disbursement window driven by its controls on the small hospital: the
// modes as the main window sets them, the card and check lists, an excluded
// row, posting (once; nothing half-posted), unposting and the remittance
// date, with the commands it sends.
#include "tests/fees/DisbursementFixture.h"
#include "tests/support/TestLooks.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "app/ReportViewerBase.h"
#include "fees/FeeForms.h"
#include "fees/frmAcctConso.h"
#include "fees/frmPerDoctorPerOR.h"
#include "lookup/ctlGrid.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/LastReport.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "program/commands/MainCommands.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::LastReportDocument;

using namespace forms;
using namespace disbfixture;

namespace {

const QDate From(2026, 11, 1);
const QDate To(2026, 11, 30);

QStringList sent(const QString &prefix)
{
    QStringList out;
    for (const auto &e : SharedConnection().commandLog())
        if (e.sql.startsWith(prefix, Qt::CaseInsensitive))
            out << e.sql;
    return out;
}

// Row R of a grid: "doctor visit amount net".
QString row(ctlGrid *g, int r)
{
    return QStringList{g->GetText(r, 3), g->GetText(r, 5), g->GetText(r, 7), g->GetText(r, 11)}
        .join(QLatin1Char(' '))
        .trimmed();
}

QStringList listed(ctlGrid *g)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << row(g, r);
    return out;
}

} // namespace

class TestDisbursementWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int count = 0;
    QString file;

    db::Connection &conn() { return SharedConnection(); }

    frmPerDoctorPerOR &open(const QString &command)
    {
        commands::RunMainCommand(command);
        auto &f = get<frmPerDoctorPerOR>();
        for (int i = 0; i < 6; i += 2) {
            f.dtpReportDate(i)->setDate(From);
            f.dtpReportDate(i + 1)->setDate(To);
        }
        return f;
    }

    QString keys() { return scalar(conn(), QStringLiteral("select count(*) from Billing..tbZevaDoctorsPostingKey")); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerDisbursementForms();
    }
    void init()
    {
        QVERIFY(openHospital(dir.filePath(QStringLiteral("w%1.db").arg(++count)), file));
        ClientName = QStringLiteral("KQF");
        EmployeeCode = QStringLiteral("1001"); // as after the login
    }
    void cleanup()
    {
        closeHospital();
        EmployeeCode.clear();
    }

    void opensAsTheDetailsCommandSetsIt()
    {
        commands::RunMainCommand(QStringLiteral("mnuDetails"));
        auto &f = get<frmPerDoctorPerOR>();
        QVERIFY(f.isShown());
        QCOMPARE(f.ReportType, qint16(1));
        for (int i = 0; i <= 6; ++i)
            QCOMPARE(f.dtpReportDate(i)->date(), QDate::currentDate());
        QCOMPARE(f.SSTab1->currentIndex(), 0);
        for (QObject *o : {static_cast<QObject *>(f.optInPatient), static_cast<QObject *>(f.optReportOption(2)),
                           static_cast<QObject *>(f.optAll), static_cast<QObject *>(f.optCC)})
            QCOMPARE(Value(o), 1);
        QVERIFY(Enabled(f.OptOutPatientCard) && Enabled(f.optOutPatientCheck));
        QVERIFY(Visible(f.fraGroupType) && !Enabled(f.control(QStringLiteral("optGroupWTax"))));
        QVERIFY(!Visible(f.chkCheck) && !Visible(f.control(QStringLiteral("Frame10"))));
        QCOMPARE(f.property("StartDate").toString(), QString());
    }

    // Enter in a date of any tab moves to the next date, as on every report
    // window: a Tab inside a date picker would only move to its next part.
    void enterInADateMovesOn_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("from");
        QTest::newRow("details") << 0 << 0;
        QTest::newRow("card") << 1 << 2;
        QTest::newRow("check") << 2 << 4;
    }
    void enterInADateMovesOn()
    {
        QFETCH(int, tab);
        QFETCH(int, from);
        auto &f = open(QStringLiteral("mnuDetails"));
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.SSTab1->setCurrentIndex(tab);
        f.dtpReportDate(from)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpReportDate(from)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpReportDate(from + 1)));
    }

    // Generate, take a row out, post: only what is listed is disbursed, once.
    void cardListPostedOnce()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        f.ctlCheck->SetText(1, 3, QStringLiteral("X")); // generating empties the other list too
        f.cmdGenerate->click();
        QCOMPARE(listed(f.ctlCard), (QStringList{"D01 5001 1,100.00 975.00", "D02 5001 333.33 325.00"}));
        QCOMPARE(f.ctlCard->GetText(1, 1), QStringLiteral("11/05/2026"));
        QCOMPARE(f.ctlCard->GetText(1, 9), QStringLiteral("100.00"));
        QCOMPARE(f.ctlCard->GetText(1, 10), QStringLiteral("2.50"));
        QCOMPARE(f.ctlCard->GetText(1, 12), QStringLiteral("11/05/2026"));
        QCOMPARE(f.ctlCard->GetText(1, 14), QStringLiteral("VISA"));
        QCOMPARE(f.ctlCheck->GetText(1, 3), QString());

        f.ctlCard->setRow(2);
        ui.answer(Answer::Yes);
        f.cmdOption3->click();
        QCOMPARE(listed(f.ctlCard), (QStringList{"D01 5001 1,100.00 975.00", ""}));

        conn().clearCommandLog();
        f.cmdCardPost->click();
        // Asked first, with what the list holds; the document named after.
        QCOMPARE(ui.texts().at(ui.texts().size() - 2),
                 QStringLiteral("Post the card disbursement of 11/01/2026 to 11/30/2026 (in-patients): 1 item, total "
                                "1,100.00, net 975.00?"));
        QCOMPARE(ui.texts().last(), QStringLiteral("Charges successfully updated! Document I261130CD."));
        // The listed line (4, the first card payment) and the posting record, in one step.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate_Card")),
                 QStringList{"Billing..sp_ZEVA_Update_DocPostingDate_Card '11/01/2026', '11/30/2026', '1001', 'I', '4'"});
        QVERIFY(sent(QStringLiteral("Billing..sp_Zeva_PostDoctorsReport")).isEmpty());
        QCOMPARE(stampedUnder(conn(), QStringLiteral("I261130CD")), QStringList{"5001 D01 OR1"});
        // The list is generated again: what is left.
        QCOMPARE(listed(f.ctlCard), QStringList{"D02 5001 333.33 325.00"});

        // The same period again is refused, naming who posted it.
        f.cmdCardPost->click();
        QVERIFY2(ui.texts().last().startsWith(QStringLiteral(
                     "Transaction for 11/01/2026 to 11/30/2026 has already been posted by 1001 last ")),
                 qPrintable(ui.texts().last()));
        QCOMPARE(stampedUnder(conn(), QStringLiteral("I261130CD")), QStringList{"5001 D01 OR1"});
        QCOMPARE(keys(), QStringLiteral("1"));
    }

    // "View Posted Transaction" after a card list was posted with a row
    // taken out prints what was posted: 1,100.00 / 975.00 of D01, not the
    // 333.33 of D02 left out.
    void viewPostedPrintsThePosting()
    {
        ScriptedUi ui;
        ModalScript modal;
        QString printed;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&printed](Form &w) {
            printed = QString::fromUtf8(report::csvText(*LastReportDocument()));
            w.unload();
        });
        ReportFolder = ClientReportFolder(ClientName);
        auto &f = open(QStringLiteral("mnuSummary"));
        f.cmdGenerate->click();
        f.ctlCard->setRow(2);
        ui.answer(Answer::Yes);
        f.cmdOption3->click();
        ui.answer(Answer::Yes);
        f.cmdCardPost->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Charges successfully updated! Document I261130CD."));
        ui.answer(Answer::No); // the workbook
        f.cmdViewCard->click();
        QVERIFY2(printed.contains(QStringLiteral("\nRF,\"1,100.00\",100.00,975.00")), qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("333.33")), qPrintable(printed));
    }

    // A row taken out is not disbursed even when another listed row has the
    // same doctor and visit: the posting disburses the listed lines.
    void excludedRowOfTheSameVisit_data()
    {
        QTest::addColumn<int>("excluded");        // the row taken out
        QTest::addColumn<QString>("disbursed");   // amounts stamped, in line order (the extra line is the last)
        QTest::addColumn<QStringList>("left");    // the list afterwards
        // Rows: 1 D01 1,100.00 (line 4), 2 D01 50.00 (the extra line), 3 D02 333.33.
        QTest::newRow("the first of the two") << 1 << "333.33|50"
                                              << QStringList{"D01 5001 1,100.00 975.00"};
        QTest::newRow("the second of the two") << 2 << "1000|333.33"
                                               << QStringList{"D01 5001 50.00 48.75"};
    }
    void excludedRowOfTheSameVisit()
    {
        QFETCH(int, excluded);
        QFETCH(QString, disbursed);
        QFETCH(QStringList, left);
        testsupport::query(conn(), QStringLiteral(
            "insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, "
            "AccountNum, TransDate) values ('5001', '000101', 'OR1', 'FP', 'D01', 50, 'P', 'S', 'PERSONAL', "
            "'2026-11-05 10:00:30.000')"));
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        f.cmdGenerate->click();
        // 50.00 less 2.5% (1.25) is 48.75.
        QCOMPARE(listed(f.ctlCard), (QStringList{"D01 5001 1,100.00 975.00", "D01 5001 50.00 48.75",
                                                 "D02 5001 333.33 325.00"}));
        f.ctlCard->setRow(excluded);
        ui.answer(Answer::Yes);
        f.cmdOption3->click();
        f.cmdCardPost->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Charges successfully updated! Document I261130CD."));
        QStringList amounts;
        db::Recordset rs = testsupport::query(conn(), QStringLiteral(
            "select Amount from Billing..tbbilldailybill where DocNumber = 'I261130CD' order by LineID"));
        for (; !rs.eof(); rs.moveNext())
            amounts << rs.value(0).toString();
        QCOMPARE(amounts.join(QLatin1Char('|')), disbursed);
        QCOMPARE(listed(f.ctlCard), left);
    }

    // A list never generated (or all taken out) posts nothing and records no key.
    void nothingListedNothingPosted()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        conn().clearCommandLog();
        f.cmdPostCheck->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("There is no item in the list to post. Generate the list first."));
        QVERIFY(sent(QStringLiteral("Billing..")).isEmpty());
        QCOMPARE(keys(), QStringLiteral("0"));
    }

    // Esc does not generate the check list again (and so keeps the card list).
    void escapeKeepsTheLists()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        f.SSTab1->setCurrentIndex(1);
        f.cmdGenerate->click();
        const QStringList before = listed(f.ctlCard);
        QCOMPARE(before.size(), 2);
        QTest::keyClick(f.window(), Qt::Key_Escape);
        QCOMPARE(listed(f.ctlCard), before);
    }

    // Rates show as stored: a card rate of 2.503 % beside the net worked at
    // it (it showed "2.50"), a check without a charge as "0.00" (it showed ".00").
    void ratesShownAsStored()
    {
        ScriptedUi ui;
        conn().execute("update Billing..tbCashORTender set ChargePercent = 2.503 where RefNum = 'OR1'");
        // A name longer than its column was made for.
        conn().execute("update Patient_Data..tbMaster set LastName = 'DELA CRUZ-VILLANUEVA DE LOS SANTOS' "
                                      "where HospNum = '000101'");
        auto &f = open(QStringLiteral("mnuSummary"));
        f.cmdGenerate->click();
        QCOMPARE(f.ctlCard->GetText(1, 10), QStringLiteral("2.503"));
        // Every listed value shows whole: the visit, the names, the amounts.
        FlexGrid *g = f.ctlCard->grid();
        const QFontMetrics fm(g->font());
        for (int c = 1; c <= 14; ++c)
            for (int r = 1; r < g->Rows(); ++r)
                QVERIFY2(FlexGrid::twipsToPixels(g->ColWidth(c)) > fm.horizontalAdvance(g->TextMatrix(r, c)),
                         qPrintable(QStringLiteral("column %1: %2").arg(c).arg(g->TextMatrix(r, c))));
        setValue(f.optOutPatient, 1);
        f.cmdGenerateCheck->click();
        QCOMPARE(f.ctlCheck->GetText(2, 5), QStringLiteral("5001"));
        QCOMPARE(f.ctlCheck->GetText(2, 10), QStringLiteral("0.00"));
    }

    // The check posting keys the list by the check tab's own patient option,
    // not the main tab's.
    void checkListKeyedByItsOwnTab()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        setValue(f.optOutPatient, 1);
        f.cmdGenerateCheck->click();
        QCOMPARE(listed(f.ctlCheck), (QStringList{"D01 5001 2,200.00 2,000.00", "D02 5001 450.00 450.00"}));
        conn().clearCommandLog();
        f.cmdPostCheck->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Charges successfully updated! Document I261130CH."));
        // Before the question, and again inside the posting's transaction.
        QCOMPARE(sent(QStringLiteral("Billing..sp_Zeva_CheckDocPosted")),
                 QStringList(2, "Billing..sp_Zeva_CheckDocPosted '11/01/2026', '11/30/2026', '1001', 'CH', 'I'"));
        QCOMPARE(stampedUnder(conn(), QStringLiteral("I261130CH")), (QStringList{"5001 D01 OR2", "5001 D02 OR7"}));
    }

    // Another workstation disbursed one of the listed payments meanwhile:
    // the posting fails as a whole, nothing of it stays.
    void failureMidPostLeavesNothing()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        f.cmdGenerateCheck->click();
        auto other = db::Connection::open(file);
        other->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) "
                                      "VALUES ('2002', 'CRUZ', 'JOSE', '-')");
        // D02's check of 11/20 (line 7), posted there as the list of that day.
        other->execute("Billing..sp_ZEVA_Update_DocPostingDate '11/20/2026', '11/20/2026', '2002', 'I', '7'");
        const QStringList before = stamps(conn());
        f.cmdPostCheck->click();
        QVERIFY2(ui.texts().last().startsWith(
                     QStringLiteral("An error occurred while updating the charges! Nothing was posted.")),
                 qPrintable(ui.texts().last()));
        QCOMPARE(stamps(conn()), before);
        QCOMPARE(keys(), QStringLiteral("1")); // the other workstation's list of 11/20 only
        QVERIFY(!conn().inTransaction());
    }

    // Mode 7: the posted check list is taken back; a second time says so.
    void unpostRestoresTheLines()
    {
        ScriptedUi ui;
        const QStringList before = stamps(conn());
        auto &f = open(QStringLiteral("mnuSummary"));
        f.cmdGenerateCheck->click();
        f.cmdPostCheck->click();
        QCOMPARE(stampedUnder(conn(), QStringLiteral("I261130CH")).size(), 2);

        open(QStringLiteral("mnuUnpost"));
        QCOMPARE(f.ReportType, qint16(7));
        QCOMPARE(Caption(f.cmdView), QStringLiteral("Unpost Transaction"));
        QVERIFY(Visible(f.fraTransType));
        setValue(f.optCheck, 1);
        conn().clearCommandLog();
        f.cmdView->click();
        QCOMPARE(ui.texts().at(ui.texts().size() - 2),
                 QStringLiteral("Unpost document I261130CH, the check disbursement of 11/01/2026 to 11/30/2026 "
                                "(in-patients): 2 items, total 2,650.00, net 2,450.00?"));
        QCOMPARE(ui.texts().last(), QStringLiteral("Transaction successfully unposted! Document I261130CH."));
        QCOMPARE(sent(QStringLiteral("Billing..sp_Zeva_UnpostDisbursement")),
                 QStringList{"Billing..sp_Zeva_UnpostDisbursement '11/01/2026', '11/30/2026', '1001', 'CH', 'I'"});
        QCOMPARE(stamps(conn()), before);
        f.cmdView->click();
        QVERIFY2(ui.texts().last().startsWith(QStringLiteral("Nothing was unposted.")), qPrintable(ui.texts().last()));
        // "AR Patient" has its own type: no choice of tender.
        setValue(f.optAR, 1);
        QVERIFY(!Visible(f.fraTransType));
    }

    // One out-patient period: the card, check and cash payments each posted
    // once from their tab, asked first (period, type, total) and their
    // document named after; then each unposted alone from mode 7, the other
    // two staying posted.
    void outPatientPeriodEachTenderAlone_data()
    {
        QTest::addColumn<QString>("option"); // the transaction type chosen to unpost
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("question");
        QTest::newRow("card") << "optCard" << "O261130CD"
                              << "Unpost document O261130CD, the card disbursement of 11/01/2026 to 11/30/2026 "
                                 "(out-patients): 1 item, total 600.00, net 585.00?";
        QTest::newRow("check") << "optCheck" << "O261130CH"
                               << "Unpost document O261130CH, the check disbursement of 11/01/2026 to 11/30/2026 "
                                  "(out-patients): 1 item, total 400.00, net 400.00?";
        QTest::newRow("cash") << "optCC" << "O261130CC"
                              << "Unpost document O261130CC, the cash disbursement of 11/01/2026 to 11/30/2026 "
                                 "(out-patients): 1 item, total 800.00, net 800.00?";
    }
    void outPatientPeriodEachTenderAlone()
    {
        QFETCH(QString, option);
        QFETCH(QString, doc);
        QFETCH(QString, question);
        addOutPatientTenders(conn());
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        // Card: OR8, 600.00 less 2.5 % = 585.00.
        setValue(f.OptOutPatientCard, 1);
        f.cmdGenerate->click();
        QCOMPARE(listed(f.ctlCard), QStringList{"D02 P7001 600.00 585.00"});
        ui.answer(Answer::Yes);
        f.cmdCardPost->click();
        QCOMPARE(ui.texts().mid(ui.texts().size() - 2),
                 (QStringList{"Post the card disbursement of 11/01/2026 to 11/30/2026 (out-patients): 1 item, total "
                              "600.00, net 585.00?",
                              "Charges successfully updated! Document O261130CD."}));
        // Check: OR9, 400.00.
        setValue(f.optOutPatientCheck, 1);
        f.cmdGenerateCheck->click();
        QCOMPARE(listed(f.ctlCheck), QStringList{"D01 P7001 400.00 400.00"});
        ui.answer(Answer::Yes);
        f.cmdPostCheck->click();
        QCOMPARE(ui.texts().mid(ui.texts().size() - 2),
                 (QStringList{"Post the check disbursement of 11/01/2026 to 11/30/2026 (out-patients): 1 item, total "
                              "400.00, net 400.00?",
                              "Charges successfully updated! Document O261130CH."}));
        // Cash: OR6, 800.00; No first leaves it unposted.
        setValue(f.optOutPatient, 1);
        ui.answer(Answer::No);
        f.cmdPost->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Post the cash disbursement of 11/01/2026 to 11/30/2026 "
                                                   "(out-patients): 1 item, total 800.00, net 800.00?"));
        QVERIFY(stampedUnder(conn(), QStringLiteral("O261130CC")).isEmpty());
        ui.answer(Answer::Yes);
        f.cmdPost->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Disbursement successfully posted! Document O261130CC."));
        const QStringList posted = stamps(conn());
        const QMap<QString, QString> lineOf{{QStringLiteral("O261130CC"), QStringLiteral("P7001 D01 OR6")},
                                           {QStringLiteral("O261130CD"), QStringLiteral("P7001 D02 OR8")},
                                           {QStringLiteral("O261130CH"), QStringLiteral("P7001 D01 OR9")}};
        for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it)
            QCOMPARE(stampedUnder(conn(), it.key()), QStringList{it.value()});
        // Each once: the lists, generated again after their posting, hold
        // nothing more; the cash posting again is refused before any question.
        for (QPushButton *b : {static_cast<QPushButton *>(f.cmdCardPost), static_cast<QPushButton *>(f.cmdPostCheck)}) {
            b->click();
            QCOMPARE(ui.texts().last(), QStringLiteral("There is no item in the list to post. Generate the list first."));
        }
        const int asked = ui.texts().size();
        f.cmdPost->click();
        QCOMPARE(ui.texts().size(), asked + 1);
        QVERIFY2(ui.texts().last().startsWith(QStringLiteral(
                     "Transaction for 11/01/2026 to 11/30/2026 has already been posted by 1001 last ")),
                 qPrintable(ui.texts().last()));
        QCOMPARE(stamps(conn()), posted);

        // Unposted alone from the maintenance window, asked first.
        open(QStringLiteral("mnuUnpost"));
        setValue(f.optOutPatient, 1);
        QVERIFY(Visible(f.fraTransType));
        setValue(f.control(option), 1);
        ui.answer(Answer::Yes);
        f.cmdView->click();
        QCOMPARE(ui.texts().mid(ui.texts().size() - 2),
                 (QStringList{question, "Transaction successfully unposted! Document " + doc + "."}));
        for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it)
            QCOMPARE(stampedUnder(conn(), it.key()), it.key() == doc ? QStringList{} : QStringList{it.value()});
        QCOMPARE(keys(), QStringLiteral("2"));
    }

    // Mode 6: the remittance date goes on the posted document; a number no
    // posting carries changes nothing and writes no log row.
    void remittanceDate()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuSummary"));
        f.cmdGenerateCheck->click();
        f.cmdPostCheck->click();
        open(QStringLiteral("mnuAcct"));
        QVERIFY(Visible(f.control(QStringLiteral("Frame10"))) && Visible(f.fraTransType));
        setValue(f.optCheck, 1);
        f.dtpReportDate(6)->setDate(QDate(2026, 12, 5));
        conn().clearCommandLog();
        f.cmdUpdate->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Remittance Date successfully updated!"));
        QCOMPARE(sent(QStringLiteral("Update Billing..tbbillPostedDisbHeader")),
                 QStringList{"Update Billing..tbbillPostedDisbHeader set RemittanceDate = '12/05/2026' where "
                             "DocNumber = 'I261130CH'"});
        QCOMPARE(scalar(conn(), QStringLiteral("select RemittanceDate from Billing..tbbillPostedDisbHeader")).left(10),
                 QStringLiteral("2026-12-05"));
        QCOMPARE(scalar(conn(), QStringLiteral("select DocNum + ' ' + RemittanceDate + ' ' + UserID from "
                                               "Billing..tbZevaRemittanceLog")),
                 QStringLiteral("I261130CH 12/05/2026 1001"));
        setValue(f.optCard, 1);
        f.cmdUpdate->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("No posted disbursement has the document number I261130CD; the "
                                                   "remittance date was not updated."));
        QCOMPARE(scalar(conn(), QStringLiteral("select count(*) from Billing..tbZevaRemittanceLog")), QStringLiteral("1"));
        // Out-patients choose their tender as in-patients do: each is a document.
        setValue(f.optOutPatient, 1);
        QVERIFY(Visible(f.fraTransType));
        setValue(f.optInPatient, 1);
        QVERIFY(Visible(f.fraTransType));
    }

    void documentNumber_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("doc");
        QTest::newRow("in-patient card") << "optInPatient" << "optCard" << QDate(2009, 1, 3) << "I090103CD";
        QTest::newRow("in-patient check") << "optInPatient" << "optCheck" << QDate(2022, 4, 15) << "I220415CH";
        QTest::newRow("in-patient cash") << "optInPatient" << "optCC" << QDate(2022, 4, 15) << "I220415CC";
        QTest::newRow("out-patient card") << "optOutPatient" << "optCard" << QDate(2022, 4, 15) << "O220415CD";
        QTest::newRow("out-patient check") << "optOutPatient" << "optCheck" << QDate(2022, 4, 15) << "O220415CH";
        QTest::newRow("out-patient cash") << "optOutPatient" << "optCC" << QDate(2022, 4, 15) << "O220415CC";
        QTest::newRow("cash patient") << "optCash" << "optCheck" << QDate(2022, 12, 31) << "C221231CA";
        QTest::newRow("AR patient") << "optAR" << "optCC" << QDate(2022, 12, 31) << "A221231AR";
    }
    void documentNumber()
    {
        QFETCH(QString, patient);
        QFETCH(QString, type);
        QFETCH(QDate, to);
        QFETCH(QString, doc);
        auto &f = open(QStringLiteral("mnuAcct"));
        setValue(f.control(patient), 1);
        setValue(f.control(type), 1);
        f.dtpReportDate(1)->setDate(to);
        QCOMPARE(f.RemittanceDocNumber(), doc);
    }

    // Enter in the doctor box names the doctor chosen as the server names
    // him (the code search's DoctorTitle): worked by hand, "DR. " + LAST +
    // ", " + FIRST, each part trimmed, the comma kept without a first name.
    void doctorChosenIsNamedAsTheServerNamesHim_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("name");
        QTest::newRow("last and first") << "D01" << "DR. SANTOS, ANA";
        QTest::newRow("blank first") << "D08" << "DR. LIM,";
        QTest::newRow("NULL first") << "D09" << "DR. GO,";
        QTest::newRow("blanks around each part") << "D07" << "DR. TAN, EVA";
    }
    void doctorChosenIsNamedAsTheServerNamesHim()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, name);
        {
            testsupport::engineScript(conn().session(), QStringLiteral(
                "INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                "('D07', ' TAN ', ' EVA '), ('D08', 'LIM', ''), ('D09', 'GO', NULL)"));
        }
        auto &f = open(QStringLiteral("mnuDetails"));
        f.txtDoctorID->setText(doctor);
        QTest::keyClick(f.txtDoctorID, Qt::Key_Return);
        QCOMPARE(f.txtDoctorID->text().trimmed(), doctor);
        QCOMPARE(f.txtDoctorName->text(), name);
    }

    // Mode 8: one doctor's local copy of the in-patients, once.
    void finalPostingPerDoctor()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("mnuLocalPosting"));
        QVERIFY(Visible(f.cmdPost) && Value(f.optLocal) == 1 && Value(f.optReportOption(3)) == 1);
        f.txtDoctorID->setText(QStringLiteral(" D02 "));
        conn().clearCommandLog();
        f.cmdPost->click();
        QCOMPARE(ui.texts().at(ui.texts().size() - 2),
                 QStringLiteral("Post the cash disbursement of 11/01/2026 to 11/30/2026 (in-patients): 1 item, total "
                                "250.00, net 250.00, doctor D02?"));
        QCOMPARE(ui.texts().last(), QStringLiteral("Disbursement successfully posted! Document I261130CC."));
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_PostDisbursement")),
                 QStringList{"Billing..sp_ZEVA_PostDisbursement '11/01/2026','11/30/2026','D02', '1', '1001', 'CC'"});
        QVERIFY(sent(QStringLiteral("Billing..sp_Zeva_PostDoctorsReport")).isEmpty());
        QCOMPARE(stampedUnder(conn(), QStringLiteral("I261130CC")), QStringList{"5001 D02 OR4"});
        QCOMPARE(scalar(conn(), QStringLiteral("select DoctorID + CopyCode + TypeCode from Billing..tbbillPostedDisbHeader")),
                 QStringLiteral("D021CC"));
        f.cmdPost->click();
        QVERIFY(ui.texts().last().startsWith(QStringLiteral("Transaction for 11/01/2026 to 11/30/2026 has already")));
        // Nothing of the period for the cash patients' doctor D01: refused, nothing kept.
        setValue(f.optCash, 1);
        f.txtDoctorID->setText(QStringLiteral("D01"));
        f.cmdPost->click();
        QVERIFY2(ui.texts().last().startsWith(QStringLiteral("The disbursement was not posted; nothing was changed.")),
                 qPrintable(ui.texts().last()));
        QCOMPARE(keys(), QStringLiteral("1"));
    }

    // Posts the period's in-patient cash, card and check payments as the
    // window would (documents I261130CC, I261130CD, I261130CH).
    void postPeriod()
    {
        for (const char *sql :
             {"Billing..sp_ZEVA_PostDisbursement '11/01/2026', '11/30/2026', '', '3', '1001', 'CC'",
              "Billing..sp_ZEVA_Update_DocPostingDate_Card '11/01/2026', '11/30/2026', '1001', 'I', '4,5'",
              "Billing..sp_ZEVA_Update_DocPostingDate '11/01/2026', '11/30/2026', '1001', 'I', '6,7'"})
            conn().execute(db::HandWritten(QString::fromLatin1(sql)));
    }

    // Each view button prints its template with its values under the
    // disbursement caption; the check tab asks every client to export.
    void viewButtonsPrintTheirReports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("details, KQF") << "mnuDetails" << "KQF" << "cmdView" << "rptDoctorsReportDetails.rpt"
                                      << QStringList{"Do you wish to export the report?"};
        QTest::newRow("summary, other client") << "mnuSummary" << "BTQ" << "cmdView" << "rptDoctorsReport.rpt" << QStringList{};
        QTest::newRow("check, other client") << "mnuSummary" << "BTQ" << "cmdCheckView" << "rptDoctorsReport_Check.rpt"
                                             << QStringList{"Do you want to export the file?"};
        QTest::newRow("card, details mode") << "mnuDetails" << "KQF" << "cmdViewCard" << "rptDoctorsReportDetails_Card.rpt"
                                            << QStringList{"Do you wish to export the report?"};
        QTest::newRow("posted") << "mnuDetails:5" << "KQF" << "cmdView" << "rptDoctorsReportPosted.rpt" << QStringList{};
        QTest::newRow("accounting") << "mnuAcct" << "KQF" << "cmdView" << "rptDoctorsReport_AR_POSTED.rpt"
                                    << QStringList{"Do you wish to export the report?"};
    }
    void viewButtonsPrintTheirReports()
    {
        QFETCH(QString, command);
        QFETCH(QString, client);
        QFETCH(QString, button);
        QFETCH(QString, templ);
        QFETCH(QStringList, questions);
        ClientName = client;
        ReportFolder = ClientReportFolder(client);
        ScriptedUi ui;
        for (int i = 0; i < questions.size(); ++i)
            ui.answer(Answer::No);
        ModalScript modal;
        QStringList shown;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&shown](Form &w) {
            auto &v = static_cast<ReportViewerBase &>(w);
            shown << QFileInfo(v.report()->fileName()).fileName() + QLatin1Char('|') + w.caption();
            w.unload();
        });
        auto &f = open(command.section(QLatin1Char(':'), 0, 0));
        if (command.contains(QLatin1Char(':')))
            f.ReportType = qint16(command.section(QLatin1Char(':'), 1).toInt());
        QVERIFY(f.control(button));
        static_cast<QPushButton *>(f.control(button))->click();
        QCOMPARE(shown, QStringList{templ + QStringLiteral("|P. S. Disbursements")});
        QCOMPARE(ui.texts(), questions);
    }

    // The local copy needs a doctor: without one nothing is opened, and the
    // window says why.
    void localCopyAsksForADoctor()
    {
        ScriptedUi ui;
        ModalScript modal;
        int viewers = 0;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&viewers](Form &w) {
            ++viewers;
            w.unload();
        });
        auto &f = open(QStringLiteral("mnuLocalPosting"));
        f.txtDoctorID->clear();
        f.cmdView->click();
        QCOMPARE(viewers, 0);
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().contains(QStringLiteral("doctor")));
    }

    // The bank's file: the period's posted in-patient cash disbursement, one
    // fixed-width record per doctor, rewritten, in the folder the user picks
    // under the bank's name, for its owner only.
    void remittanceFileBytes()
    {
        postPeriod();
        ReportFolder = ClientReportFolder(ClientName);
        QTemporaryDir out;
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        ui.answerFile(QDir(out.path()).filePath(QStringLiteral("../elsewhere/evil.txt")));
        ModalScript modal;
        int viewers = 0;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&viewers](Form &w) {
            ++viewers;
            w.unload();
        });
        auto &f = open(QStringLiteral("mnuATM"));
        f.cmdView->click();
        QCOMPARE(viewers, 0) ;
        QVERIFY2(ui.texts().size() >= 1, "no question");
        // The chosen path points outside: only its folder counts, and that
        // folder does not exist, so nothing is written and the user is told.
        QVERIFY2(ui.texts().last().startsWith(QStringLiteral("The remittance file was not written.")),
                 qPrintable(ui.texts().last()));
        QVERIFY(!QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("../elsewhere"))));

        ui.clear();
        ui.answer(Answer::Yes);
        ui.answerFile(QDir(out.path()).filePath(QStringLiteral("mine.dat")));
        f.cmdView->click();
        const QString path = QDir(out.path()).filePath(QStringLiteral("PAYROLL.dat"));
        QCOMPARE(ui.texts(), (QStringList{"Do you want to export the file?",
                                          "Report was successfully exported to " + QDir::toNativeSeparators(path)}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = "DBA-002          000000000025000CRUZ, PEDRO                             I261130CC   ";
        QCOMPARE(file.readAll(), expected);
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
        QCOMPARE(viewers, 1);
        QCOMPARE(sent(QStringLiteral("Billing..sp_Report_BankRemittance")).last(),
                 QStringLiteral("Billing..sp_Report_BankRemittance_Disk '11/01/2026', '11/30/2026', '1001'"));

        // The card tab's file stays as exported: a record per doctor, CR LF each.
        ui.clear();
        ui.answer(Answer::Yes);
        ui.answerFile(path);
        ui.answer(Answer::OK);
        ui.answer(Answer::No); // the workbook offer
        f.cmdViewCard->click();
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("DBA-002          000000000032500CRUZ, PEDRO                             I261130CD   \r\n"
                            "DBA-001          000000000097500SANTOS, ANA                             I261130CD   \r\n"));
        QCOMPARE(viewers, 2);
    }

    // The accounting report's total is the posted documents' net, which is
    // the ledger's fee payments less the bank's charge, to the cent.
    void accountingReportAgreesWithThePosting()
    {
        postPeriod();
        ReportFolder = ClientReportFolder(ClientName);
        ScriptedUi ui;
        ui.answer(Answer::No);
        ModalScript modal;
        QString csv;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&csv](Form &w) {
            csv = QString::fromUtf8(report::csvText(*static_cast<ReportViewerBase &>(w).document()));
            w.unload();
        });
        auto &f = open(QStringLiteral("mnuAcct"));
        setValue(f.optCard, 1);
        f.cmdView->click();
        QVERIFY2(csv.contains(QStringLiteral("RF,\"1,433.33\",100.00,\"1,300.00\"")), qPrintable(csv));
        QCOMPARE(scalar(conn(), QStringLiteral("select sum(NetAmount) from Billing..tbbillPostedDisbDetail "
                                               "where DocNumber = 'I261130CD'")).toDouble(),
                 1300.0);
        // Ledger: paid 1,000.00 + 333.33 less 2.5 % of each (25.00 and 8.33).
        QCOMPARE(scalar(conn(), QStringLiteral("select sum(Amount) from Billing..tbbilldailybill where DocNumber = "
                                               "'I261130CD'")).toDouble(),
                 1333.33);
    }

    // The consolidated report: its template by the two options, its five
    // values, the workbook offered to every client; the window stays open.
    void consolidatedReportWindow()
    {
        ClientName = QStringLiteral("KQF");
        ReportFolder = ClientReportFolder(ClientName);
        ScriptedUi ui;
        ui.answer(Answer::No);
        ui.answer(Answer::No);
        ModalScript modal;
        QStringList shown;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&shown](Form &w) {
            auto r = static_cast<ReportViewerBase &>(w).report();
            QStringList values;
            for (int i = 0; i < r->parameterCount(); ++i)
                values << r->parameterValue(i).toString();
            shown << QFileInfo(r->fileName()).fileName() + QLatin1Char('|') + w.caption() + QLatin1Char('|')
                    + values.join(QLatin1Char(';'));
            w.unload();
        });
        commands::RunMainCommand(QStringLiteral("mnuConso"));
        auto &w = get<frmAcctConso>();
        QVERIFY(w.isShown());
        QCOMPARE(w.caption(), QStringLiteral("Disbursement - Accounting Report (Consolidated)"));
        QCOMPARE(Value(w.optSummary), 1);
        w.dtpReportDate(1)->setDate(QDate(2024, 3, 5));
        w.dtpReportDate(0)->setDate(QDate(2024, 3, 1));
        w.dtpReportDate(2)->setDate(QDate(2024, 3, 31));
        w.cmdSave->click();
        setValue(w.optDetailed, 1);
        setValue(w.chkGroupbyTax, 1);
        w.cmdSave->click();
        QCOMPARE(ui.texts(), (QStringList{"Do you want to export the file?", "Do you want to export the file?"}));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).section(QLatin1Char('|'), 0, 1),
                 QStringLiteral("rptDoctorsReport_Acctng_Consolidated.rpt|P. S. Disbursements"));
        QCOMPARE(shown.at(1).section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt"));
        QVERIFY2(shown.at(1).section(QLatin1Char('|'), 2).startsWith(QStringLiteral("2024-03-05")) ||
                     shown.at(1).section(QLatin1Char('|'), 2).startsWith(QStringLiteral("03/05/2024")),
                 qPrintable(shown.at(1)));
        QVERIFY(w.isShown());
    }
};

QTEST_MAIN(TestDisbursementWindow)
#include "test_disbursement_window.moc"
