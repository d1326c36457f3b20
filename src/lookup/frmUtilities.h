#pragma once
// The list window: the opener binds Grid1 to the rows it found, sets
// ListType and shows the window modally. The list lays itself out for the
// list type at each activation, lets the user find a row by typing, with
// first letters, the arrow, page, Home and End keys or the mouse, and hands
// the pick back as the list type says (ListTypes.h).

#include "platform/forms/Form.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

// Written by a pick in list type 900.
inline QString ListPickFirst;
inline QString ListPickSecond;

class frmUtilities : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(int PanColumn READ PanColumn)
public:
    frmUtilities();

    forms::Ctl<FlexGrid> Grid1{this, "Grid1"};
    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};
    forms::Ctl<QLabel> lbl1{this, "lbl1"};
    forms::Ctl<QLabel> lblRecNum{this, "lblRecNum"};
    forms::Ctl<QFrame> Line1{this, "Line1"};

    int PanColumn() const { return m_panColumn; }
    // The first scrollable column the list last asked the grid to show.
    int LeftCol() const { return m_leftCol; }

    // The opener's side: binds Grid1 to the open SearchRecordset, closes
    // it, sets ListType and shows the list modally.
    static void ShowRows(std::int16_t listType);

    // Lays the grid out for `code` (title, headers, widths, alignment,
    // grid width and the extras of a few codes).
    void ApplyLayout(std::int16_t code);
    // The pick on the current row, as Enter in the grid.
    void Pick();

protected:
    void build() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void Form_Unload(bool &Cancel) override;

private:
    void Grid1_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift);
    void Grid1_Click();
    void Grid1_DblClick();
    void txtSearch_KeyPress(int &KeyAscii);
    void txtSearch_KeyDown(int &KeyCode);
    void RefreshPosition();
    // Row `row` becomes current, selected across all columns; on top when
    // `toTop`, else only when it is out of sight.
    void SelectRow(int row, bool toTop);
    // The first data row whose key (column 1) begins with `prefix`; 0 for none.
    int FindRow(const QString &prefix) const;
    int FirstVisibleColumn() const;
    void SetFirstVisibleColumn(int col);
    void PrintAgingSpecification(bool summary);

    int m_panColumn = 0;
    int m_leftCol = 0;
};
