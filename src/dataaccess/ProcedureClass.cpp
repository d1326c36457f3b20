/*
 * Runs a member by name: choose finds the row for the arguments and checks that its shape suits
 * the calling method, BuildCommand fills the template, and the shared record set runs it. Rows
 * leaves the set open, so its caller has to close it; Value, Count and Write close it themselves.
 * A row that depends on a merged consultation first causes a lookup through the search class.
 */
#include "dataaccess/ProcedureClass.h"

#include "dataaccess/ProcedureMembers.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"

#include <optional>

namespace {

// One bit per shape lets a method accept several: Count passes CountRows and CountColumn, 8 | 16 =
// 24.
int bit(Shape s) { return 1 << int(s); }

// Names what the caller asked for, not what the member is. NoCommand needs no test, since it is
// passed together with Write.
QString shapeName(int shapes)
{
    if (shapes & bit(Shape::Rows))
        return QStringLiteral("a record-set function");
    if (shapes & bit(Shape::Value))
        return QStringLiteral("a value function");
    if (shapes & (bit(Shape::CountRows) | bit(Shape::CountColumn)))
        return QStringLiteral("a count function");
    return QStringLiteral("a write procedure");
}

// A column read as a number: NULL or empty is 0.
double numberIn(const QString &text, const QString &column)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<Decimal> n = ParseNumber(text);
    if (!n)
        throw db::Error(QStringLiteral("Column %1 holds \"%2\", which is no number.").arg(column, text));
    return n->toDouble();
}

// A column read as money to the cent: NULL or empty is 0.
QVariant amountIn(const QString &text, const QString &column)
{
    if (text.trimmed().isEmpty())
        return Currency().toVariant();
    const std::optional<Currency> c = Currency::fromText(text);
    if (!c)
        throw db::Error(QStringLiteral("Column %1 holds \"%2\", which is no amount.").arg(column, text));
    // For example, 12.345 becomes 12.35 and -12.345 becomes -12.35.
    return c->roundedHalfAwayFromZero(2).toVariant();
}

// The consultation merged into ADMISSION: the search class's member, run
// here because the search class stands on this one.
QString mergedConsultation(const QString &admission)
{
    struct Search : ProcedureClass {
        Search() : ProcedureClass("clsSearchProcedures", &SearchRecordset) {}
    };
    static Search search;
    // Value closes the search record set before returning, so a Rows call on the search class can
    // then open it for its own command. The member run here must not have a Merged or NotMerged
    // condition itself, or choosing its row would call this function again without end.
    return search.Value(QStringLiteral("Matching_OPDNumber_In_Inpatient_Table"), {admission}).toString();
}

} // namespace

const MemberSpec *ProcedureClass::choose(const QString &member, const QVariantList &args, int shapes,
                                         QString *merged) const
{
    const QString owner = QString::fromLatin1(m_owner);
    const std::vector<const MemberSpec *> rows = MemberRows(owner, member);
    // Only the first row's shape is tested, so all rows of one member must suit the same method.
    // An unknown member passes here and is refused by ChooseMember.
    if (!rows.empty() && !(shapes & bit(rows.front()->shape)))
        throw db::Error(QStringLiteral("%1.%2 is not %3.").arg(owner, member, shapeName(shapes)));
    return ChooseMember(owner, member, args, mergedConsultation, merged);
}

SharedRecordset &ProcedureClass::Rows(const QString &member, const QVariantList &args)
{
    QString merged;
    const MemberSpec *m = choose(member, args, bit(Shape::Rows), &merged);
    SharedRecordset &rs = recordset();
    if (m && m->closesFirst)
        rs.close();
    if (!m)
        rs.openEmpty();
    else
        rs.open(BuildCommand(*m, args, merged));
    return rs;
}

QVariant ProcedureClass::Value(const QString &member, const QVariantList &args)
{
    const std::vector<const MemberSpec *> rows = MemberRows(QString::fromLatin1(m_owner), member);
    const MemberSpec *m = choose(member, args, bit(Shape::Value));
    // No row applied, so the first row's kind decides between 0, a zero amount and "". There is a
    // first row, because choose has already thrown for an unknown member.
    if (!m)
        return rows.front()->valueKind == ValueKind::Number   ? QVariant(0.0)
               : rows.front()->valueKind == ValueKind::Amount ? Currency().toVariant()
                                                              : QVariant(QString());
    SharedRecordset &rs = recordset();
    // Built before the set is closed, so an argument refused here leaves an open set as it was.
    const db::Command command = BuildCommand(*m, args);
    if (m->closesFirst)
        rs.close();
    rs.open(command);
    const CloseOnExit closing(rs);
    const QString column = QString::fromLatin1(m->column);
    const QString text = rs.isOpen() && rs.recordCount() > 0 ? rs.text(column) : QString();
    switch (m->valueKind) {
    case ValueKind::UpperTrimText:
        return UpperTrim(text);
    case ValueKind::Text:
        return text;
    case ValueKind::Number:
        return numberIn(text, column);
    case ValueKind::Amount:
        return amountIn(text, column);
    case ValueKind::DateTime: {
        // Text that does not parse as a date is returned as stored, whereas a bad number or amount
        // raises db::Error.
        const std::optional<QDateTime> when = text.trimmed().isEmpty() ? std::nullopt : ParseDateTimeText(text);
        return when ? when->toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : text;
    }
    }
    return text;
}

double ProcedureClass::Count(const QString &member, const QVariantList &args)
{
    const MemberSpec *m = choose(member, args, bit(Shape::CountRows) | bit(Shape::CountColumn));
    if (!m)
        return 0;
    SharedRecordset &rs = recordset();
    rs.open(BuildCommand(*m, args));
    const CloseOnExit closing(rs);
    if (!rs.isOpen() || rs.recordCount() <= 0)
        return 0;
    if (m->shape == Shape::CountRows)
        return double(rs.recordCount());
    const QString column = QString::fromLatin1(m->column);
    return numberIn(rs.text(column), column);
}

void ProcedureClass::Write(const QString &member, const QVariantList &args)
{
    const MemberSpec *m = choose(member, args, bit(Shape::Write) | bit(Shape::NoCommand));
    // Rows and Count have an empty answer for this case; a write must fail instead, or the caller
    // would believe something was stored.
    if (!m)
        throw db::Error(QStringLiteral("%1.%2 has no command for these arguments.")
                            .arg(QString::fromLatin1(m_owner), member));
    if (m->shape == Shape::NoCommand)
        return;
    SharedRecordset &rs = recordset();
    rs.open(BuildCommand(*m, args));
    // A write returns no rows; should a procedure answer with some, the
    // record set must not stay open and refuse the next write.
    rs.close();
}

bool WritingProcedureClass::EstablishedConnection(const QString &, const QString &) const
{
    return false;
}
