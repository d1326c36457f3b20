#pragma once
// The aging options window: the receivable aging of one company account,
// of the companies of one business class or of the personal accounts,
// between two cut-off dates, detailed or summary, for debit balances,
// credit balances or both, with or without the doctors' fees. The two
// "..." buttons fill their code boxes through the list window.

#include "reports/additional/CutOffOptions.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAgingOptions : public cutoff::Window {
    Q_OBJECT
public:
    frmAgingOptions();

    forms::Ctl<QCheckBox> chkProfFee{this, "chkProfFee"};
    forms::Ctl<QGroupBox> fraAccountOptions{this, "fraAccountOptions"};
    forms::Ctl<QRadioButton> optCompanyRange{this, "optCompanyRange"};
    forms::Ctl<QLineEdit> txtFirstCompany{this, "txtFirstCompany"};
    forms::Ctl<QPushButton> cmdHelp1{this, "cmdHelp1"};
    forms::Ctl<QRadioButton> optSpecific{this, "optSpecific"};
    forms::Ctl<QLineEdit> txtClassification{this, "txtClassification"};
    forms::Ctl<QPushButton> cmdHelp3{this, "cmdHelp3"};
    forms::Ctl<QRadioButton> optPersonalOnly{this, "optPersonalOnly"};
    forms::Ctl<QGroupBox> fraPrintOptions{this, "fraPrintOptions"};
    forms::Ctl<QCheckBox> chkDebit{this, "chkDebit"};
    forms::Ctl<QCheckBox> chkCredit{this, "chkCredit"};
    forms::Ctl<QPushButton> cmdOk{this, "cmdOk"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};

    // The first and the last day of the month before TODAY's.
    static QDate PresetStart(const QDate &today);
    static QDate PresetEnd(const QDate &today);

    // What one print asks for: the template, its report code and caption.
    struct Choice {
        bool summary = false;
        bool profFee = false;
        char subject = 'A'; // A one account, C one business class, P personal accounts
        bool debit = true, credit = true;
    };
    static QString TemplateName(const Choice &c);
    static QString ReportCode(const Choice &c);
    static QString Caption(const Choice &c);

protected:
    void build() override;

private:
    void accountOption_Click();
    void cmdHelp1_Click();
    void cmdHelp3_Click();
    void cmdOk_Click();
    // The code of the account or class the boxes name, after the look-ups;
    // false (message shown, focus placed) when there is none.
    bool accountCode(QString &code);
    bool classCode(QString &code);
};
