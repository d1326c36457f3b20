#pragma once
// Building the data command: parameter values as SQL literals, the user's
// employee code, and table locations re-pointed to another database.

#include "platform/report/Template.h"
#include "platform/report/Value.h"

#include <QString>
#include <vector>

namespace report {

// A text as a quoted SQL literal, its apostrophes doubled by SqlQuote.
QString sqlQuote(const QString &text);
// A parameter value as an SQL literal of its declared type: texts and dates
// quoted, numbers checked and bare, Booleans 1/0, no value NULL.
QString sqlLiteral(const Value &v, ParamType type);
// "Patient_Data.dbo.tbX" with "Billing" gives "Billing.dbo.tbX": everything
// from the first "." is kept. A location without "." is left as it is (an
// object of the connection's default database).
QString rewriteLocation(const QString &location, const QString &database);
// A location as the object name written in a command; throws Error when it
// holds anything but a name's characters.
QString locationSqlName(const QString &location);
// The data command with its placeholders replaced. SOURCES, when given,
// holds per table the text read instead of its location (empty: the
// location), a derived table ("(...)") given the table's object name as its
// alias where the query gives it none.
QString substituteCommand(const Template &t, const std::vector<QString> &locations,
                          const std::vector<Value> &params, const QString &user,
                          const std::vector<QString> &sources = {});

} // namespace report
