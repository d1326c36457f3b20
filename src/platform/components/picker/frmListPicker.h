#pragma once
// The components' modal list: a search box over a list of rows; Select (or
// Enter, or a double-click) chooses the current row, Cancel or Esc none.

#include "platform/components/picker/ListToPick.h"
#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class frmListPicker : public forms::Form {
    Q_OBJECT
public:
    frmListPicker();

    // Set before showing.
    components::PickList List;
    // The index in List.rows of the chosen row; -1 when none was chosen.
    int SelectedIndex = -1;

    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QTreeWidget> lvwList{this, "lvwList"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    // Fills the list with the rows matching the search box.
    void refill();

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_Resize() override;

private:
    void cmdSelect_Click();
};
