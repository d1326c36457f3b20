/*
 * Decides whether an item of the main window can be chosen and writes the answer to its control or
 * action. An item name is resolved to the command it runs, then to the rights column that governs
 * it, and is then weighed against the user's rights, the caller's context and the availability of
 * the command. Setting one item and the pass over the whole window go through the same lookups, so
 * a menu item and a toolbar key leading to one command get the same right.
 */
#include "program/commands/CommandState.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "program/commands/MainCommands.h"
#include "program/commands/MainMenu.h"

#include <QAction>
#include <QWidget>

namespace commands {

namespace {

// The rights columns of menu items and of the commands only the toolbar
// reaches. A toolbar button follows the right of the command it runs, so a
// user without a right cannot reach its command from the toolbar either.
const QHash<QString, QString> &ownRights()
{
    // A name missing here is not yet ungoverned: rightOfName goes on to the menus above it. An
    // entry is needed only where no menu above carries the right, or where the item needs a
    // different one.
    static const QHash<QString, QString> rights = {
        {QStringLiteral("mnuVerification"), QStringLiteral("Verify")},
        {QStringLiteral("mnuReports"), QStringLiteral("Reports")},
        {QStringLiteral("mnuBuildFile"), QStringLiteral("BuildFile")},
        {QStringLiteral("mnuPartitionAccount"), QStringLiteral("PartitionAccount")},
        {QStringLiteral("OpenTransferForSelected"), QStringLiteral("PartitionAccount")},
        {QStringLiteral("mnuUpdateOfAccountNumber"), QStringLiteral("UpdateAccount")},
        {QStringLiteral("mnuSOA"), QStringLiteral("SOA")},
        {QStringLiteral("mnuCompanyProfileNew"), QStringLiteral("MasterFile")},
        {QStringLiteral("mnuCompanyProfileSelect"), QStringLiteral("MasterFile")},
        {QStringLiteral("mnuPatientsLedger"), QStringLiteral("PatientLedger")},
        {QStringLiteral("mnuSubAllocationOfPayment"), QStringLiteral("Allocation")},
        {QStringLiteral("mnuAdjustmentCorrection"), QStringLiteral("Allocation")},
        {QStringLiteral("mnuBlocklist"), QStringLiteral("Blocklist")},
        {QStringLiteral("mnuManualPostingNew"), QStringLiteral("ManualAR")},
        {QStringLiteral("mnuManualPostingSelect"), QStringLiteral("ManualAR")},
        {QStringLiteral("CIFile"), QStringLiteral("CIFile")},
        // Commands the toolbar reaches that no menu right covered: each
        // takes the right of the work it belongs to.
        {QStringLiteral("mnuORCollectionEntry"), QStringLiteral("Allocation")}, // receipt corrections
        {QStringLiteral("mnuReprintSlip"), QStringLiteral("Reports")},          // a slip reprint
        {QStringLiteral("mnuConsolidatedPatientsAR"), QStringLiteral("Reports")}, // prints a report
        {QStringLiteral("ER"), QStringLiteral("CIFile")},                       // the out-patient file
        {QStringLiteral("RevTrans"), QStringLiteral("Reports")},
        {QStringLiteral("DocDiscRef"), QStringLiteral("Reports")},
    };
    return rights;
}

// Faces of drop-down buttons run nothing; they follow their entries' right.
const QHash<QString, QString> &faceRights()
{
    static const QHash<QString, QString> rights = {
        {QStringLiteral("PatientProfile"), QStringLiteral("MasterFile")},
        {QStringLiteral("ManualPosting"), QStringLiteral("ManualAR")},
    };
    return rights;
}

bool isKey(const QString &item)
{
    // The faces are tested separately because they run no command. Without that test
    // PatientProfile would be looked up as a menu name, and faceRights, which gives it MasterFile,
    // would not be consulted.
    return !CommandOfKey(item).isEmpty() || !CommandOfMenuKey(item).isEmpty()
           || faceRights().contains(item);
}

// A command or menu item: its own right, else the nearest menu's.
QString rightOfName(const QString &name)
{
    // The walk starts at the name itself, so its own entry wins over that of a menu above it. It
    // ends when ParentMenu gives an empty name.
    for (QString n = name; !n.isEmpty(); n = ParentMenu(n)) {
        const auto it = ownRights().constFind(n);
        if (it != ownRights().constEnd())
            return *it;
    }
    return {};
}

QObject *itemObject(forms::Form &main, const QString &item)
{
    QWidget *root = main.windowIfLoaded();
    if (!root)
        return nullptr;
    // A key skips the control lookup and is matched against the Key property of the actions, so a
    // control that happens to share its name is not taken instead.
    if (!isKey(item) && main.hasControl(item))
        return main.control(item);
    const auto actions = root->findChildren<QAction *>();
    for (QAction *a : actions)
        if (a->property("Key").toString() == item)
            return a;
    return nullptr;
}

} // namespace

QString CommandOfItem(const QString &item)
{
    if (isKey(item)) {
        const QString c = CommandOfKey(item);
        return c.isEmpty() ? CommandOfMenuKey(item) : c;
    }
    return FindCommand(item) ? item : QString();
}

QString RightOfItem(const QString &item)
{
    if (isKey(item)) {
        const QString command = CommandOfItem(item);
        return command.isEmpty() ? faceRights().value(item) : rightOfName(command);
    }
    return rightOfName(item);
}

bool ItemEnabled(const QString &item, const Rights &rights, bool context)
{
    if (!context)
        return false;
    const QString right = RightOfItem(item);
    if (!right.isEmpty() && !rights.value(right))
        return false;
    const QString command = CommandOfItem(item);
    // Only a command found by FindCommand can be refused for its window. An item without one, such
    // as a submenu, stands on its right and context alone.
    return command.isEmpty() || !FindCommand(command) || IsCommandAvailable(command);
}

void SetItemEnabled(forms::Form &main, const QString &item, const Rights &rights, bool context)
{
    if (QObject *o = itemObject(main, item))
        forms::setEnabled(o, ItemEnabled(item, rights, context));
}

void ApplyCommandStates(forms::Form &main, const Rights &rights)
{
    QWidget *root = main.windowIfLoaded();
    if (!root)
        return;
    QStringList items = MenuItemNames();
    const auto actions = root->findChildren<QAction *>();
    for (QAction *a : actions) {
        const QString key = a->property("Key").toString();
        if (!key.isEmpty())
            items << key;
    }
    for (const QString &item : items) {
        // A governed item is written both ways, so another pass after the rights change can enable
        // it again. For the others this pass can only take away.
        if (!RightOfItem(item).isEmpty()) {
            SetItemEnabled(main, item, rights);
        } else {
            const QString command = CommandOfItem(item);
            if (!command.isEmpty() && FindCommand(command) && !IsCommandAvailable(command))
                if (QObject *o = itemObject(main, item))
                    forms::setEnabled(o, false);
        }
    }
}

} // namespace commands
