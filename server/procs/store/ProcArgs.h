#pragma once
// Argument conversions every procedure shares. Values arrive as the
// caller wrote them: texts, bare numbers or NULL; amounts sometimes quoted with
// thousands separators or a leading blank, dates in several text forms.

#include "server/ProcRegistry.h"
#include "server/core/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace srv::store {

// Amounts are srv::Money (server/core/Money.h): ten-thousandths with checked
// arithmetic, since the server library cannot use the program's Currency.
using srv::Money;
using srv::kMoneyScale;

// Refuses the call: "<procedure>: <problem>". PROCEDURE is the qualified
// name ("Billing..sp_X"), the label the server gives a procedure's errors;
// empty, the problem alone (the engine adds its own label).
[[noreturn]] void fail(const QString &procedure, const QString &problem);
// The same for the procedure CTX runs: its name comes from the engine. The
// readers below take the context the same way; their forms taking a name
// serve the helpers that refuse in another procedure's name.
[[noreturn]] void fail(const ProcContext &ctx, const QString &problem);

// Argument I (0-based) as text; NULL and a missing argument read as "".
QString text(const QVariantList &args, int i);
// Argument I trimmed.
QString trimmed(const QVariantList &args, int i);
// True when argument I is NULL (or missing).
bool isNull(const QVariantList &args, int i);

// Parses an amount: a number, or a text such as "1500", " 1500.5",
// "1,500.00", "-150.5", "1.5e3"; blank or NULL reads as 0. Exact: at most
// four decimals, within the money range; anything else is refused.
MoneyParsed parseMoney(const QVariant &value);
// parseMoney or an error naming the procedure, the argument and the limit.
Money money(const QString &procedure, const QVariantList &args, int i, const QString &what);
Money money(const ProcContext &ctx, const QVariantList &args, int i, const QString &what);
bool isWholeCents(Money amount);
// An amount as a refusal names it: "#,##0.00", or with every decimal it
// holds where it is finer than a cent ("10,000.005").
QString shownAmount(Money amount);
// Refuses an amount finer than a cent: postings are whole cents.
void requireWholeCents(const QString &procedure, Money amount, const QString &what);
void requireWholeCents(const ProcContext &ctx, Money amount, const QString &what);
// Reads a MONEY column value back (NULL reads as 0); a value that is no
// amount is an error naming it, never taken as 0.
Money moneyFromColumn(const QVariant &v);
// The same, read from a row set's cell where it lies.
Money moneyFromColumn(const Cell &c);

// Parses a date or date-time: "mm/dd/yyyy", "m/d/yyyy", "mm/dd/yyyy hh:mm[:ss[.ff]]"
// with an optional AM/PM, or ISO "yyyy-mm-dd[ hh:mm[:ss[.zzz]]]". Blank
// or NULL gives a null QVariant ("no date"). Returns the ISO storage text
// "yyyy-MM-dd hh:mm:ss.zzz"; nothing when the text is not a date.
std::optional<QVariant> parseDate(const QVariant &value);
QVariant date(const QString &procedure, const QVariantList &args, int i, const QString &what);
QVariant date(const ProcContext &ctx, const QVariantList &args, int i, const QString &what);
// Argument I as a day; refused ("no <what>") when blank, as any date that is none.
QDate requiredDay(const QString &procedure, const QVariantList &args, int i, const QString &what);
QDate requiredDay(const ProcContext &ctx, const QVariantList &args, int i, const QString &what);

// A whole number (quantity, flag); blank or NULL gives DEFAULT.
std::optional<qint64> parseInteger(const QVariant &value);
// A 0/1 flag argument; anything but a whole number is refused.
int flag(const QString &procedure, const QVariantList &args, int i, const QString &what);
int flag(const ProcContext &ctx, const QVariantList &args, int i, const QString &what);

// A patient type: I, O or A, read trimmed and in capitals; blank reads as
// BLANK, and is refused as any other text when BLANK is empty.
QString patientType(const QString &procedure, const QString &value, const QString &blank = QStringLiteral("A"));
QString patientType(const ProcContext &ctx, const QString &value, const QString &blank = QStringLiteral("A"));

} // namespace srv::store
