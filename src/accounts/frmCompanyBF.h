#pragma once
// The company file, read only: the list with a search box that finds as
// you type (by name or by code), and the record of the current row.

#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class FlexGrid;

class frmCompanyBF : public forms::Form {
    Q_OBJECT
public:
    frmCompanyBF();

    forms::Ctl<FlexGrid> Grid1{this, "Grid1"};
    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QCheckBox> ChkCode{this, "ChkCode"};
    forms::Ctl<QLabel> lblRecordNum{this, "lblRecordNum"};
    forms::Ctl<QPushButton> cmdRefresh{this, "cmdRefresh"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::Ctl<QLineEdit> txtCompany{this, "txtCompany"};
    forms::Ctl<QCheckBox> chkActive{this, "chkActive"};

    // Reads the list again (every activation does).
    void LoadList();

protected:
    void build() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;

private:
    void ShowSelectedCompany();
    void SelectRow(int row, bool makeTop);
    void ScrollIntoView(int row);
    void WritePosition();
    int LastRow() const;
    void txtSearch_KeyPress(int &KeyAscii);
    void txtSearch_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift);
    void Grid1_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift);
};
