/*
 * Collects the choices for an aging print and turns them into one report run. cmdOk_Click checks
 * the dates, the account or class and the print options in turn, and stops at the first refusal.
 * The finished Choice then goes to TemplateName, ReportCode and Caption, which depend on nothing
 * else and must read its fields alike. accountOption_Click keeps the entry boxes in step with the
 * chosen account option, while date checks, lists and the account lookup are left to the cutoff
 * helpers.
 */
#include "reports/additional/frmAgingOptions.h"

#include "app/AppGlobals.h"
#include "app/ModCompany.h"
#include "app/ModControls.h"
#include "dataaccess/clsSearchProcedures.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/additional/CutOffOptions.h"
#include "reports/common/ReportWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

frmAgingOptions::frmAgingOptions() { setKeyRules(EscCloses); }

QDate frmAgingOptions::PresetStart(const QDate &today) { return cutoff::PresetStart(today); }
QDate frmAgingOptions::PresetEnd(const QDate &today) { return cutoff::PresetEnd(today); }

// Joins the file name from parts in a fixed order: subject, summary, balances, fees. A company
// summary of debits with fees gives "agingcompanysummarydebitonlyWithPF_BTQ.rpt"; a detailed
// personal report with both balances gives "agingpersonal_BTQ.rpt". Each name that can arise needs
// a template of exactly that name.
QString frmAgingOptions::TemplateName(const Choice &c)
{
    const QString subject = c.subject == 'C' ? QStringLiteral("specification")
                            : c.subject == 'P' ? QStringLiteral("personal")
                                               : QStringLiteral("company");
    // Stays empty when both boxes are ticked, and would also when neither is. cmdOk_Click refuses
    // the second case, so an empty part means both kinds of balance.
    QString balances;
    if (c.debit && !c.credit)
        balances = QStringLiteral("debitonly");
    else if (c.credit && !c.debit)
        balances = QStringLiteral("creditonly");
    return QStringLiteral("aging") + subject + (c.summary ? QStringLiteral("summary") : QString()) + balances
           + (c.profFee ? QStringLiteral("WithPF") : QString()) + QStringLiteral("_BTQ.rpt");
}

// The debit and credit boxes play no part in the code. A detailed company report without fees is
// codes[0][0][0], "1"; a personal summary with fees is codes[1][1][2], "11".
QString frmAgingOptions::ReportCode(const Choice &c)
{
    // Rows: detailed, summary; without and with the fees. Columns A, C, P:
    // the class reports share one code whatever the report type.
    static const char *const codes[2][2][3] = {{{"1", "6", "2"}, {"7", "12", "8"}},
                                               {{"4", "6", "5"}, {"10", "12", "11"}}};
    // Any subject other than C or P falls to the company column, the same default that
    // TemplateName and Caption use.
    const int column = c.subject == 'C' ? 1 : c.subject == 'P' ? 2 : 0;
    return QString::fromLatin1(codes[c.summary ? 1 : 0][c.profFee ? 1 : 0][column]);
}

// The exceptions are tested first and return at once, because the general rule at the end would
// otherwise give these cases its regular wording. That rule makes, for a detailed class report
// with both balances, "Aging Detailed [Specific Company Business Class]".
QString frmAgingOptions::Caption(const Choice &c)
{
    const bool debitOnly = c.debit && !c.credit, creditOnly = c.credit && !c.debit;
    // The captions users know, blanks included, where they part from the rule.
    if (c.subject == 'A' && c.summary && !c.profFee && debitOnly)
        return QStringLiteral("Aging Summary Debit Only[Specific Company]");
    if (c.subject == 'A' && c.summary && !c.profFee && creditOnly)
        return QStringLiteral("Aging Summary Credit Only[Specific Company ]");
    // Unlike the summary exceptions above, this one does not ask about the fees, so the detailed
    // report has the same caption with and without them.
    if (c.subject == 'A' && !c.summary && creditOnly)
        return QStringLiteral("Aging Detailed Credit Only [Specific Company ]");
    if (c.subject == 'P' && c.summary && c.profFee && debitOnly)
        return QStringLiteral("Aging Summary Debit Only[Personal Accounts]");
    const QString subject = c.subject == 'C' ? QStringLiteral("Specific Company Business Class")
                            : c.subject == 'P' ? QStringLiteral("Personal Accounts")
                                               : QStringLiteral("Specific Company");
    return QStringLiteral("Aging ") + (c.summary ? QStringLiteral("Summary") : QStringLiteral("Detailed"))
           + (debitOnly ? QStringLiteral(" Debit Only") : creditOnly ? QStringLiteral(" Credit Only") : QString())
           + QStringLiteral(" [") + subject + QLatin1Char(']');
}

