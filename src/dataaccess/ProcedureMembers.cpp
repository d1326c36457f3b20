/*
 * Turns a member name and its arguments into one command text. The family tables are gathered into
 * an index and grouped by owner and name; ChooseMember picks the first row whose conditions all
 * hold, and BuildCommand replaces the placeholders in that row's template. The index and the
 * grouping are built once, on first use, and hold pointers into the family tables, whose elements
 * must therefore stay where they are.
 */
#include "dataaccess/ProcedureMembers.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "platform/db/Connection.h"
#include "platform/runtime/TextFunctions.h"

#include <QDate>
#include <QHash>
#include <optional>

const std::vector<const MemberSpec *> &MemberIndex()
{
    static const std::vector<const MemberSpec *> index = [] {
        std::vector<const MemberSpec *> all;
        // each member family adds its table here
        for (const std::vector<MemberSpec> *family :
             {&SearchCodeMembers(), &CountMembers(), &ValidationMembers(),
              &AccountStatusMembers(), &TransactionMembers(),
              &AdmissionMembers(), &CommissionWriteMembers(), &CollectionDocumentMembers(),
              &AccountRecordMembers(), &PostingWriteMembers(), &AccountUpdateMembers()})
            for (const MemberSpec &m : *family)
                all.push_back(&m);
        return all;
    }();
    return index;
}

std::vector<const MemberSpec *> MemberRows(const QString &owner, const QString &name)
{
    // push_back keeps the index order within each key, and ChooseMember relies on it to test a
    // conditional row before its Otherwise row.
    static const QHash<QString, std::vector<const MemberSpec *>> byName = [] {
        QHash<QString, std::vector<const MemberSpec *>> h;
        for (const MemberSpec *m : MemberIndex())
            h[QString::fromLatin1(m->owner) + QLatin1Char('.') + QString::fromLatin1(m->name)].push_back(m);
        return h;
    }();
    return byName.value(owner + QLatin1Char('.') + name);
}

namespace {

QString argText(const QVariantList &args, int i)
{
    // A null argument or an index out of range, such as the default -1 of a Choice, reads as empty
    // text.
    return i >= 0 && i < args.size() && !args.at(i).isNull() ? args.at(i).toString() : QString();
}

// The merged consultation of one call, looked up when first needed.
struct MergeLookup {
    const MergedLookup &lookup;
    std::optional<QString> number;
    const QString &of(const QString &admission)
    {
        // Later calls return the first answer whatever admission they pass, so the merge
        // conditions of one member have to name the same argument. An empty answer is kept too and
        // not looked up again.
        if (!number)
            number = lookup(admission);
        return *number;
    }
};

bool applies(const Choice &c, const QVariantList &args, MergeLookup &merge)
{
    switch (c.kind) {
    case Choice::Merged:
        return !IsBlank(merge.of(argText(args, c.arg)));
    case Choice::NotMerged:
        return IsBlank(merge.of(argText(args, c.arg)));
    // Otherwise applies unconditionally, just like Always; it gets its meaning from ChooseMember
    // stopping at an earlier row that applies.
    case Choice::Always:
    case Choice::Otherwise:
        return true;
    case Choice::Equals:
        return argText(args, c.arg).trimmed() == QLatin1String(c.value);
    case Choice::OutPatient:
        return IsOutPatientNumber(UpperTrim(argText(args, c.arg)));
    case Choice::OutPatientAsPassed:
        return IsOutPatientNumber(argText(args, c.arg));
    case Choice::Flag:
        // A null argument reads as false, as do the texts "0" and "false".
        return c.arg >= 0 && c.arg < args.size() && args.at(c.arg).toBool();
    }
    return false;
}

QString derivedValue(const Derived &d, const QVariantList &args, const QString &merged)
{
    switch (d.kind) {
    case Derived::MergedNumber:
        return UpperTrim(merged);
    case Derived::EmployeeCode:
        return EmployeeCode.trimmed();
    case Derived::PatientMode:
        return IsOutPatientNumber(UpperTrim(argText(args, d.arg))) ? QStringLiteral("2")
                                                                   : QStringLiteral("1");
    case Derived::ExamTableType:
        return QString::number(ExamTableType(argText(args, d.arg)));
    case Derived::Today:
        return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    }
    return QString();
}

} // namespace

