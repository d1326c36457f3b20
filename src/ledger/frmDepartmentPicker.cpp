/*
 * Lets the user choose one department from a modal list. DepartmentPicker::Search puts the search
 * text into the form, shows it and, once it has closed, copies the chosen code and name out. The
 * form fills its list on loading and again at each change of the search box. Closing without a
 * selection leaves both choice fields empty, which Search reports as false.
 */
#include "ledger/frmDepartmentPicker.h"

#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {
const QString kCaption = QStringLiteral("Departments");
}

frmDepartmentPicker::frmDepartmentPicker() { setKeyRules(EscCloses); }

void frmDepartmentPicker::build()
{
    setCaption(kCaption);
    setClientSize(6000, 5400);
    add<QLabel>(QStringLiteral("lblSearch"), QStringLiteral("Search"), 120, 150, 900, 285);
    add<QLineEdit>(QStringLiteral("txtSearch"), 1020, 120, 4860, 315);
    auto *g = add<FlexGrid>(QStringLiteral("grdDepartments"), 120, 540, 5760, 4140);
    g->setCols(2);
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setTextMatrix(0, 0, QStringLiteral("Code"));
    g->setTextMatrix(0, 1, QStringLiteral("Department"));
    g->setColWidth(0, 1200);
    g->setColWidth(1, 4300);
    add<QPushButton>(QStringLiteral("cmdSelect"), QStringLiteral("&Select"), 3240, 4800, 1260, 420);
    add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 4620, 4800, 1260, 420);
    onChange(txtSearch, [this] { FillList(); });
    onClick(cmdSelect, [this] { cmdSelect_Click(); });
    onDblClick(g, [this] { cmdSelect_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmDepartmentPicker::Form_Load()
{
    ChosenCode.clear();
    ChosenName.clear();
    // Suppressed because the change handler would fill the list too, and FillList is called just
    // below.
    setText(txtSearch, SearchText, Events::Suppress);
    FillList();
    SetFocus(txtSearch);
}

// The departments whose code or name starts with the search text.
void frmDepartmentPicker::FillList()
{
    FlexGrid *g = grdDepartments;
    g->setRows(1);
    const QString search = Text(txtSearch).trimmed();
    try {
        db::Recordset rs = SharedConnectionPtr()->execute("Select RevenueID, ItemName from Build_File..tbCoRevenueCode where LGRP = 'H' "
                           "order by ItemName, RevenueID");
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.text(QStringLiteral("RevenueID")).trimmed();
            const QString name = rs.text(QStringLiteral("ItemName")).trimmed();
            // The query brings the full list at each change and the narrowing happens here,
            // ignoring letter case; an empty text lets every department through.
            if (!search.isEmpty() && !code.startsWith(search, Qt::CaseInsensitive)
                && !name.startsWith(search, Qt::CaseInsensitive))
                continue;
            const int r = g->Rows();
            g->setRows(r + 1);
            g->setTextMatrix(r, 0, code);
            g->setTextMatrix(r, 1, name);
        }
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
    // Starts on the first department, so Select works without a click in the grid.
    if (g->Rows() > 1)
        g->setRow(1);
}

void frmDepartmentPicker::cmdSelect_Click()
{
    FlexGrid *g = grdDepartments;
    // Row 0 is the heading: with no department under it, or none current, Select does nothing and
    // the window stays open.
    if (g->Rows() < 2 || g->Row() < 1)
        return;
    ChosenCode = g->TextMatrix(g->Row(), 0);
    ChosenName = g->TextMatrix(g->Row(), 1);
    unload();
}

bool DepartmentPicker::Search(const QString &searchText)
{
    auto &f = forms::get<frmDepartmentPicker>();
    f.SearchText = searchText;
    // Cleared before showing, so a choice from an earlier use can't be taken for a new one.
    f.ChosenCode.clear();
    f.ChosenName.clear();
    f.showModal();
    m_code = f.ChosenCode;
    m_name = f.ChosenName;
    return !m_code.isEmpty();
}
