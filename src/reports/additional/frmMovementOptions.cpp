/*
 * Prints the receivable movement of one account between two cut-off dates, detailed or summary. OK
 * checks the dates, the account and the print options in that order, and a failed check ends the
 * attempt with the window still open. describe() then turns the account row into a name and
 * address, MovementOf() maps the ticked options to a type number, title and template, and
 * Parameters() puts the values in order. The click rules keep the underpayment box and the debit,
 * credit and fees boxes from being ticked together.
 */
#include "reports/additional/frmMovementOptions.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModZEVA.h"
#include "dataaccess/clsSearchProcedures.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/additional/CutOffOptions.h"
#include "reports/common/ReportWindow.h"
#include "platform/runtime/DateText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

frmMovementOptions::frmMovementOptions() { setKeyRules(EscCloses); }

frmMovementOptions::Movement frmMovementOptions::MovementOf(const Choice &c)
{
    const QString all = QStringLiteral("receivablemovementsummaryall.rpt");
    // The detailed reports share one template, and profFee is not looked at: the ticks change the
    // type number and the title alone.
    if (!c.summary) {
        const QString detailed = QStringLiteral("receivablemovementdetailedall.rpt");
        // Underpayment is tested before debit and credit, so it wins if a caller sets them
        // together.
        if (c.underPayment)
            return {QStringLiteral("7"), QStringLiteral("Medicare Underpayment (Detailed)"), detailed};
        if (c.debit && c.credit)
            return {QStringLiteral("2"), QStringLiteral("Over-all Statement of Accounts (Detailed)"), detailed};
        // The case with both ticked is already gone, so this means debit alone. What falls through
        // is treated as credit alone; cmdOk_Click refuses a choice with nothing ticked before it
        // gets here.
        if (c.debit)
            return {QStringLiteral("1"), QStringLiteral("Unpaid Bills (Detailed)"), detailed};
        // The title users know, without its closing parenthesis.
        return {QStringLiteral("3"), QStringLiteral("Overpayments (PHIC/Company) (Detailed"), detailed};
    }
    if (c.underPayment)
        return {QStringLiteral("7"), QStringLiteral("Summary of Underpayments (PHIC)"), all};
    const QString both = QStringLiteral("Over-all Statement of Accounts (Summary)");
    const QString unpaid = QStringLiteral("Summary of Unpaid Bills");
    const QString over = QStringLiteral("Summary Of Overpayments (PHIC/Company)");
    // With the fees the types run from 1 to 3, without them from 4 to 6, under the same titles. A
    // summary of debit balances is "1" with the fees and "4" without. Credit alone with the fees
    // is the one case that has a template of its own.
    if (c.profFee) {
        if (c.debit && c.credit)
            return {QStringLiteral("2"), both, all};
        if (c.debit)
            return {QStringLiteral("1"), unpaid, all};
        return {QStringLiteral("3"), over, QStringLiteral("receivablemovementsummarycredit.rpt")};
    }
    const QString withoutFees = QStringLiteral("receivablemovementsummaryallwithoutpf.rpt");
    if (c.debit && c.credit)
        return {QStringLiteral("5"), both, withoutFees};
    if (c.debit)
        return {QStringLiteral("4"), unpaid, withoutFees};
    return {QStringLiteral("6"), over, withoutFees};
}

QString frmMovementOptions::OneMonthAfter(const QDate &today)
{
    // The date makes a round trip through text, because AddOneMonth is given the Mdy text and its
    // result has to be parsed again. A result that cannot be parsed becomes an invalid date
    // instead of stopping the print.
    const QDate next = ParseDateInForm(AddOneMonth(reportkit::Mdy(today)), DateForm::Short).value_or(QDate());
    // The C locale keeps the month name in English whatever the workstation's language: 5 March
    // 2024 is written "March 05, 2024".
    return QLocale::c().toString(next, QStringLiteral("MMMM dd, yyyy"));
}