const MemberSpec *ChooseMember(const QString &owner, const QString &name, const QVariantList &args,
                               const MergedLookup &mergedOf, QString *merged)
{
    const std::vector<const MemberSpec *> rows = MemberRows(owner, name);
    if (rows.empty())
        throw db::Error(QStringLiteral("%1 has no member %2.").arg(owner, name));
    const MemberSpec &first = *rows.front();
    // Checked before any condition, so the conditions see the full argument list. Later rows are
    // not compared and must have as many parameters as the first.
    if (args.size() != qsizetype(first.params.size()))
        throw db::Error(QStringLiteral("%1.%2 takes %3 arguments, not %4.")
                            .arg(owner, name)
                            .arg(first.params.size())
                            .arg(args.size()));
    MergeLookup merge{mergedOf, std::nullopt};
    // Hands back the looked-up number on both exits; it stays empty when no condition needed the
    // lookup.
    const auto done = [&](const MemberSpec *m) {
        if (merged)
            *merged = merge.number.value_or(QString());
        return m;
    };
    for (const MemberSpec *m : rows) {
        bool all = applies(m->choice, args, merge);
        // Stops at the first condition that fails, so a merge condition listed after a failing
        // test costs no lookup.
        for (size_t i = 0; all && i < m->alsoWhen.size(); ++i)
            all = applies(m->alsoWhen[i], args, merge);
        if (all)
            return done(m);
    }
    return done(nullptr);
}

// Copies the template in one pass from left to right. In '<AdmissionNumber>',<Mode> the first
// apostrophe sets quoted, so the admission number goes to PlaceArgument as standing inside
// apostrophes; the second clears it, and Mode goes there as a bare value.
db::Command BuildCommand(const MemberSpec &member, const QVariantList &args, const QString &merged)
{
    const QString tmpl = QString::fromLatin1(member.command);
    QString out;
    out.reserve(tmpl.size() + 64);
    bool quoted = false; // inside apostrophes of the template itself
    for (qsizetype i = 0; i < tmpl.size();) {
        const QChar c = tmpl.at(i);
        if (c == QLatin1Char('<')) {
            const qsizetype end = tmpl.indexOf(QLatin1Char('>'), i + 1);
            const QString name = end > i ? tmpl.mid(i + 1, end - i - 1) : QString();
            QString treated;
            bool found = false;
            for (size_t p = 0; p < member.params.size() && !found; ++p)
                if (name == QLatin1String(member.params[p].name)) {
                    treated = TreatArgument(member.params[p], args.value(qsizetype(p)));
                    found = true;
                }
            for (const Derived &d : member.derived)
                if (!found && name == QLatin1String(d.name)) {
                    treated = derivedValue(d, args, merged);
                    found = true;
                }
            if (found) {
                // The value goes straight to the output and is not scanned, so an apostrophe or a
                // < inside it can neither flip quoted nor start another placeholder.
                out += PlaceArgument(treated, quoted, name);
                i = end + 1;
                continue;
            }
        }
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // A < that starts no known name also ends up here and is copied as written, so a
        // comparison such as a < b in a template survives.
        out += c;
        ++i;
    }
    // The member table's own text, each value placed by its parameter's rule.
    return db::HandWritten(out);
}

int ExamTableType(const QString &revenueCode)
{
    static const QHash<QString, int> types = {
        {QStringLiteral("LB"), 1},  {QStringLiteral("XR"), 2},  {QStringLiteral("CT"), 3},
        {QStringLiteral("US"), 4},  {QStringLiteral("PA"), 5},  {QStringLiteral("HS"), 6},
        {QStringLiteral("AU"), 7},  {QStringLiteral("NU"), 8},  {QStringLiteral("PT"), 9},
        {QStringLiteral("MD"), 10}, {QStringLiteral("FP"), 10}, {QStringLiteral("09"), 10},
        {QStringLiteral("MF"), 10}, {QStringLiteral("FD"), 10}, {QStringLiteral("WD"), 10},
        {QStringLiteral("FS"), 10}, {QStringLiteral("CP"), 13}, {QStringLiteral("PH"), 14},
        {QStringLiteral("CS"), 14}, {QStringLiteral("FF"), 15}, {QStringLiteral("OS"), 16},
        {QStringLiteral("DS"), 17}, {QStringLiteral("IO"), 18}, {QStringLiteral("CC"), 20},
    };
    // Codes outside the table give 11. The argument " xr " becomes XR and gives 2.
    return types.value(UpperTrim(revenueCode), 11);
}
