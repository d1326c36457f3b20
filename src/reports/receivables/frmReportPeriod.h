#pragma once
// The report-period window: some forty receivable, collection, discharge,
// commission and rental reports over a period, chosen by ReportType (the
// table in PeriodReports), and the transfer of old transactions.

#include "platform/forms/Form.h"

#include <QDate>

#include <atomic>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace periodreports {
struct PeriodInputs;
struct PeriodCase;
} // namespace periodreports

class frmReportPeriod : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(int PieceVisits MEMBER PieceVisits)
public:
    frmReportPeriod();

    QString ReportType; // stored as passed; kept while unloaded
    // Visits of a piece of the transfer; 0 lets the window size the pieces
    // by how long they take.
    int PieceVisits = 0;

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QLabel> lblAmount{this, "lblAmount"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QCheckBox> chkCutOff{this, "chkCutOff"};
    forms::Ctl<QCheckBox> chkBC{this, "chkBC"};
    forms::Ctl<QGroupBox> fraRentals{this, "fraRentals"};
    forms::Ctl<QRadioButton> optDetailed{this, "optDetailed"};
    forms::Ctl<QRadioButton> optSummary{this, "optSummary"};
    forms::Ctl<QGroupBox> fraFooter{this, "fraFooter"};
    forms::Ctl<QDateEdit> dtpFooter{this, "dtpFooter"};
    forms::Ctl<QGroupBox> fraAccount{this, "fraAccount"};
    forms::Ctl<QRadioButton> optBusinessClass{this, "optBusinessClass"};
    forms::Ctl<QRadioButton> optPersonal{this, "optPersonal"};
    forms::Ctl<QRadioButton> optCompany{this, "optCompany"};
    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QGroupBox> fraCompany{this, "fraCompany"};
    forms::Ctl<QGroupBox> fraBC{this, "fraBC"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QPushButton> cmdBC{this, "cmdBC"};
    forms::Ctl<QCheckBox> chkWithProf{this, "chkWithProf"};
    forms::Ctl<QDateEdit> MonthView1{this, "MonthView1"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};
    // The transfer's progress and its Stop (shown while it runs).
    forms::Ctl<QLabel> lblProgress{this, "lblProgress"};
    forms::Ctl<QProgressBar> prgTransfer{this, "prgTransfer"};
    forms::Ctl<QPushButton> cmdStop{this, "cmdStop"};

    // What OK reads from the controls and the program now.
    periodreports::PeriodInputs inputs();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool &Cancel) override;

private:
    void accountOption_Click(int option);
    void cmdOK_Click();
    void runDayLoop(const periodreports::PeriodInputs &in);
    void transferOldTransactions(const QDate &from, const QDate &to);
    void forward(const periodreports::PeriodCase &c);
    void showProgress(qint64 visits, qint64 lines);

    // Set by Stop or the window closing; read by the transfer's own thread
    // between pieces.
    std::atomic<bool> m_stop{false};
};
