#pragma once
// The list of deposits: admissions found by a search text with their
// doctors' fees, deposit and hospital bill; the chosen one opens frmApplyPF.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class frmShowAllocationPF : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString FormType MEMBER FormType)
public:
    frmShowAllocationPF();

    QString FormType;

    forms::Ctl<QLineEdit> txtORNum{this, "txtORNum"};
    forms::Ctl<QTreeWidget> lvwLookUp{this, "lvwLookUp"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void LoadData();

protected:
    void build() override;
    void Form_Activate() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void InitColumns();
    bool GetSelectedRow();
    void OpenSelected();
    void cmdFind_Click();
    void ColumnClick(int column);

    QString m_idNum, m_hospNum, m_name;
    Currency m_hospBill, m_deposit, m_profFee;
    int m_sortColumn = -1;
    bool m_descending = false;
    bool m_searching = false;
};