QVariantList frmMovementOptions::Parameters(const Choice &c, const Account &a, const QDate &start, const QDate &end,
                                            const QDate &today)
{
    const Movement m = MovementOf(c);
    // These eight values are common to both kinds of report and go by position; the type number is
    // the fourth and the readable period the fifth.
    QVariantList values{a.code,    reportkit::Mdy(start), reportkit::Mdy(end),
                        m.type,    QStringLiteral("From: ") + reportkit::Mdy(start) + QStringLiteral(" - ") + reportkit::Mdy(end),
                        a.name,    a.address,             a.place};
    // A detailed report has the title as its ninth value. A summary has thirteen: the date one
    // month on, three empty values that hold their places, and then the title.
    if (!c.summary)
        return values << m.title;
    return values << OneMonthAfter(today) << QString() << QString() << QString() << m.title;
}

void frmMovementOptions::build()
{
    setCaption(QStringLiteral("Receivable Movement Options"));
    setClientSize(6600, 5900);

    addIntro(QStringLiteral("Specify the beginning and ending discharge dates. You can also fill-out the "
                            "text boxes or tag the check boxes shown on the screen to narrow down your "
                            "search/print-out. Click on OK to view the results of the query."));

    addReportType(6360, true);

    addCutOffFrame(2000);

    auto *account = add<QGroupBox>(QStringLiteral("fraAccount"), 120, 2860, 6360, 760);
    account->setTitle(QStringLiteral("Account"));
    auto *box = add<QLineEdit>(QStringLiteral("txtFirstCompany"), 240, 320, 5340, 315, account);
    box->setMaxLength(100);
    auto *help1 = add<QPushButton>(QStringLiteral("cmdHelp1"), QStringLiteral("..."), 5640, 320, 480, 315, account);

    auto *print = add<QGroupBox>(QStringLiteral("fraPrintOptions"), 120, 3720, 6360, 1100);
    print->setTitle(QStringLiteral("Print Options"));
    // The starting ticks already obey the click rules: debit, credit and fees on, underpayment
    // off. The handlers are connected further down, so they do not run for these first values.
    add<QCheckBox>(QStringLiteral("chkDebit"), QStringLiteral("Debit"), 240, 300, 1500, 285, print)->setChecked(true);
    add<QCheckBox>(QStringLiteral("chkCredit"), QStringLiteral("Credit"), 1900, 300, 1500, 285, print)
        ->setChecked(true);
    add<QCheckBox>(QStringLiteral("chkProfFee"), QStringLiteral("Include PF"), 3560, 300, 1500, 285, print)
        ->setChecked(true);
    add<QCheckBox>(QStringLiteral("chkUnderPayment"), QStringLiteral("PHIC Under Payment"), 240, 680, 3000, 285, print);

    add<QPushButton>(QStringLiteral("cmdOk"), QStringLiteral("&OK"), 3600, 5000, 1380, 480);
    auto *exit = add<QPushButton>(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), 5100, 5000, 1380, 480);
    // Leaving the window or opening the company list must be possible whatever the account box
    // holds.
    for (QPushButton *b : {exit, help1})
        setCausesValidation(b, false);

    // Every change of a box's value, the user's or a rule's, runs its rule.
    for (QCheckBox *b : {chkDebit.get(), chkCredit.get(), chkProfFee.get(), chkUnderPayment.get()})
        onClick(b, [this, b] { printOption_Click(b); });
    onClick(optSummary, [this] { reportType_Click(); });
    onClick(optDetailed, [this] { reportType_Click(); });
    onClick(cmdHelp1, [this] { cmdHelp1_Click(); });
    onClick(cmdOk, [this] { cmdOk_Click(); });
    onClick(cmdExit, [this] { unload(); });

    cutoff::ConnectCodeBox(*this, txtFirstCompany);
}

void frmMovementOptions::printOption_Click(QCheckBox *box)
{
    const bool ticked = Ticked(box);
    // Ticking underpayment clears the other three, and clearing it ticks all three again. So with
    // underpayment on, ticking Debit alone also brings back Credit and the fees: it clears
    // underpayment, whose own rule then runs. The chain ends there, because the boxes already hold
    // the values being set.
    if (box == chkUnderPayment.get()) {
        for (QCheckBox *b : {chkDebit.get(), chkCredit.get(), chkProfFee.get()})
            setValue(b, ticked ? 0 : 1);
    } else if (ticked) {
        setValue(chkUnderPayment, 0);
    }
}