void frmAgingOptions::build()
{
    setCaption(QStringLiteral("Aging Options"));
    setClientSize(6600, 6180);

    addIntro(QStringLiteral("Specify the receivable aging start and ending dates. You can also fill-out "
                            "the text boxes or tag the check boxes shown on the screen to narrow down "
                            "your search/print-out. Click on OK to view the results of the query."));

    addReportType(3660, false);
    add<QCheckBox>(QStringLiteral("chkProfFee"), QStringLiteral("Include PF"), 4020, 1500, 2400, 285);

    addCutOffFrame(2000);

    auto *account = add<QGroupBox>(QStringLiteral("fraAccountOptions"), 120, 2860, 6360, 1720);
    account->setTitle(QStringLiteral("Account Options"));
    add<QRadioButton>(QStringLiteral("optCompanyRange"), QStringLiteral("Specific Account"), 240, 340, 2400, 285,
                      account)
        ->setChecked(true);
    add<QLineEdit>(QStringLiteral("txtFirstCompany"), 2760, 320, 2820, 315, account);
    auto *help1 = add<QPushButton>(QStringLiteral("cmdHelp1"), QStringLiteral("..."), 5640, 320, 480, 315, account);
    add<QRadioButton>(QStringLiteral("optSpecific"), QStringLiteral("Specific Classification"), 240, 820, 2450, 285,
                      account);
    auto *cls = add<QLineEdit>(QStringLiteral("txtClassification"), 2760, 800, 2820, 315, account);
    auto *help3 = add<QPushButton>(QStringLiteral("cmdHelp3"), QStringLiteral("..."), 5640, 800, 480, 315, account);
    // Specific Account starts out ticked, but that happens before the click handlers are
    // connected. The classification box and its button are therefore disabled by hand, to match
    // what accountOption_Click would set.
    cls->setEnabled(false);
    help3->setEnabled(false);
    add<QRadioButton>(QStringLiteral("optPersonalOnly"), QStringLiteral("Personal Only"), 240, 1300, 2400, 285,
                      account);

    auto *print = add<QGroupBox>(QStringLiteral("fraPrintOptions"), 120, 4680, 6360, 700);
    print->setTitle(QStringLiteral("Print Options"));
    add<QCheckBox>(QStringLiteral("chkDebit"), QStringLiteral("Debit"), 240, 300, 1500, 285, print)->setChecked(true);
    add<QCheckBox>(QStringLiteral("chkCredit"), QStringLiteral("Credit"), 1900, 300, 1500, 285, print)
        ->setChecked(true);

    add<QPushButton>(QStringLiteral("cmdOk"), QStringLiteral("&OK"), 3600, 5560, 1380, 480);
    auto *exit = add<QPushButton>(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), 5100, 5560, 1380, 480);
    for (QPushButton *b : {exit, help1, help3})
        setCausesValidation(b, false);

    // The three options can share one handler because it reads their state and does not need to
    // know which was clicked.
    onClick(optCompanyRange, [this] { accountOption_Click(); });
    onClick(optSpecific, [this] { accountOption_Click(); });
    onClick(optPersonalOnly, [this] { accountOption_Click(); });
    onClick(cmdHelp1, [this] { cmdHelp1_Click(); });
    onClick(cmdHelp3, [this] { cmdHelp3_Click(); });
    onClick(cmdOk, [this] { cmdOk_Click(); });
    onClick(cmdExit, [this] { unload(); });

    for (QLineEdit *box : {txtFirstCompany.get(), txtClassification.get()})
        cutoff::ConnectCodeBox(*this, box);
    onKeyDown(txtFirstCompany, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_F1) {
            // KeyCode is a reference, and it is cleared before the list opens so that whatever
            // reads it afterwards no longer sees F1.
            KeyCode = 0;
            cmdHelp1_Click();
        }
    });
    onKeyDown(txtClassification, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_F1) {
            KeyCode = 0;
            cmdHelp3_Click();
        }
    });
}

