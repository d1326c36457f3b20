#pragma once
// The period window of the doctors' referral discounts: prints the summary,
// posts a period's referral discounts under a new document number (or
// reprints / views a period already posted), and prints the doctors'
// outstanding bills and two aging reports that share its layout.

#include "platform/forms/Form.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class frmReportPeriodDocReferral : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmReportPeriodDocReferral();

    // Compared upper-cased; anything but the three other reports is the
    // referral discount.
    QString ReportType;

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QGroupBox> fraRentals{this, "fraRentals"};
    forms::Ctl<QRadioButton> optSummary{this, "optSummary"};
    forms::Ctl<QRadioButton> optDetailed{this, "optDetailed"};
    forms::Ctl<QPushButton> cmdOkTrans{this, "cmdOkTrans"};
    forms::Ctl<QPushButton> cmdPostTrans{this, "cmdPostTrans"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdOkTrans_Click();
    void cmdPostTrans_Click();

protected:
    void build() override;
    void Form_Load() override;

private:
    enum class Selector { DoctorsReceivable, AgingWithInvoice, AgingByDcrDate, Referral };
    Selector selector() const;
    bool PeriodIsValid();
    void PrintAging(Selector s);
    void PrintDoctorsReceivable();
    void PostReferral();
    void Run(bool post);
    void Print(const QString &file, const QVariantList &params, const QString &caption, bool tree);
};
