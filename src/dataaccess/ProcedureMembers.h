#pragma once
// The members of the procedure classes as data: each member is one command
// template, written exactly as the server expects it, with a placeholder
// <Name> for each argument and the treatment of each argument. A member
// that chooses among several commands (by a selector, or by the form of
// the admission number) has one row per command.

#include "dataaccess/ArgumentTreatment.h"
#include "platform/db/Command.h"

#include <functional>
#include <QString>
#include <QVariantList>
#include <vector>

enum class Shape {
    Rows,      // leaves SearchRecordset open on the rows
    Value,     // reads one column of the first row, closes the record set
    Write,     // runs on ProcedureRecordset, returns nothing
    CountRows, // the number of rows, record set closed
    CountColumn, // a column of the first row as a number, record set closed
    NoCommand, // accepts its arguments and sends nothing
};

// How a value function turns its column into the result.
enum class ValueKind {
    UpperTrimText, // NULL as "", blanks cut, upper-cased
    Text,          // NULL as "", as stored
    Number,        // a double; NULL or empty as 0
    Amount,        // money to two decimals (halves away from zero); NULL or empty as 0
    DateTime,      // "mm/dd/yyyy hh:mm:ss"; NULL as ""
};

// Which row of a member applies to a call.
struct Choice {
    enum Kind {
        Always,
        Equals,       // argument `arg`, trimmed, equals `value`
        OutPatient,   // IsOutPatientNumber(UpperTrim(argument `arg`))
        OutPatientAsPassed, // IsOutPatientNumber(argument `arg`) untouched
        Otherwise,    // no earlier row of the member applied
        Merged,       // a consultation is merged into admission `arg`
        NotMerged,    // none is (looked up at most once per call)
        Flag,         // argument `arg` reads as true (a Boolean, or a non-zero number)
    };
    Kind kind = Always;
    int arg = -1;
    const char *value = nullptr;
};

// A placeholder worked out from an argument rather than passed.
struct Derived {
    enum Kind {
        PatientMode,   // 2 for an out-patient number (after UpperTrim), else 1
        ExamTableType, // the exam-status table type of a revenue code
        MergedNumber,  // the consultation merged into admission `arg`
        EmployeeCode,  // the signed-in user's employee code
        Today,         // the workstation's date, "mm/dd/yyyy"
    };
    const char *name;
    Kind kind;
    int arg;
};

struct MemberSpec {
    const char *owner;   // the class: "clsSearchProcedures", ...
    const char *name;    // the member
    Shape shape;
    std::vector<Param> params; // the arguments, in order
    const char *command = nullptr; // the template (none for NoCommand)
    const char *column = nullptr;  // Value and CountColumn: the column read
    Choice choice = {};
    std::vector<Derived> derived = {};
    ValueKind valueKind = ValueKind::UpperTrimText;
    // Closes the record set first instead of refusing to open an open one
    // (the one search member that does).
    bool closesFirst = false;
    // Further conditions that must hold with `choice` for this row.
    std::vector<Choice> alsoWhen = {};
};

// Every member of every class, one family table after another.
const std::vector<const MemberSpec *> &MemberIndex();
// The rows of one member (empty when there is no such member).
std::vector<const MemberSpec *> MemberRows(const QString &owner, const QString &name);
// The row that applies to these arguments; nullptr when none does (an
// unknown selector). db::Error for an unknown member or a wrong number of
// arguments.
// A Merged or NotMerged condition looks up the merged consultation once
// through MERGEDOF (the admission's; the caller runs the search class's
// Matching_OPDNumber_In_Inpatient_Table); MERGED receives it.
using MergedLookup = std::function<QString(const QString &admission)>;
const MemberSpec *ChooseMember(const QString &owner, const QString &name, const QVariantList &args,
                               const MergedLookup &mergedOf, QString *merged = nullptr);
// The command text of a row for these arguments (db::Error for a value
// that may not stand where its placeholder stands).
db::Command BuildCommand(const MemberSpec &member, const QVariantList &args, const QString &merged = {});

// The exam-status table type of a revenue code (trimmed, upper-cased first).
int ExamTableType(const QString &revenueCode);

// The member families; each lives in its own file.
const std::vector<MemberSpec> &SearchCodeMembers();
const std::vector<MemberSpec> &CountMembers();
const std::vector<MemberSpec> &ValidationMembers();
const std::vector<MemberSpec> &AccountStatusMembers();
const std::vector<MemberSpec> &TransactionMembers();
const std::vector<MemberSpec> &AdmissionMembers();
const std::vector<MemberSpec> &CommissionWriteMembers();
const std::vector<MemberSpec> &CollectionDocumentMembers();
const std::vector<MemberSpec> &AccountRecordMembers();
const std::vector<MemberSpec> &PostingWriteMembers();
const std::vector<MemberSpec> &AccountUpdateMembers();
