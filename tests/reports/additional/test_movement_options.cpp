// The receivable movement window driven by its controls on the receivable
// fixture and its movement additions (reports/golden/movement_fixture.sql,
// whose head works every figure by hand): the chained check boxes, the
// choice of template, type, title and values, the checks it shares with
// the aging options window, the account picked from the list, and report
// figures that agree with the account's ledger lines.

#include "../receivables/QueryPlans.h"
#include "CutOffFixture.h"
#include "tests/support/TestEngine.h"

#include "dataaccess/SharedRecordset.h"
#include "lookup/frmUtilities.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmMovementOptions.h"
#include "tests/support/TestLooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;
using namespace cutofffixture;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString S = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");

// The detail lines of a CSV.
int details(const QString &csv)
{
    int n = 0;
    for (const QString &line : csv.split(QLatin1Char('\n')))
        n += line.startsWith(QLatin1String("D,"));
    return n;
}

// The check boxes as "DCPU" flags.
QString boxes(frmMovementOptions &f)
{
    QString s;
    for (QCheckBox *b : {f.chkDebit.get(), f.chkCredit.get(), f.chkProfFee.get(), f.chkUnderPayment.get()})
        s += Value(b) == 1 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Sets the check boxes to "DCPU" FLAGS without running their rules.
void tickQuietly(frmMovementOptions &f, const QString &flags)
{
    Form::Quiet q(&f);
    QCheckBox *const all[] = {f.chkDebit, f.chkCredit, f.chkProfFee, f.chkUnderPayment};
    for (int i = 0; i < 4; ++i)
        setValue(all[i], flags.at(i) == u'1' ? 1 : 0);
}

// The "DCPU" flags of a report choice: S summary, F fees (always with a
// detailed report), d debit, c credit, u under.
QString flagsOf(const QString &choice)
{
    const bool fees = choice.contains('F') || !choice.contains('S');
    return QString(choice.contains('d') ? u'1' : u'0') + (choice.contains('c') ? u'1' : u'0')
           + (fees && !choice.contains('u') ? u'1' : u'0') + (choice.contains('u') ? u'1' : u'0');
}

// What the account's ledger lines give for a movement type, summed here
// straight from the line tables: the visits of C001 discharged in the
// period, lines posted before 07/01/2024.
Currency ledgerFigure(int type)
{
    Currency sum;
    for (const auto &[lines, visits] : {std::pair{"Billing..tbbilldailybill", "Patient_Data..tbPatient"},
                                        std::pair{"Billing..tbbillopdailyout", "Patient_Data..tbOutPatient"}}) {
        db::Recordset rs = testsupport::query(*SharedConnectionPtr(), QStringLiteral("SELECT l.IDNum, l.Amount, l.DrCr, l.LGRP, l.AccountNum FROM %1 l "
                           "JOIN %2 p ON p.IDNum = l.IDNum WHERE p.AccountNum = 'C001' "
                           "AND p.dcrdate >= '01/01/2024' AND p.dcrdate < '07/01/2024' "
                           "AND l.TransDate < '07/01/2024' ORDER BY l.IDNum")
                .arg(QLatin1String(lines), QLatin1String(visits)));
        QMap<QString, Currency> balance, hospital, deducted, phicPaid;
        for (; !rs.eof(); rs.moveNext()) {
            const QString id = rs.text(QStringLiteral("IDNum"));
            const Currency a = *Currency::fromText(rs.text(QStringLiteral("Amount")));
            const QString drcr = rs.text(QStringLiteral("DrCr")), lgrp = rs.text(QStringLiteral("LGRP"));
            // The sign rule of the ledger: what the line adds to what is owed.
            const bool adds = drcr == u"D" || (drcr == u"P" && lgrp == u"F") || lgrp == u"R" || lgrp == u"I";
            const Currency net = (lgrp == u"V" || lgrp == u"K") ? Currency() : adds ? a : -a;
            balance[id] += net;
            if (drcr != u"P")
                hospital[id] += net;
            if (lgrp == u"M")
                deducted[id] += -net;
            if (lgrp == u"S" && rs.text(QStringLiteral("AccountNum")) == u"P001")
                phicPaid[id] += -net;
        }
        for (auto it = balance.begin(); it != balance.end(); ++it) {
            const Currency b = type <= 3 ? it.value() : hospital.value(it.key());
            const Currency under = deducted.value(it.key()) - phicPaid.value(it.key());
            if (type == 7)
                sum += under > Currency() ? under : Currency();
            else if ((type == 1 || type == 4) && b > Currency())
                sum += b;
            else if ((type == 3 || type == 6) && b < Currency())
                sum += b;
            else if (type == 2 || type == 5)
                sum += b;
        }
    }
    return sum;
}

} // namespace

