#pragma once
// Statement of account of one admission or consultation: the options
// (formats), the footer lines kept per visit, the RUV lines and the print
// dispatcher that fills each format's template.

#include "app/ReportRunner.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QVariantList>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class FlexGrid;

class frmStatementOfAccountOptions : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)
    Q_PROPERTY(QString PrimaryCompany MEMBER PrimaryCompany)
    Q_PROPERTY(QString Company1 MEMBER Company1)
    Q_PROPERTY(QString Company2 MEMBER Company2)
    Q_PROPERTY(QString Company3 MEMBER Company3)
    Q_PROPERTY(QString Company4 MEMBER Company4)
    Q_PROPERTY(QString Company5 MEMBER Company5)
    Q_PROPERTY(Currency PrimaryAmount MEMBER PrimaryAmount)
    Q_PROPERTY(QString Amount1 MEMBER Amount1)
    Q_PROPERTY(QString Amount2 MEMBER Amount2)
    Q_PROPERTY(QString Amount3 MEMBER Amount3)
    Q_PROPERTY(QString Amount4 MEMBER Amount4)
    Q_PROPERTY(QString Amount5 MEMBER Amount5)
    Q_PROPERTY(QString PrimaryAccount MEMBER PrimaryAccount)
    Q_PROPERTY(QString Account1 MEMBER Account1)
    Q_PROPERTY(QString Account2 MEMBER Account2)
    Q_PROPERTY(QString Account3 MEMBER Account3)
    Q_PROPERTY(QString Account4 MEMBER Account4)
    Q_PROPERTY(QString Account5 MEMBER Account5)
    Q_PROPERTY(QString StartDate MEMBER StartDate)
    Q_PROPERTY(QString EndDate MEMBER EndDate)
