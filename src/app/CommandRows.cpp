/*
 * Tells whether a command step works on the window's controls and which value it gives.
 * Selected-patient sources are read when resolved() is called, so a stored step follows the
 * current selection.
 */
#include "app/CommandRows.h"

#include "app/AppGlobals.h"

namespace commands {

bool Step::touchesControl() const { return kind != StepKind::Property && kind != StepKind::Module; }

QVariant Step::resolved() const
{
    switch (source) {
    case Source::Constant:
        return value;
    case Source::SelectedHospNum:
        return SelectedHospNum;
    case Source::SelectedIDNum:
        return SelectedIDNum;
    case Source::SelectedAccountNum:
        return SelectedAccountNum;
    case Source::AccountNumOrHospNum:
        // Without an account number the patient's hospital number stands in.
        return SelectedAccountNum.isEmpty() ? SelectedHospNum : SelectedAccountNum;
    }
    return value;
}

} // namespace commands
