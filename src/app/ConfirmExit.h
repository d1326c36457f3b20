#pragma once
// The question an entry window asks before closing with unsaved entries.

#include "platform/forms/Ui.h"

// "Are you sure you want to exit w/o saving?" (Yes/No, the program's
// "Vreification" title): true when the user answers Yes.
inline bool ConfirmExitWithoutSaving()
{
    return forms::MsgBox(QStringLiteral("Are you sure you want to exit w/o saving?"),
                         forms::Buttons::YesNo | forms::Icon::Question, QStringLiteral("Vreification"))
           == forms::Answer::Yes;
}
