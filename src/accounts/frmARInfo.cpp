/*
 * Edits the single name and title of the credit and collection head. Loading goes through the
 * globals CollectionHead and CollectionHeadTitle, which LoadCollectionHead fills and the boxes
 * then copy. Saving sends the trimmed boxes straight to the stored procedure, and the window
 * closes once that succeeds.
 */
#include "accounts/frmARInfo.h"

#include "app/ModAR.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;

frmARInfo::frmARInfo()
{
    setKeyRules(EnterAsTab | NoApostrophe);
}

void frmARInfo::build()
{
    setCaption(QStringLiteral("Accounts Receivable Information"));
    setClientSize(6600, 2700);
    auto *frame = add<QGroupBox>("fraHead", "Credit and Collection Officer", 120, 120, 6360, 1500);
    add<QLabel>("lblHead", "Head", 120, 390, 900, 255, frame);
    add<QLineEdit>("txtHead", 1080, 360, 5100, 315, frame);
    add<QLabel>("lblTitle", "Title", 120, 840, 900, 255, frame);
    add<QLineEdit>("txtTitle", 1080, 810, 5100, 315, frame);
    addAt<QPushButton>("cmdOptions", 0, "&Save", 3960, 1860, 1200, 420);
    auto *cancel = addAt<QPushButton>("cmdOptions", 1, "&Cancel", 5280, 1860, 1200, 420);
    // Index 1 is Cancel, which must work whatever the boxes hold.
    setCausesValidation(cancel, false);
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

void frmARInfo::Form_Load()
{
    // No head stored yet, or a failed read: the fields start empty.
    CollectionHead.clear();
    // The globals may still hold values from an earlier load, so they are emptied before the read.
    CollectionHeadTitle.clear();
    try {
        LoadCollectionHead();
    } catch (const std::exception &) {
        // The read may fail after filling one of the two, so both are emptied again rather than
        // showing half a record.
        CollectionHead.clear();
        CollectionHeadTitle.clear();
    }
    setText(txtHead, CollectionHead);
    setText(txtTitle, CollectionHeadTitle);
}

void frmARInfo::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    try {
        SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateZEVAInfo"),
                                            {Text(txtHead).trimmed(), Text(txtTitle).trimmed()}));
    } catch (const db::Error &e) {
        MsgBox(e.message());
        // The window stays open with the typed text, so the save can be repeated.
        return;
    }
    MsgBox(QStringLiteral("Data Successfully Save!"), Icon::Information);
    unload();
}
