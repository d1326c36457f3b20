#pragma once
// The exam commission run for one exam kind (X-ray, ultrasound, CT scan)
// and a period: selects the exams not yet given a commission, keeps the
// admissions whose accounts are fully paid, tags their exams under a new
// ten-digit control number, records the run and prints its report. A timer
// steps the run so the window stays responsive; the run's writes are one
// transaction, so a failure or a stop leaves nothing behind. The Reprint
// page prints a past run by its number, the Unpaid page the exams still
// waiting for their accounts to be paid.

#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class clsAccountStatus;

class frmCommission : public forms::Form {
    Q_OBJECT
public:
    frmCommission();
    ~frmCommission() override;

    // The three tab labels and their pages.
    forms::Ctl<QLabel> lbl1000{this, "lbl1000"};
    forms::Ctl<QLabel> lbl1001{this, "lbl1001"};
    forms::Ctl<QLabel> lbl1002{this, "lbl1002"};
    forms::Ctl<QGroupBox> fraNew{this, "fraNew"};
    forms::Ctl<QGroupBox> fraReprint{this, "fraReprint"};
    forms::Ctl<QGroupBox> fraUnpaid{this, "fraUnpaid"};

    // New page.
    forms::Ctl<QLabel> lblPassword{this, "lblPassword"};
    forms::Ctl<QLineEdit> txtPassword{this, "txtPassword"};
    forms::Ctl<QLabel> lblCodeNote{this, "lblCodeNote"};
    forms::Ctl<QComboBox> Combo1{this, "Combo1"};
    forms::Ctl<QDateEdit> DTPicker1{this, "DTPicker1"};
    forms::Ctl<QDateEdit> DTPicker2{this, "DTPicker2"};
    forms::Ctl<FlexGrid> Grid1{this, "Grid1"};
    forms::Ctl<QProgressBar> pb1{this, "pb1"};
    forms::Ctl<QProgressBar> ani1{this, "ani1"};
    forms::Ctl<QPushButton> cmdNext{this, "cmdNext"};
    forms::Ctl<QPushButton> cmdStop{this, "cmdStop"};
    forms::Ctl<QPushButton> cmdExams{this, "cmdExams"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};
    forms::Ctl<QTimer> tmr1{this, "tmr1"};
    QCheckBox *chk(int step);  // 1..6
    QLabel *lbl(int step);     // 1..6

    // Reprint page.
    forms::Ctl<QLineEdit> txtControlNum{this, "txtControlNum"};
    forms::Ctl<QPushButton> cmdPrint{this, "cmdPrint"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};
    forms::Ctl<QLabel> lblIssueDate{this, "lblIssueDate"};
    forms::Ctl<QLabel> lblIssueTime{this, "lblIssueTime"};
    forms::Ctl<QLabel> lblDepartment{this, "lblDepartment"};
    forms::Ctl<QLabel> lblDateRange{this, "lblDateRange"};

    // Unpaid page.
    forms::Ctl<QComboBox> Combo2{this, "Combo2"};
    forms::Ctl<QDateEdit> DTPicker3{this, "DTPicker3"};
    forms::Ctl<QDateEdit> DTPicker4{this, "DTPicker4"};
    forms::Ctl<QPushButton> cmdLook{this, "cmdLook"};
    forms::Ctl<QPushButton> cmdExit2{this, "cmdExit2"};

    void cmdNext_Click();
    void cmdStop_Click();
    void tmr1_Timer();
    void lbl1000_Click();
    void lbl1001_Click();
    void lbl1002_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdLook_Click();
    void cmdExams_Click();
    // Checks the typed access code now (typing checks it after a pause).
    void checkAccessCode();
    // Enter in the code box: the code unlocks the run, or the window says
    // why it does not.
    void submitAccessCode();
    void unlockRun();

    // The run: the control number taken (0 before step 4), whether a run
    // is going on, and the texts of the run LoadCommission read last.
    qint64 CommissionNum() const { return m_commissionNum; }
    bool isRunning() const;
    QString DateRangeText, IssueDateText, IssueTimeText, DepartmentName;

protected:
    void build() override;
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

private:
    void txtPassword_KeyPress(int &KeyAscii);
    void txtControlNum_KeyPress(int &KeyAscii);
    void txtControlNum_KeyDown(int &KeyCode);
    void showPage(int page);
    void markStep(int step, bool done);
    int highestStep();
    void toIdle(const QString &message = QString());
    void abandonRun();
    void notify(const QString &text);

    bool SelectTransactions();
    bool LoadBalances();
    bool GetNextCommissionNum();
    bool TagTransactions();
    bool SaveCommission();
    void LoadCommission(const QString &ControlNum);
    void PrintCommissionReport(const QString &ControlNum);

    std::unique_ptr<clsAccountStatus> AdmissionAccount;
    qint64 m_commissionNum = 0;
    int m_nextRow = 1;              // the grid row step 3 looks at next
    QStringList m_fullyPaid;        // in grid order, each once
    QHash<QString, bool> m_checked; // admission -> fully paid
    bool m_inTransaction = false; // the run's writes, from step 3 to step 5
    std::optional<forms::Hourglass> m_busy; // the pointer while the run goes on, between its steps
    QTimer *m_codeTimer = nullptr;
};
