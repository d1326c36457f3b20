#pragma once
// ctlGrid: the editable table of the data-entry windows. A read-only flex
// grid (grdGrid) with a one-line editor (txtEntry) that floats over the
// current cell and an optional "..." button (cmdEntry) beside it. The host
// sets per column whether it is locked, offers the browse button, checks
// blank entries and which keys it accepts, and reacts to the six signals.
//
// Keys: the grid takes its keys ahead of the host window, then applies the
// host's character rules (apostrophe dropped, upper case) as a text box of
// that window would, before the column's own key filter. Enter stores the
// entry and moves on, as Enter acting as Tab does.

#include "platform/forms/flexgrid/FlexGrid.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QPushButton;
class ctlGridEntry;
class ctlGridAppWatch;

class ctlGrid : public QWidget {
    Q_OBJECT
public:
    // Key filters of SetColumnFilter.
    enum Filter { FilterAll = 0, FilterUpper = 1, FilterSigned = 2, FilterUnsigned = 3, FilterDate = 4 };

    explicit ctlGrid(QWidget *parent = nullptr);
    ~ctlGrid() override;

    // Opens the editor on the current cell with strShowText, or with the
    // cell's text when strShowText is empty.
    void ShowEntry(const QString &strShowText);

    FlexGrid *grid() const { return m_grid; }
    QLineEdit *entry() const;
    QPushButton *browseButton() const { return m_cmd; }

    int Cols() const { return m_grid->Cols(); }
    void setCols(int cols);
    int GetColWidth(int intCol) const;
    void SetColWidth(int intCol, int intWidth);
    QString GetText(int intRow, int intCol) const;
    void SetText(int intRow, int intCol, const QString &strText);
    int Row() const { return m_grid->Row(); }
    void setRow(int row) { m_grid->setRow(row); }
    int Col() const { return m_grid->Col(); }
    void setCol(int col) { m_grid->setCol(col); }
    QString TextEntry() const;
    void setTextEntry(const QString &text);
    void SetColumnBrowse(int intCol, bool blnBrowse);
    void SetColumnLock(int intCol, bool blnLock);
    void SetColumnFilter(int intCol, int intFilter);
    // One column: header, width in twips, locked, key filter (-1: none).
    struct ColumnSpec {
        const char *header;
        int width;
        bool locked;
        int filter;
    };
    // The header row and the rules of columns 0 to count - 1.
    void SetColumns(const ColumnSpec *columns, int count);
    int Rows() const { return m_grid->Rows(); }
    void setRows(int rows) { m_grid->setRows(rows); }
    void Refresh();
    int CellHeight() const { return m_grid->CellHeight(); }
    bool RowIsVisible(int Index) const { return m_grid->RowIsVisible(Index); }
    int ColPos(int Index) const { return m_grid->ColPos(Index); }
    int RowPos(int Index) const { return m_grid->RowPos(Index); }
    QString FormatString() const { return m_grid->FormatString(); }
    void setFormatString(const QString &format);
    void ValidateBlank(int intCol, bool blnAllow);
    void RemoveRow(int intRow);
    bool Enabled() const { return m_grid->isEnabled(); }
    void setEnabled(bool enabled); // grid, editor and button together
    void SetNextColumn(int Index);
    void InsertRow(int Index);
    // intColor: red in the lowest byte, then green, then blue.
    void SetRowBackColor(int intRow, int intColor);

    bool columnLocked(int col) const { return m_lock.at(checkedCol(col)); }
    bool columnBrowse(int col) const { return m_browse.at(checkedCol(col)); }
    bool columnBlankCheck(int col) const { return m_blank.at(checkedCol(col)); }
    int columnFilter(int col) const { return m_filter.at(checkedCol(col)); }
    // True while the editor holds an entry not yet stored in its cell.
    bool isEditing() const { return m_open; }

signals:
    // The entry is about to be stored (TextEntry holds it); Cancel refuses
    // it and keeps the focus in the editor.
    void ValidateEntry(bool &Cancel);
    // The "..." button was clicked; the editor reopens on the cell afterwards.
    void Browse();
    // The entry has been stored in the cell and the editor emptied.
    void AfterValidate();
    // The editor is about to be placed on the current cell.
    void FocusEntry();
    // F1 in the editor.
    void KeyDownF1();
    // A cell is about to be entered; Cancel keeps the editor closed, or
    // during an Enter advance moves on to the following editable cell.
    void EnterCell(bool &Cancel);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ctlGridEntry;
    friend class ctlGridAppWatch;
    int checkedCol(int col) const;
    void resizeSettings();
    unsigned hostKeyRules() const;
    void grdGrid_Click();
    void cmdEntry_Click();
    void MoveToNextCell();
    bool storeEntry(bool advance); // step D; false when refused
    void hideEntry();
    void editorKey(QKeyEvent *event);
    bool editorKeyFirst(QKeyEvent *event);
    bool gridKeyFirst(QKeyEvent *event);
    void editorTab(bool forward);
    void editorFocusIn();
    void onFocusChanged(QWidget *old, QWidget *now);
    void placeEntry();
    void renumber();

    FlexGrid *m_grid = nullptr;
    ctlGridEntry *m_txt = nullptr;
    QPushButton *m_cmd = nullptr;

    QVector<bool> m_lock, m_browse, m_blank;
    QVector<int> m_filter;

    bool m_advancePending = false;
    bool m_firstFocus = true;
    int m_lastKey = 0;
    int m_nextCol = -1;      // next-column request, -1 none
    bool m_open = false;     // the editor holds an entry for (m_openRow, m_openCol)
    int m_openRow = -1, m_openCol = -1;
    bool m_storing = false;
    bool m_dirty = false;    // typed into since it opened
    int m_busy = 0;          // our own focus moves
    bool m_forwarding = false;
    ctlGridAppWatch *m_watch = nullptr;
};
