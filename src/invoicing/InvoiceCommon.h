#pragma once
// What the invoicing windows share: the program's date and an account's
// name and address for the statement.

#include <QDate>
#include <QString>

namespace invoicing {

// The program's date: the server's at start-up, else the workstation's.
QDate programToday();

struct AccountDetails {
    QString name, address, officer, position; // upper case; "" when missing
};
// The account's row of sp_ZEVA_GetAccountName, CODE sent as given.
AccountDetails readAccountDetails(const QString &code);

} // namespace invoicing
