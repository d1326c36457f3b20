#pragma once
// The paying company of a charge, for an admission with several payers:
// shows the admission's companies and looks the chosen code up.

#include <QString>

class clsMultipleCompany {
public:
    QString Company;    // "PERSONAL" when the chosen code is no company
    QString AccountNum;

    // True when a company was chosen (AccountNum and Company then set);
    // false leaves both as they were.
    bool Validate(const QString &IDNum);
};