// With Personal Only chosen both flags are false, and both boxes and both help buttons are
// disabled. Text in a disabled box is left alone, so it is still there when the user switches
// back.
void frmAgingOptions::accountOption_Click()
{
    const bool account = Ticked(optCompanyRange), cls = Ticked(optSpecific);
    setEnabled(txtFirstCompany, account);
    setEnabled(cmdHelp1, account);
    setEnabled(txtClassification, cls);
    setEnabled(cmdHelp3, cls);
}

void frmAgingOptions::cmdHelp1_Click() { cutoff::ListCompanies(QString(), 14000); }

void frmAgingOptions::cmdHelp3_Click() { cutoff::ListBusinessClasses(*this, 14200); }

bool frmAgingOptions::accountCode(QString &code) { return cutoff::FindAccount(txtFirstCompany, code); }

// Writes to code only when a row is found, so on false the caller's text is unchanged and the user
// has already been told why.
bool frmAgingOptions::classCode(QString &code)
{
    const QString text = Text(txtClassification);
    // The length after trimming picks the lookup mode: "b" goes with "2" and "bank" with "3".
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        cutoff::Refuse(QStringLiteral("You must enter a company classification."), txtClassification);
        return false;
    }
    // One letter is a code; anything longer a name (what the list writes).
    SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Business_Class"),
                                                  {text, t.size() == 1 ? QStringLiteral("2") : QStringLiteral("3")});
    const bool found = rs.recordCount() > 0;
    // The code is copied out while the recordset is still open, and found is kept in a variable of
    // its own because the recordset is closed before the message is shown.
    if (found)
        code = UpperTrim(rs.text(QStringLiteral("code")));
    rs.close();
    if (!found)
        cutoff::Refuse(QStringLiteral("Business class does not exist."), txtClassification);
    return found;
}

void frmAgingOptions::cmdOk_Click()
{
    // The dates are read only after this check has passed; on failure nothing else on the form is
    // looked at.
    if (!cutoff::CheckDates(DTPicker1, DTPicker2))
        return;
    const QDate start = DTPicker1->date(), end = DTPicker2->date();
    Choice c;
    c.summary = Ticked(optSummary);
    c.profFee = Ticked(chkProfFee);
    c.subject = Ticked(optSpecific) ? 'C' : Ticked(optPersonalOnly) ? 'P' : 'A';
    // Stays empty for a personal report, as neither lookup below is called for P. For A and C the
    // matching lookup must succeed before the print goes on.
    QString code;
    if (c.subject == 'A' && !accountCode(code))
        return;
    if (c.subject == 'C' && !classCode(code))
        return;
    c.debit = Ticked(chkDebit);
    c.credit = Ticked(chkCredit);
    // Without this check, neither box ticked would give the same template and caption as both
    // ticked.
    if (!c.debit && !c.credit) {
        cutoff::Refuse(QStringLiteral("You must toggle at least one of the check boxes on the Print Options frame."),
                       chkDebit);
        return;
    }
    reportkit::ReportRun run;
    run.templateName = TemplateName(c);
    // These are matched by position: account or class code, start, end, then the report code.
    run.params = {code, reportkit::Mdy(start), reportkit::Mdy(end), ReportCode(c)};
    run.closesWindow = false; // stays open for another print
    // Of the three subjects, only the class report is shown with its group tree.
    run.groupTree = c.subject == 'C';
    run.caption = Caption(c);
    reportkit::RunReport(*this, run);
}
