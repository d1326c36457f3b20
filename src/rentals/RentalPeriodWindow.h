#pragma once
// What the two "Charge Electric Bill" windows share: the date range and its
// Generate button, and a save of their lines in one transaction that says
// what happened.

#include "platform/forms/Form.h"
#include "platform/runtime/ProcCall.h"

#include <QStringList>

class QDateEdit;
class QPushButton;

class RentalPeriodWindow : public forms::Form {
    Q_OBJECT
public:
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QPushButton> cmdGenerate{this, "cmdGenerate"};

protected:
    // "DATE RANGE: [start] to [end]  [Generate]" along the top.
    void buildDateRange();
    // Both dates today.
    void resetDateRange();
    // False, with a message, when the start is after the end.
    bool rangeIsValid();
    // Posts COMMANDS in one transaction: "Data was successfully saved." or
    // FAILURE with the server's reason; NOTHING when there is no line.
    bool postLines(const ProcCalls &commands, const QString &nothing, const QString &failure);
};
