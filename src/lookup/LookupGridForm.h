#pragma once
// The common part of the two code pickers frmLookupDocBill and frmLookUpNew:
// a search box, a grid of the rows found and Select/Cancel. The caller sets
// SearchString (and LookupType), loads the window unseen and reads
// blnExactMatch: true means one row matched and SearchString now holds its
// code; otherwise the caller shows it modally and reads LookupValue.

#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

class LookupGridForm : public forms::Form {
    Q_OBJECT
public:
    LookupGridForm();

    bool blnExactMatch = false;
    std::int16_t LookupType = 0;
    QString SearchString;

    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QPushButton> cmdSearch{this, "cmdSearch"};
    forms::Ctl<FlexGrid> grdLookup{this, "grdLookup"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"}; // 1 Select, 0 Cancel

    // Runs the list statement for `search`; true when rows were found.
    bool FillList(const QString &search);
    // The whole pick: loads the list for the search text unseen, takes the
    // one row that matches alone, else shows the list modally. Returns
    // LookupValue: the chosen code, "" when nothing was chosen.
    QString Choose(const QString &search, std::int16_t lookupType);

protected:
    // The statement that lists the rows for a search text.
    virtual QString statement(const QString &search) const = 0;
    // The grid column (from 0) holding the code that Select returns.
    virtual int codeColumn() const = 0;
    // Whether a code taken from the list names an item.
    virtual bool isValidCode(const QString &code) const { return !code.trimmed().isEmpty(); }
    virtual QString windowCaption() const = 0;

    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void Form_Unload(bool &Cancel) override;

private:
    void cmdSearch_Click();
    void Select();
    void setDefault(QPushButton *button);

    db::Recordset m_rows;
    bool m_hasRows = false;
    bool m_loadedOnce = false;
};