class TestMovementOptions : public QObject {
    Q_OBJECT

    Database m_db;

    frmMovementOptions &open() { return openWindow<frmMovementOptions>(m_db); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerAdditionalReportForms();
    }

    void init() { freshDatabase(m_db, {QStringLiteral(MOVEMENT_FIXTURE)}); }

    void cleanup() { closeDatabase(); }

    // The main window's command shows the window modally with last month's
    // dates and its opening states; it prints and stays open until Exit.
    void opensFromItsCommand()
    {
        ScriptedUi ui;
        ModalScript modal;
        Printed p;
        bool opened = false;
        modal.on(QStringLiteral("frmMovementOptions"), [&](Form &w) {
            opened = true;
            auto &f = static_cast<frmMovementOptions &>(w);
            QCOMPARE(f.caption(), QStringLiteral("Receivable Movement Options"));
            const QDate today = QDate::currentDate();
            QCOMPARE(f.DTPicker1->date(), QDate(today.year(), today.month(), 1).addMonths(-1));
            QCOMPARE(f.DTPicker2->date(), QDate(today.year(), today.month(), 1).addDays(-1));
            QCOMPARE(Value(f.optSummary), 1);
            QCOMPARE(boxes(f), QStringLiteral("1110"));
            QVERIFY(Enabled(f.chkProfFee));
            QCOMPARE(f.txtFirstCompany->maxLength(), 100);
            setText(f.txtFirstCompany, QStringLiteral("C001"));
            p = print([&] { f.cmdOk->click(); });
            QVERIFY(f.isLoaded());
            f.cmdExit->click();
        });
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuReceivableMovement")));
        QVERIFY(opened);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("receivablemovementsummaryall.rpt"));
        QCOMPARE(p.title, QStringLiteral("Schedule of Collection"));
        QVERIFY(!p.groupTree);
        QCOMPARE(p.values.size(), 13);
        QCOMPARE(p.values.value(3), QStringLiteral("2"));
        QVERIFY(ui.texts().isEmpty());
    }

    // The print options react to every change of their values, the user's
    // click or the program's, and a change a rule makes runs the rules of
    // the box it changed. Flags: Debit, Credit, Include PF, PHIC Under Payment.
    void chainedCheckBoxes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("actions"); // box letter, then c (click) or 0/1 (set by the program)
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("feesEnabled");
        QTest::newRow("under ticked by a click") << "1110" << "Uc" << "0001" << true;
        QTest::newRow("under ticked by the program") << "1110" << "U1" << "0001" << true;
        QTest::newRow("under cleared by a click") << "0001" << "Uc" << "1110" << true;
        QTest::newRow("under cleared by the program") << "0001" << "U0" << "1110" << true;
        QTest::newRow("debit ticked over under") << "0001" << "Dc" << "1110" << true;
        QTest::newRow("credit ticked by the program over under") << "0001" << "C1" << "1110" << true;
        QTest::newRow("fees ticked over under") << "0001" << "Pc" << "1110" << true;
        QTest::newRow("clearing one changes nothing else") << "1110" << "Cc" << "1010" << true;
        QTest::newRow("clearing all three leaves under clear") << "1110" << "DcCcPc" << "0000" << true;
        QTest::newRow("detailed after under") << "0001" << "Xc" << "1110" << false;
        QTest::newRow("detailed ticks the fees") << "1100" << "Xc" << "1110" << false;
        QTest::newRow("under after detailed") << "1110" << "XcUc" << "0001" << false;
        QTest::newRow("summary again") << "1100" << "XcSc" << "1110" << true;
    }
    void chainedCheckBoxes()
    {
        QFETCH(QString, before);
        QFETCH(QString, actions);
        QFETCH(QString, after);
        QFETCH(bool, feesEnabled);
        auto &f = open();
        tickQuietly(f, before); // the starting state, without the rules
        QCOMPARE(boxes(f), before);
        for (int i = 0; i + 1 < actions.size(); i += 2) {
            const QChar box = actions.at(i), how = actions.at(i + 1);
            QAbstractButton *target = box == u'D'   ? static_cast<QAbstractButton *>(f.chkDebit)
                                      : box == u'C' ? static_cast<QAbstractButton *>(f.chkCredit)
                                      : box == u'P' ? static_cast<QAbstractButton *>(f.chkProfFee)
                                      : box == u'U' ? static_cast<QAbstractButton *>(f.chkUnderPayment)
                                      : box == u'X' ? static_cast<QAbstractButton *>(f.optDetailed)
                                                    : static_cast<QAbstractButton *>(f.optSummary);
            if (how == u'c')
                QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
            else
                setValue(target, how == u'1' ? 1 : 0);
        }
        QCOMPARE(boxes(f), after);
        QCOMPARE(Enabled(f.chkProfFee), feesEnabled);
    }

    // The choice decides type, title and template; the summaries take 13
    // values, the detailed report 9; the caption is always the same.
    void reportChoice_data()
    {
        QTest::addColumn<QString>("choice"); // S summary, F fees, d debit, c credit, u under (ticked in this order)
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        const QString all = QStringLiteral("receivablemovementsummaryall.rpt");
        const QString nopf = QStringLiteral("receivablemovementsummaryallwithoutpf.rpt");
        const QString det = QStringLiteral("receivablemovementdetailedall.rpt");
        QTest::newRow("summary, under") << "Su" << "7" << "Summary of Underpayments (PHIC)" << all;
        QTest::newRow("summary PF, both") << "SFdc" << "2" << "Over-all Statement of Accounts (Summary)" << all;
        QTest::newRow("summary PF, debit") << "SFd" << "1" << "Summary of Unpaid Bills" << all;
        QTest::newRow("summary PF, credit") << "SFc" << "3" << "Summary Of Overpayments (PHIC/Company)"
                                            << "receivablemovementsummarycredit.rpt";
        QTest::newRow("summary, both") << "Sdc" << "5" << "Over-all Statement of Accounts (Summary)" << nopf;
        QTest::newRow("summary, debit") << "Sd" << "4" << "Summary of Unpaid Bills" << nopf;
        QTest::newRow("summary, credit") << "Sc" << "6" << "Summary Of Overpayments (PHIC/Company)" << nopf;
        QTest::newRow("detailed, under") << "u" << "7" << "Medicare Underpayment (Detailed)" << det;
        QTest::newRow("detailed, both") << "dc" << "2" << "Over-all Statement of Accounts (Detailed)" << det;
        QTest::newRow("detailed, debit") << "d" << "1" << "Unpaid Bills (Detailed)" << det;
        QTest::newRow("detailed, credit") << "c" << "3" << "Overpayments (PHIC/Company) (Detailed" << det;
    }
    void reportChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, file);
        ScriptedUi ui;
        auto &f = open();
        setValue(choice.contains('S') ? f.optSummary : f.optDetailed, 1);
        tickQuietly(f, flagsOf(choice));
        setText(f.txtFirstCompany, QStringLiteral("C001"));
        const Printed p = print([&] { f.cmdOk->click(); }, true);
        QVERIFY(p.shown);
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.title, QStringLiteral("Schedule of Collection"));
        QVERIFY(!p.groupTree);
        const bool summary = choice.contains('S');
        QCOMPARE(p.values.size(), summary ? 13 : 9);
        QCOMPARE(p.values.mid(0, 8), (QStringList{"C001", S, E, type, "From: " + S + " - " + E, "ACME CORPORATION",
                                                 "1 AYALA AVE., SAN LORENZO", "MAKATI, METRO MANILA"}));
        QCOMPARE(p.values.last(), title);
        if (summary)
            QCOMPARE(p.values.mid(8), (QStringList{frmMovementOptions::OneMonthAfter(QDate::currentDate()), "", "", "", title}));
        QVERIFY(f.isLoaded());
        // The pure rule agrees with what the window printed.
        frmMovementOptions::Choice c;
        c.summary = summary;
        c.profFee = choice.contains('F') || !summary;
        c.debit = choice.contains('d');
        c.credit = choice.contains('c');
        c.underPayment = choice.contains('u');
        QCOMPARE(frmMovementOptions::MovementOf(c).type, type);
    }

    // The date one month ahead: the same day, or the last day of a shorter
    // month; December turns the year.
    void oneMonthAfter_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::newRow("January 31 of a leap year") << QDate(2024, 1, 31) << "February 29, 2024";
        QTest::newRow("January 31") << QDate(2025, 1, 31) << "February 28, 2025";
        QTest::newRow("March 31") << QDate(2024, 3, 31) << "April 30, 2024";
        QTest::newRow("December 15") << QDate(2024, 12, 15) << "January 15, 2025";
        QTest::newRow("June 5") << QDate(2024, 6, 5) << "July 05, 2024";
    }
    void oneMonthAfter()
    {
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QCOMPARE(frmMovementOptions::OneMonthAfter(today), text);
    }

    // Name, address and place: a company's from the company search with its
    // zip code's town and province; a zip code not on file is passed as it
    // is; an account beginning with a digit is a patient's hospital number.
    // The search that finds the company (by name, else by number) gives its
    // name and address too: the company is never searched for again.
    void accountTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("searches"); // search types sent, in order
        QTest::newRow("company with a known zip code")
            << "C001" << QStringList{"C001", "ACME CORPORATION", "1 AYALA AVE., SAN LORENZO", "MAKATI, METRO MANILA"}
            << QStringList{"'C001', 2", "'C001', 1"};
        QTest::newRow("zip code not on file") << "C009" << QStringList{"C009", "ACME CORPORATION", "22 SHAW BLVD., WACK-WACK", "1555"}
                                              << QStringList{"'C009', 2", "'C009', 1"};
        QTest::newRow("a hospital number")
            << "0007" << QStringList{"0007", "DELA CRUZ, JUAN PEREZ", "4 AURORA BLVD., CUBAO", "1109"}
            << QStringList{"'0007', 2", "'0007', 1"};
        QTest::newRow("no address at all") << "C002" << QStringList{"C002", "BETA TRADING", ", ", ""}
                                           << QStringList{"'C002', 2", "'C002', 1"};
        QTest::newRow("a company's name")
            << "acme corporation" << QStringList{"C001", "ACME CORPORATION", "1 AYALA AVE., SAN LORENZO", "MAKATI, METRO MANILA"}
            << QStringList{"'ACME CORPORATION', 2"};
    }
    void accountTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, searches);
        ScriptedUi ui;
        auto &f = open();
        setText(f.txtFirstCompany, typed);
        m_db.clearCommands();
        const Printed p = print([&] { f.cmdOk->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.values.mid(0, 1) + p.values.mid(5, 3), texts);
        QVERIFY(!SearchRecordset().isOpen());
        QStringList sent;
        for (const QString &search : searches)
            sent << QStringLiteral("Billing..sp_billing_searchcompany ") + search;
        QCOMPARE(m_db.sent(QStringLiteral("searchcompany")), sent);
    }

    // The checks in their order, each with its message and focus; a
    // refusal prints nothing.
    void checks_data()
    {
        QTest::addColumn<int>("start"); // days from today; 99 the fixture's period
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ticked"); // DCPU flags
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("start today") << 0 << -1 << "C001" << "1110"
                                     << "Start date cannot be greater than or equal to today's date." << "DTPicker1";
        QTest::newRow("end today") << -3 << 0 << "C001" << "1110"
                                   << "Ending date cannot be greater than or equal to today's date." << "DTPicker2";
        QTest::newRow("start after end") << -2 << -5 << "C001" << "1110"
                                         << "Start date cannot be greater than the ending date." << "DTPicker1";
        QTest::newRow("same day") << -1 << -1 << "C001" << "1110" << "" << "";
        QTest::newRow("blank account") << 99 << 99 << "  " << "0000" << "You must specify the account code."
                                       << "txtFirstCompany";
        QTest::newRow("unknown account") << 99 << 99 << "NOBODY" << "1110" << "Account code does not exist."
                                         << "txtFirstCompany";
        QTest::newRow("only the fees ticked") << 99 << 99 << "C001" << "0010"
                                              << "You must toggle at least one of the check boxes on the Print Options frame."
                                              << "chkDebit";
        QTest::newRow("a company's name") << 99 << 99 << "acme corporation" << "1000" << "" << "";
    }
    void checks()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, typed);
        QFETCH(QString, ticked);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedUi ui;
        auto &f = open();
        const QDate today = QDate::currentDate();
        if (start != 99) {
            f.DTPicker1->setDate(today.addDays(start));
            f.DTPicker2->setDate(today.addDays(end));
        }
        tickQuietly(f, ticked);
        setText(f.txtFirstCompany, typed);
        const Printed p = print([&] { f.cmdOk->click(); });
        QCOMPARE(p.shown, message.isEmpty());
        QVERIFY(!SearchRecordset().isOpen());
        if (message.isEmpty()) {
            QVERIFY(ui.texts().isEmpty());
            QCOMPARE(p.values.value(0), QStringLiteral("C001")); // the name found the first ACME
            return;
        }
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, kNotification);
        QVERIFY(ui.last().icon == Icon::None);
        QCOMPARE(focused(), focus);
        QCOMPARE(Text(f.txtFirstCompany), typed);
    }

    // Two companies share the name "ACME CORPORATION": the list writes the
    // account number of the row picked, so the report prints for C009 and
    // its 800.00, not for the first company of that name.
    void listPickPrintsForTheCompanyPicked()
    {
        ScriptedUi ui;
        auto &f = open();
        ModalScript modal;
        modal.on(QStringLiteral("frmUtilities"), [&](Form &w) {
            auto &u = static_cast<frmUtilities &>(w);
            QCOMPARE(u.caption(), QStringLiteral("List of Companies"));
            QCOMPARE(u.Grid1->Rows(), 3); // header and the two ACMEs
            QCOMPARE(u.Grid1->TextMatrix(2, 2), QStringLiteral("C009"));
            u.Grid1->setRow(2);
            u.Pick();
        });
        setText(f.txtFirstCompany, QStringLiteral(" ACME "));
        f.cmdHelp1->click();
        QCOMPARE(m_db.sent(QStringLiteral("searchcompany")),
                 QStringList{QStringLiteral("Billing..sp_billing_searchcompany 'ACME', 3")});
        QCOMPARE(Text(f.txtFirstCompany), QStringLiteral("C009"));
        setValue(f.chkCredit, 0);
        const Printed p = print([&] { f.cmdOk->click(); }, true);
        QCOMPARE(p.values.value(0), QStringLiteral("C009"));
        QCOMPARE(amount(footer(p.csv).value(6)), Currency::parse(QStringLiteral("800")));
        QVERIFY(ui.texts().isEmpty());
    }

    // An empty company file: the message, and the window stays; the
    // business-class list nothing opens closes the window when empty.
    void emptyBuildFiles()
    {
        ScriptedUi ui;
        auto &f = open();
        SharedConnectionPtr()->execute("DELETE FROM Build_File..tbCoCompany");
        SharedConnectionPtr()->execute("DELETE FROM Build_File..tbCoBusinessClass");
        f.cmdHelp1->click();
        QCOMPARE(ui.texts(), QStringList{"The company build file has no record. You may contact your local EDP for support."});
        QVERIFY(f.isLoaded());
        f.ListAllBusinessClasses();
        QCOMPARE(ui.last().title, kNotification);
        QVERIFY(!f.isLoaded());
        QVERIFY(!SearchRecordset().isOpen());
    }

    // The report's figures agree to the cent with the hand-worked ones of
    // the fixture and with the account's ledger lines between the two
    // cut-offs, summed here from the line tables; both together are the
    // debit and the credit movements added.
    void figuresAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("choice"); // as reportChoice
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("column"); // the footer cell of the figure
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("visits");
        // Summary footers: RF, label, hospital, fees, PHIC, payments, balance
        // (the hospital-bill summary has no fee cell; type 7: label, PHIC,
        // paid, underpayment; the credit summary shows the overpayment).
        QTest::newRow("1 unpaid bills") << "SFd" << 1 << 6 << "15700.25" << 3;
        QTest::newRow("2 both") << "SFdc" << 2 << 6 << "15449.75" << 4;
        QTest::newRow("3 overpayments") << "SFc" << 3 << 6 << "250.50" << 1; // printed positive
        QTest::newRow("4 unpaid hospital bills") << "Sd" << 4 << 5 << "12700.25" << 3;
        QTest::newRow("5 both, hospital bill") << "Sdc" << 5 << 5 << "12449.75" << 4;
        QTest::newRow("6 overpayments, hospital bill") << "Sc" << 6 << 5 << "-250.50" << 1;
        QTest::newRow("7 PhilHealth underpayments") << "Su" << 7 << 4 << "600.25" << 2;
        QTest::newRow("detailed 2 both") << "dc" << 2 << 6 << "15449.75" << 4;
        QTest::newRow("detailed 7") << "u" << 7 << 4 << "600.25" << 2;
    }
    void figuresAgreeWithTheLedger()
    {
        QFETCH(QString, choice);
        QFETCH(int, type);
        QFETCH(int, column);
        QFETCH(QString, expected);
        QFETCH(int, visits);
        ScriptedUi ui;
        auto &f = open();
        setValue(choice.contains('S') ? f.optSummary : f.optDetailed, 1);
        tickQuietly(f, flagsOf(choice));
        setText(f.txtFirstCompany, QStringLiteral("C001"));
        const Printed p = print([&] { f.cmdOk->click(); }, true);
        QVERIFY(p.shown);
        QCOMPARE(p.values.value(3), QString::number(type));
        QCOMPARE(details(p.csv), visits);
        const QStringList rf = footer(p.csv);
        const Currency printed = amount(rf.value(column));
        const Currency hand = Currency::parse(expected);
        QCOMPARE(printed, hand);
        // The credit summary prints the overpayment as a positive amount.
        const bool creditSummary = type == 3 && choice.contains('S');
        QCOMPARE(creditSummary ? -printed : printed, ledgerFigure(type));
        if (type == 2 || type == 5) {
            // Both = debit + credit: the footer's debit and credit lines
            // (the summaries end with the due-date line).
            const qsizetype credit = rf.size() - (choice.contains('S') ? 2 : 1);
            const Currency debit = amount(rf.value(credit - 2));
            QVERIFY(debit > Currency() && amount(rf.value(credit)) < Currency());
            QCOMPARE(debit + amount(rf.value(credit)), printed);
            QCOMPARE(debit, ledgerFigure(type - 1));
            QCOMPARE(amount(rf.value(credit)), ledgerFigure(type + 1));
        }
        QVERIFY(ui.texts().isEmpty());
    }

    // The movement rows are read through indexes only.
    void indexesOnly()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        for (const char *type : {"2", "5", "7"}) {
            const QStringList failures = fullScansOf(
                QStringLiteral("Billing..sp_Zeva_RepReceivableMovement 'C001', '01/01/2024', '06/30/2024', '%1'")
                    .arg(QLatin1String(type)));
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        }
    }

    // Keys: letters upper-cased and an apostrophe a back-tick in the
    // account box; Enter moves between the pickers; Esc closes.
    void keys()
    {
        auto &f = open();
        f.txtFirstCompany->setFocus();
        QTest::keyClicks(f.txtFirstCompany, QStringLiteral("ab'c"));
        QCOMPARE(Text(f.txtFirstCompany), QStringLiteral("AB`C"));
        f.DTPicker1->setFocus();
        QTest::keyClick(f.DTPicker1, Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("DTPicker2"));
        QTest::keyClick(f.DTPicker2, Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("DTPicker1"));
        QTest::keyClick(f.DTPicker1, Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }
};

QTEST_MAIN(TestMovementOptions)
#include "test_movement_options.moc"
