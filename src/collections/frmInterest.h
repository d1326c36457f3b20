#pragma once
// Interest charging, second step: the user's staged unpaid bills with their
// balance and the interest the server computes at the rate; the user marks
// rows "Y" and charges them in one transaction, or prints the list. What is
// posted is the exact interest and balance the list was loaded with.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>

class QDateEdit;
class QPushButton;
class ctlGrid;

class frmInterest : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(Currency Interest MEMBER Interest)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)
    Q_PROPERTY(QString AccountName MEMBER AccountName)
    Q_PROPERTY(QString StartDate MEMBER StartDate)
    Q_PROPERTY(QString EndDate MEMBER EndDate)
public:
    frmInterest();

    Currency Interest; // the rate in percent
    QString AccountNum;
    QString AccountName;
    QString StartDate; // "MM/dd/yyyy"
    QString EndDate;

    forms::Ctl<QDateEdit> dtpDate{this, "dtpDate"};
    forms::Ctl<ctlGrid> grdCharges{this, "grdCharges"};
    forms::Ctl<QPushButton> fltAssess{this, "fltAssess"};
    forms::Ctl<QPushButton> cmdPrint{this, "cmdPrint"};

    void InitializeGrid();
    void LoadInterest();
    void fltAssess_Click();
    void cmdPrint_Click();

protected:
    void build() override;
    void Form_Load() override;

private:
    struct Bill {
        Currency balance, interest;
    };
    QList<Bill> m_bills; // grid row n is m_bills[n - 1]
};
