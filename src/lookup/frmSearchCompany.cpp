#include "lookup/frmSearchCompany.h"

#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QHeaderView>

using namespace forms;

frmSearchCompany::frmSearchCompany()
{
    setKeyPreview(true);
}

db::Command frmSearchCompany::expandQuery(const QString &query, const QString &criteria)
{
    return ProcCall::withCriteria(query, criteria);
}

void frmSearchCompany::build()
{
    setCaption(QStringLiteral("Search"));
    setClientSize(6600, 5400);
    add<QLabel>("lblSTitle", "", 135, 105, 6300, 375);
    add<QLabel>("lblTitle", "", 120, 90, 6300, 375);
    add<QLabel>("lblHospital", "", 120, 480, 6300, 255);
    auto *search = add<QLineEdit>("txtSearchStr", 120, 780, 6300, 315);
    auto *frame = add<QGroupBox>("fraList", "Records List", 120, 1200, 6360, 3480);
    auto *list = add<QTreeWidget>("lvwDispWindow", 120, 270, 6120, 3090, frame);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Company"), QStringLiteral("Code")});
    list->setColumnWidth(0, twipsToPixelsX(4500));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *select = add<QPushButton>("cmdSelect", "&Select", 3900, 4800, 1200, 420);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 5220, 4800, 1200, 420);
    setCausesValidation(cancel, false);

    onGotFocus(search, [this] { txtSearchStr->selectAll(); });
    onKeyPress(search, [](int &KeyAscii) {
        if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Down) {
            KeyCode = 0;
            lvwDispWindow->setFocus();
        } else if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            KeyCode = 0;
            cmdSelect_Click();
        } else {
            m_typing = true;
        }
    });
    onChange(search, [this] {
        if (!m_typing)
            return;
        Criteria = Text(txtSearchStr);
        FillList();
        m_typing = false;
    });
    onKeyDown(list, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if ((KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) && Enabled(cmdSelect)) {
            KeyCode = 0;
            cmdSelect_Click();
        }
    });
    onDblClick(list, [this] { cmdSelect_Click(); });
    onClick(select, [this] { cmdSelect_Click(); });
    onClick(cancel, [this] { cmdCancel_Click(); });
}

void frmSearchCompany::Form_Load()
{
    m_selected = false;
    m_typing = false;
    setText(lblHospital, QString());
    setCaption(SearchCaption);
    setCaption(lblTitle, SearchCaption);
    setCaption(lblSTitle, SearchCaption);
    FillList();
}

void frmSearchCompany::Form_Activate()
{
    txtSearchStr->setFocus();
}

void frmSearchCompany::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        cmdCancel_Click();
    }
}

void frmSearchCompany::Form_Unload(bool &)
{
    // Closed without Select (close box, Esc, Cancel): no choice.
    if (!m_selected)
        Valid = false;
}

void frmSearchCompany::FillList()
{
    db::Recordset rs = SharedConnection().execute(expandQuery(Query, Criteria));
    QTreeWidget *list = lvwDispWindow;
    list->clear();
    for (; !rs.eof(); rs.moveNext())
        list->addTopLevelItem(new QTreeWidgetItem({rs.text(QStringLiteral("Company")),
                                                   rs.text(QStringLiteral("code"))}));
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    setEmptyListNote(list, list->topLevelItemCount() > 0 ? QString() : NothingFoundNote(Criteria));
}

void frmSearchCompany::cmdSelect_Click()
{
    QTreeWidget *list = lvwDispWindow;
    QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return;
    ResultCode = item->text(1);
    Valid = true;
    m_selected = true;
    unload();
}

void frmSearchCompany::cmdCancel_Click()
{
    Valid = false;
    unload();
}
