#pragma once
// The doctors' fee disbursement desk: for a period it lists the fee payments
// that reach doctors through cards and checks, posts the disbursement of a
// tab (once: the server refuses a second posting and a fee payment already
// disbursed), unposts a posting and records the remittance date of a posted
// document. Eight modes (ReportType), set by the main window's commands.
// The view buttons print the disbursement reports and write the bank's
// remittance file and supporting copies.

#include "app/ReportRunner.h"
#include "platform/forms/Form.h"

#include "fees/DisbursementReports.h"

#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ctlGrid;

class frmPerDoctorPerOR : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(qint16 ReportType MEMBER ReportType)
    Q_PROPERTY(QString StartDate READ StartDate)
    Q_PROPERTY(QString EndDate READ EndDate)
    Q_PROPERTY(QString SelectedCollector READ SelectedCollector)
    Q_PROPERTY(QString Shift READ Shift)
    Q_PROPERTY(QString ShiftName READ ShiftName)
public:
    // A work window: Esc keeps the lists the clerk generated and trimmed.
    frmPerDoctorPerOR() { setEscAsCancel(false); }

    qint16 ReportType = 0;
    bool UpdateDone = false;

    QString StartDate() const { return QString(); }
    QString EndDate() const { return QString(); }
    QString SelectedCollector() const { return QString(); }
    QString Shift() const { return QString(); }
    QString ShiftName() const { return QString(); }

    // The reports of posted disbursements (modes 5, 6 and 8).
    void ViewPostedTransaction();
    void ViewPostedTransactionAcctng();
    void ViewLocalCopy();
    // The bank's remittance file (mode 3) and supporting copies (mode 4).
    void ExportDiskette();
    void ExportDiskette_Check();
    void ExportDiskette_Card();
    void ExportSupportingCopy();
    void ExportSupportingCopy_Check();
    void ExportSupportingCopy_Card();

    forms::Ctl<QTabWidget> SSTab1{this, "SSTab1"};
    forms::CtlArray<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::Ctl<QRadioButton> optInPatient{this, "optInPatient"};
    forms::Ctl<QRadioButton> optOutPatient{this, "optOutPatient"};
    forms::Ctl<QRadioButton> optCash{this, "optCash"};
    forms::Ctl<QRadioButton> optAR{this, "optAR"};
    forms::CtlArray<QRadioButton> optReportOption{this, "optReportOption"};
    forms::Ctl<QLineEdit> txtDoctorID{this, "txtDoctorID"};
    forms::Ctl<QLineEdit> txtDoctorName{this, "txtDoctorName"};
    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QRadioButton> optBank{this, "optBank"};
    forms::Ctl<QRadioButton> optLocal{this, "optLocal"};
    forms::Ctl<QGroupBox> fraReportType{this, "fraReportType"};
    forms::Ctl<QGroupBox> fraTransType{this, "fraTransType"};
    forms::Ctl<QRadioButton> optCC{this, "optCC"};
    forms::Ctl<QRadioButton> optCheck{this, "optCheck"};
    forms::Ctl<QRadioButton> optCard{this, "optCard"};
    forms::Ctl<QGroupBox> fraGroupType{this, "fraGroupType"};
    forms::Ctl<QCheckBox> chkCheck{this, "chkCheck"};
    forms::Ctl<QPushButton> cmdUpdate{this, "cmdUpdate"};
    forms::Ctl<QPushButton> cmdView{this, "cmdView"};
    forms::Ctl<QPushButton> cmdPost{this, "cmdPost"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    forms::Ctl<QRadioButton> optInPatientCard{this, "optInPatientCard"};
    forms::Ctl<QRadioButton> OptOutPatientCard{this, "OptOutPatientCard"};
    forms::Ctl<ctlGrid> ctlCard{this, "ctlCard"};
    forms::Ctl<QPushButton> cmdGenerate{this, "cmdGenerate"};
    forms::Ctl<QPushButton> cmdOption3{this, "cmdOption3"};
    forms::Ctl<QPushButton> cmdCardPost{this, "cmdCardPost"};
    forms::Ctl<QPushButton> cmdViewCard{this, "cmdViewCard"};

    forms::Ctl<QRadioButton> optInPatientCheck{this, "optInPatientCheck"};
    forms::Ctl<QRadioButton> optOutPatientCheck{this, "optOutPatientCheck"};
    forms::Ctl<ctlGrid> ctlCheck{this, "ctlCheck"};
    forms::Ctl<QPushButton> cmdGenerateCheck{this, "cmdGenerateCheck"};
    forms::Ctl<QPushButton> cmdExcude{this, "cmdExcude"};
    forms::Ctl<QPushButton> cmdPostCheck{this, "cmdPostCheck"};
    forms::Ctl<QPushButton> cmdCheckView{this, "cmdCheckView"};

    // The lists.
    void InitCashGrid();
    void InitCheckGrid();
    void Clear_Values();
    void Refresh_Card();
    void Refresh_Check();
    void cmdGenerate_Click();
    void cmdGenerateCheck_Click();
    void cmdOption3_Click();
    void cmdExcude_Click();

    // Posting and unposting.
    void PostTransaction(const QString &from, const QString &to, const QString &patient, const QStringList &lines,
                         bool card);
    // The card and check grids' hidden column of line numbers.
    static constexpr int kLineColumn = 15;
    void PostFinalTransaction(const QString &strStartDate, const QString &strEndDate, const QString &strDoctorID,
                              qint16 intCopy);
    void UnpostDisbursement();
    // False when it was refused (told to the user).
    bool UpdateRemittanceDate(const QString &strDocNum);
    void cmdPost_Click();
    void cmdCardPost_Click();
    void cmdPostCheck_Click();
    void cmdUpdate_Click();
    void cmdView_Click();
    void cmdViewCard_Click();
    void cmdCheckView_Click();
    void cmdCancel_Click();
    void txtDoctorID_KeyPress(int &KeyAscii);
    void optReportOption_Click(int Index);

    // The codes the main tab's choices give (posting and unposting).
    QString TypeCode();
    QString PatientCode();
    qint16 CopyCode();
    // The transaction type of a posted document the main tab names (cash,
    // check or card; the cash and AR patients' own types): the unposting's
    // and the remittance date's.
    QString PostedTypeCode();
    // The remittance document number of the main tab's choices.
    QString RemittanceDocNumber();

protected:
    void build() override;
    void Form_Load() override;

private:
    // The run of what this window prints: its helpers open, export and
    // show through it.
    ReportRunner m_run;

    // What one list tab (card or check) works with.
    struct ListTab {
        bool card;
        ctlGrid *grid;
        int firstDate;             // dtpReportDate index of the period's start; the end follows
        QRadioButton *outPatient;  // the tab's own patient option
        QString kind;              // "Card" / "Check": procedure, columns and templates
        QString type;              // "CD" / "CH": the posting key's type
    };
    ListTab listTab(bool card);
    void buildMainTab(QWidget *page);
    void buildListTab(QWidget *page, bool card);
    void initGrid(ctlGrid *g, bool card);
    void refresh(bool card);
    void generate(bool card);
    void excludeRow(ctlGrid *g);
    void postList(bool card);
    void viewList(bool card);
    QString supportingCopy(const ListTab &t) const;
    void patientGroupChosen();
    QString pickerDate(int index);
    disbreports::MainChoice mainChoice();
    disbreports::TabChoice tabChoice(bool card);
    disbreports::Common common(int fromIndex, int toIndex);
    bool openPlan(const disbreports::Plan &plan);
    void showReport();
    bool exportRemittance(const disbreports::Remittance &r, int fromIndex, bool rewrite);
    bool exportTextCopy(const QString &templ, int fromIndex);
};