// A change of report type also ends an underpayment choice: ticking the fees box clears
// underpayment, and that ticks debit and credit again.
void frmMovementOptions::reportType_Click()
{
    // The fees box is ticked either way (its rule runs); detailed reports
    // always count the fees.
    setValue(chkProfFee, 1);
    setEnabled(chkProfFee, Ticked(optSummary));
}

void frmMovementOptions::cmdHelp1_Click() { cutoff::ListCompanies(Text(txtFirstCompany).trimmed(), 20005); }

void frmMovementOptions::ListAllCompanies() { cutoff::ListCompanies(QString(), 14100); }

void frmMovementOptions::ListAllBusinessClasses() { cutoff::ListBusinessClasses(*this, 14200); }

void frmMovementOptions::EnableAccount()
{
    setEnabled(txtFirstCompany, true);
    setEnabled(cmdHelp1, true);
}

frmMovementOptions::Account frmMovementOptions::describe(const cutoff::AccountRow &found)
{
    Account a;
    a.code = found.code;
    // A code that starts with a digit is looked up as a hospital number, and its name and address
    // come from the patient's row. Another code, or an empty one, uses the company fields already
    // in found. The empty test comes first because at(0) needs a character.
    if (!a.code.isEmpty() && a.code.at(0).isDigit()) {
        SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("HospitalNumber"),
                                                      {a.code, QString(), QString(), QStringLiteral("99")});
        // Without a matching patient the name, address and place stay empty, and the zip code
        // look-up below is skipped.
        if (rs.recordCount() > 0) {
            a.name = UpperTrim(rs.text(QStringLiteral("PatientName")));
            a.address = UpperTrim(rs.text(QStringLiteral("Housestreet"))) + QStringLiteral(", ")
                        + UpperTrim(rs.text(QStringLiteral("Barangay")));
            a.place = UpperTrim(rs.text(QStringLiteral("ZipCode")));
        }
        // rs refers to a shared recordset, so its texts are copied into a and it is closed before
        // the next search is made.
        rs.close();
    } else {
        a.name = found.company;
        a.address = found.houseStreet + QStringLiteral(", ") + found.barangay;
        a.place = found.zipCode;
    }
    // Until here place holds a zip code. When the code is found it is replaced by the town and
    // province; when it is not, the code itself is printed.
    if (!IsBlank(a.place)) {
        SharedRecordset &zip = SearchProcedures().Rows(QStringLiteral("ZipCode"), {a.place, QString(), 3});
        if (zip.recordCount() > 0)
            a.place = TownProvince(UpperTrim(zip.text(QStringLiteral("Town"))),
                                   UpperTrim(zip.text(QStringLiteral("Province"))));
        zip.close();
    }
    return a;
}

void frmMovementOptions::cmdOk_Click()
{
    if (!cutoff::CheckDates(DTPicker1, DTPicker2))
        return;
    QString code;
    cutoff::AccountRow found;
    // This fills code for the blank test further down and found for describe(), so it has to
    // succeed before either is used.
    if (!cutoff::FindAccount(txtFirstCompany, code, &found))
        return;
    Choice c;
    c.summary = Ticked(optSummary);
    c.profFee = Ticked(chkProfFee);
    c.debit = Ticked(chkDebit);
    c.credit = Ticked(chkCredit);
    c.underPayment = Ticked(chkUnderPayment);
    // The fees box does not count here, since it changes how balances are reported and does not
    // select any: "Include PF" alone is refused, and the focus goes to Debit.
    if (!c.debit && !c.credit && !c.underPayment) {
        cutoff::Refuse(QStringLiteral("You must toggle at least one of the check boxes on the Print Options frame."),
                       chkDebit);
        return;
    }
    // A company row without an account number: nothing to print.
    if (IsBlank(code))
        return;
    const Account account = describe(found);
    reportkit::ReportRun run;
    const Movement m = MovementOf(c);
    run.templateName = m.templateName;
    // The current date serves the "one month after" text of a summary and has no effect on the
    // period, which comes from the two date boxes.
    run.params = Parameters(c, account, DTPicker1->date(), DTPicker2->date(), QDate::currentDate());
    run.closesWindow = false; // stays open for another print
    // The caption is the same for each choice; the title that tells the reports apart travels as
    // the last of the values.
    run.caption = QStringLiteral("Schedule of Collection");
    reportkit::RunReport(*this, run);
}