public:
    frmStatementOfAccountOptions();

    // Set by the caller before the window is shown.
    QString HospNum, AdmissionNumber, AccountNum;
    QString PrimaryCompany, Company1, Company2, Company3, Company4, Company5;
    Currency PrimaryAmount;
    QString Amount1, Amount2, Amount3, Amount4, Amount5; // kept as their text
    QString PrimaryAccount, Account1, Account2, Account3, Account4, Account5;
    QString StartDate, EndDate; // "MM/dd/yyyy"

    // Header of the visit, read when the window loads.
    QString AdmissionAccountNum, AccountName, Room, RoomRate;
    Currency CreditLine;
    QString AdmissionDate, DischargeDate, BillingDate;
    QString AdmissionTime, DischargeTime, BillingTime;
    QString AttendingDoctor, PatientName, PatientAddress;
    // Set by every print.
    QString PatientAge, AdmissionControlNum, AdmissionRemarks;
    QString CreditLineText; // the credit line as printed; empty when none
    // Format 10, client HQTNB: the addressed payer's own amount.
    Currency ChosenCompanyAmount;
    // Format 18 asks PrintSummarizedColumns for the PHIC-package template.
    static bool PHICPackageSOA;
    // The department statements: the age read for the print and the
    // department chosen in the picker.
    QString StatementAge, ChosenDepartmentCode, ChosenDepartmentName;

    forms::CtlArray<QRadioButton> optOptions{this, "optOptions"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};
    forms::CtlArray<QLineEdit> txtFooter{this, "txtFooter"};
    forms::CtlArray<QLabel> lblUser{this, "lblUser"};
    forms::Ctl<QCheckBox> chkWIthPersonalPayment{this, "chkWIthPersonalPayment"};
    forms::Ctl<QComboBox> cboAccount{this, "cboAccount"};
    forms::Ctl<QGroupBox> fraAccount{this, "fraAccount"};
    forms::Ctl<QLineEdit> txtRUV{this, "txtRUV"};
    forms::Ctl<FlexGrid> mshRUV{this, "mshRUV"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdSpecificDept{this, "cmdSpecificDept"};

    // Menus.
    forms::Ctl<QAction> mnuFormat{this, "mnuFormat"};
    forms::Ctl<QAction> mnuFormat1{this, "mnuFormat1"};
    forms::Ctl<QAction> mnuFormat2{this, "mnuFormat2"};
    forms::Ctl<QAction> mnuFormat3{this, "mnuFormat3"};
    forms::Ctl<QAction> mnuHMO{this, "mnuHMO"};
    forms::Ctl<QAction> mnuItemized{this, "mnuItemized"};
    forms::Ctl<QAction> mnuDepartmental{this, "mnuDepartmental"};
    forms::Ctl<QAction> mnuSOAOptionS{this, "mnuSOAOptionS"};
    forms::Ctl<QAction> mnuSOAOptionScreen{this, "mnuSOAOptionScreen"};
    forms::Ctl<QAction> mnuSOAByDept{this, "mnuSOAByDept"};
    forms::Ctl<QAction> mnuMaxicare{this, "mnuMaxicare"};
    forms::Ctl<QAction> mnuSOAByDeptSpecific{this, "mnuSOAByDeptSpecific"};
    forms::Ctl<QAction> mnuORDate{this, "mnuORDate"};
    forms::Ctl<QAction> mnuSOAByDeptPackage{this, "mnuSOAByDeptPackage"};
    forms::Ctl<QAction> mnuSOAByDeptAll{this, "mnuSOAByDeptAll"};
    // The pop-up of the department button.
    QMenu *SOAByDeptMenu() const { return m_deptMenu; }

    // The print dispatcher: 0 prints the chosen format, 2 previews it, 1 closes.
    void cmdOptions_Click(int Index);

    // The thirty values most statement templates receive first.
    QVariantList StandardStatementList() const;
    // Format 14: the amount each payer bears, 0 for the payer addressed.
    QVariantList MultiplePayerAmounts() const;
    // Format 10: the template's values, its subreports' and the other payers' shares.
    void PrintMultipleCompanySummary(const QString &letterHead);
    bool isInPatient() const;

    void LoadFooterLines();
    void SaveChangedFooterLines();
    Q_INVOKABLE void Init_MSH();
    void LoadRUVLines();
    void mshRUV_Click();
    static QString GetPackageName(const QString &IDNum);

    // The format whose option is chosen (0 when none is).
    int SelectedFormat();

    // Summarized statements: the user's working rows, then the template.
    // The column and block procedures leave the report open; the second-HMO
    // summary shows its own and answers whether it printed one.
    void PrintSummarizedColumns(bool Complete);
    void PrintExecutivePlanColumns(bool Complete);
    bool PrintSecondHMOSummary(bool Complete);
    void PrintSummarizedBlock(bool Complete);
    void PrintExecutivePlanBlock(bool Complete);

    // Menu commands.
    void mnuFormat_Click(int Which); // 1 tabular, 2 block, 3 original
    void mnuItemized_Click();
    void mnuDepartmental_Click();
    void mnuPrintOption_Click(int Option); // the hidden "SOA Options" items
    void cmdSpecificDept_Click();
    void mnuMaxicare_Click();
    void mnuORDate_Click();
    void mnuSOAByDeptAll_Click();
    void mnuSOAByDeptPackage_Click();
    void mnuSOAByDeptSpecific_Click();
    void ReadStatementAge();

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;

private:
    // The run of what this window prints: its helpers open, export and
    // show through it.
    ReportRunner m_run;

    void loadHeader();
    void prologue();
    // The format's template and parameters; false when it is printed by another window.
    bool prepareFormat(int format, bool &showGroupTree, const QString &letterHead);
    void optOptions_Click(int Index);
    void buildMenus();
    QString ownLetterHead();
    QString medicareType();
    QVariantList summaryList(const QString &account, const QString &accountName, bool complete);
    void printBlock(bool complete);
    void printDetailedHMO();
    // The run's statement read aside, with a Stop when it takes long, then
    // printed or shown in the modal viewer; false when the clerk stopped
    // the read (the window stays as it was).
    bool showStatement(bool tree, const QString &caption, bool direct);
    // A department statement: its values, then the modal viewer.
    void printDepartmental(const QString &file, const QVariantList &params, const QString &caption, bool tree);
    QVariantList departmentalHead(bool withAccount);
    bool openBreakdown(const QString &name, bool trimmedAccount);

    QMenu *m_deptMenu = nullptr;
};

// The listed statement lines of one visit, printed directly.
class frmStatementOfAccountViewing : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString SortType MEMBER SortType)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
public:
    frmStatementOfAccountViewing() { setKeyRules(forms::EscCloses); }
    QString SortType;
    QString AdmissionNumber;

    forms::Ctl<FlexGrid> grdLookup{this, "grdLookup"};
    forms::Ctl<QLabel> lblTotal{this, "lblTotal"};
    forms::Ctl<QPushButton> cmdPrint{this, "cmdPrint"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdPrint_Click();

protected:
    void build() override;
    void Form_Load() override;
};
