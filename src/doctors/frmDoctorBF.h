#pragma once
// The doctors' master file: the list of every doctor with a search box that
// finds as you type, the doctor of the highlighted row, and that doctor's
// clinic-rental values, kept on the Rental tab.

#include "platform/forms/Form.h"
#include "platform/runtime/ProcCall.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>
#include <vector>

class FlexGrid;

class frmDoctorBF : public forms::Form {
    Q_OBJECT
public:
    frmDoctorBF();

    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QLabel> lblMode{this, "lblMode"};
    forms::Ctl<FlexGrid> Grid1{this, "Grid1"};
    forms::Ctl<QLabel> lblRecordNum{this, "lblRecordNum"};
    forms::Ctl<QTabWidget> SSTab1{this, "SSTab1"};
    forms::Ctl<QWidget> PicUtilities{this, "PicUtilities"};
    // The selected doctor's code, as stored: what the rental save sends.
    forms::Ctl<QLineEdit> txtDoctorID{this, "txtDoctorID"};
    forms::Ctl<QLineEdit> txtCode{this, "txtCode"};
    forms::Ctl<QLineEdit> txtName{this, "txtName"};
    forms::Ctl<QLineEdit> txtGrossRental{this, "txtGrossRental"};
    forms::Ctl<QLineEdit> txtLightBill{this, "txtLightBill"};
    forms::Ctl<QLineEdit> txtTelBill{this, "txtTelBill"};
    forms::Ctl<QLineEdit> txtWaterBill{this, "txtWaterBill"};
    forms::Ctl<QLineEdit> txtCable{this, "txtCable"};
    forms::Ctl<QLineEdit> txtRoomID{this, "txtRoomID"};
    forms::Ctl<QLineEdit> txtTaxPercent{this, "txtTaxPercent"};
    forms::Ctl<QLineEdit> txtRentalVat{this, "txtRentalVat"};
    forms::Ctl<QLineEdit> txtRate{this, "txtRate"};
    forms::Ctl<QPushButton> cmdRentalEdit{this, "cmdRentalEdit"};
    forms::Ctl<QPushButton> cmdRentalSave{this, "cmdRentalSave"};
    forms::Ctl<QPushButton> cmdRentalCancel{this, "cmdRentalCancel"};
    forms::Ctl<QPushButton> cmdRentalExit{this, "cmdRentalExit"};

    // Locks the nine rental boxes; their texts stay.
    void ClearRentalInfo();
    // Sends the nine rental values for the selected doctor; false when no
    // doctor is loaded, a value is no amount, or the save failed.
    bool SaveRental();
    // The switch to Edit: the list and the search box are locked until the
    // window closes.
    void cmdEdit_Click();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;

private:
    void LoadList();
    void LoadSelectedDoctor();
    void ClearDoctor();
    void SelectRow(int row, bool makeTop);
    void ShowRow(int row);
    int LastRow();
    int PageRows();
    int FindName(const QString &prefix) const;
    void WritePosition();
    void Remark(const QString &text);
    void Grid1_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift);
    void txtSearch_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift);
    void txtSearch_KeyPress(int &KeyAscii);
    void cmdRentalEdit_Click();
    void cmdRentalSave_Click();
    void cmdRentalCancel_Click();
    void SetRentalEditing(bool editing);
    // The rental command for the boxes as they stand; false with the reason
    // and the box at fault when a value cannot be sent.
    bool RentalCommand(std::optional<ProcCall> &command, QString &problem, QLineEdit *&box);

    bool m_firstActivation = true;
    // Column 1 of each list row, trimmed and upper-cased (row r at r - 1).
    std::vector<QString> m_names;
};
