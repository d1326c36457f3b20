#pragma once
// What the referral and share windows share: dates as the procedures and
// templates take them, and a server refusal as the user reads it.

#include <QDate>
#include <QString>
#include <exception>

namespace db {
class Connection;
}

namespace fees {

// "MM/dd/yyyy", the form every referral and share command and report takes.
QString ReportDate(const QDate &d);

// Column Classification of Billing..sp_ZEVA_GetBusinessClassName for the
// trimmed CODE; "" for a blank code, a NULL name or no row.
QString BusinessClassName(db::Connection &connection, const QString &code);

} // namespace fees
