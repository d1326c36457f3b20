#pragma once
// The help search list: the rows of a list query (code, description), the
// typed text moves to the first description that begins with it. isSelectOk,
// code and Description change only by Select and Cancel; closing the window
// any other way counts as Cancel.

#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

class frmHelpSearch : public forms::Form {
    Q_OBJECT
public:
    frmHelpSearch();

    bool isSelectOk = false;
    QString GetCaption;
    QString SQL_Command;
    QString code;
    QString Description;
    QString SearchString;

    // Runs SQL_Command; nothing when it returns no rows.
    std::optional<db::Recordset> Load_GridRecord();

    forms::Ctl<QLabel> lblCaption{this, "lblCaption"};
    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<FlexGrid> gridRecord{this, "gridRecord"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void Form_Unload(bool &Cancel) override;

private:
    void Search();
    void highlightRow(int row);
    void Select();
    void Cancel();

    bool m_hasRows = false;
    bool m_selected = false;
};
