#pragma once
// The receivable movement window (client "BTQ"): one account's unpaid
// bills (debit movement), overpayments (credit movement), both, or the
// PhilHealth underpayments of its visits discharged between two cut-off
// dates, as a summary or a detailed report. The check boxes are chained:
// ticking "PHIC Under Payment" clears the other three and clearing it ticks
// them again, whether the user or the program changed it.

#include "reports/additional/CutOffOptions.h"

#include <QDate>
#include <QVariantList>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmMovementOptions : public cutoff::Window {
    Q_OBJECT
public:
    frmMovementOptions();

    forms::Ctl<QGroupBox> fraAccount{this, "fraAccount"};
    forms::Ctl<QLineEdit> txtFirstCompany{this, "txtFirstCompany"};
    forms::Ctl<QPushButton> cmdHelp1{this, "cmdHelp1"};
    forms::Ctl<QGroupBox> fraPrintOptions{this, "fraPrintOptions"};
    forms::Ctl<QCheckBox> chkDebit{this, "chkDebit"};
    forms::Ctl<QCheckBox> chkCredit{this, "chkCredit"};
    forms::Ctl<QCheckBox> chkProfFee{this, "chkProfFee"};
    forms::Ctl<QCheckBox> chkUnderPayment{this, "chkUnderPayment"};
    forms::Ctl<QPushButton> cmdOk{this, "cmdOk"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};

    // What one print asks for.
    struct Choice {
        bool summary = true;
        bool profFee = true;
        bool debit = true, credit = true;
        bool underPayment = false;
    };
    // The movement type "1" to "7", the title and the template of a choice
    // (debit or credit or the underpayments ticked).
    struct Movement {
        QString type, title, templateName;
    };
    static Movement MovementOf(const Choice &c);
    // The values the template takes: 13 for a summary, 9 for the detailed.
    struct Account {
        QString code, name, address, place;
    };
    static QVariantList Parameters(const Choice &c, const Account &a, const QDate &start, const QDate &end,
                                   const QDate &today);
    // "mmmm dd, yyyy" one month after TODAY (the last day of a shorter month).
    static QString OneMonthAfter(const QDate &today);

    // The lists nothing of the window opens: all companies (14100), all
    // business classes (14200, closing the window when there is none).
    void ListAllCompanies();
    void ListAllBusinessClasses();
    void EnableAccount();

protected:
    void build() override;

private:
    void printOption_Click(QCheckBox *box);
    void reportType_Click();
    void cmdHelp1_Click();
    void cmdOk_Click();
    // Name, address and place of the account found: a company's from its
    // own row, a hospital number's (a code beginning with a digit) from the
    // patient look-up, empty when that finds nothing.
    static Account describe(const cutoff::AccountRow &found);
};
