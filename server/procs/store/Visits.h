#pragma once
// The visits and who works on them: a visit found by its number, its table
// and payer, a person's name, and the user a procedure stores as who did it.
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/rules/VisitNumbers.h"

namespace srv::store {

struct Visit {
    bool found = false;
    bool inPatient = false; // all-digit IDNum: tbPatient, else tbOutPatient
    QString idNum;
    QString hospNum;
    QString accountNum;
};

// The visit table: in-patient or out-patient visits.
QString visitTable(bool inPatient);

// SQL for a person's name as "LAST, FIRST MIDDLE" from the LastName,
// FirstName and MiddleName columns of the row aliased ALIAS (a patient's
// master-file row, a doctor's): a missing part counts as blank, each part and
// the whole lose their blanks at either end ("DOE, JOHN" without a middle
// name). The comma follows the last name whatever the first ("CRUZ,"
// without one), as every name the windows read is written.
QString fullNameSql(QStringView alias);
// The same without the middle name: "LAST, FIRST".
QString lastFirstSql(QStringView alias);
// A doctor as fee lines, notices and vouchers name one: "DR. LAST, FIRST"
// (lastFirstSql after "DR. "; "DR. CRUZ," without a first name).
QString doctorTitleSql(QStringView alias);
// The name of patient HOSPNUM, or of doctor DOCTORID, as fullNameSql
// writes it; "" when not on file.
QString patientFullName(ProcContext &ctx, const QString &hospNum);
QString doctorFullName(ProcContext &ctx, const QString &doctorId);

// The in-patient test of a visit number (the rules' own, which the windows read too).
using srv::visits::isInPatientNumber;
Visit findVisit(ProcContext &ctx, const QString &idNum);
// findVisit's read, for a caller sending it with others (queryAll), and
// the visit from its rows.
ProcContext::Query visitQuery(const QString &idNum);
Visit visitFrom(const QString &idNum, const ResultSet &rows);
// requireVisit's refusals of a visit read by visitQuery.
void refuseMissingVisit(const QString &procedure, const QString &idNum, const Visit &visit);
// A senior citizen's visit: marked so (the discount window's Senior Citizen
// box), a senior-citizen ID on the patient's master record, or a birth date
// 60 years or more before the server's date (a stored 0 mark does not hide
// the age). False for a visit not found.
bool countsAsSenior(ProcContext &ctx, const Visit &visit);
// The visit a procedure works on; refuses an empty or unknown number.
Visit requireVisit(ProcContext &ctx, const QString &procedure, const QString &idNum);
// The same, refused in the name of the procedure CTX runs.
Visit requireVisit(ProcContext &ctx, const QString &idNum);
// The payer of a visit's lines when the caller names none: the receivable
// record's account, else the visit's, both read as they stand now (never
// the account VISIT was read with).
QString visitAccount(ProcContext &ctx, const Visit &visit);

// Refuses an empty user code, or one that names no user of the program:
// the code a procedure stores as who did it. Returns the code as it stands
// on file (the check ignores the letter case; what is stored never does),
// the one to store. The stores below check the user they write and store
// that code (insertLine, refreshReceivable, saveReceivableEntry); a
// procedure storing one elsewhere calls this first and stores what it
// returns.
QString requireUser(ProcContext &ctx, const QString &procedure, const QString &employeeId);
QString requireUser(ProcContext &ctx, const QString &employeeId);
// Argument I (trimmed) as the user who does what PROCEDURE stores, refused
// as requireUser does; the code as on file.
QString userArg(ProcContext &ctx, const QString &procedure, const QVariantList &args, int i);
QString userArg(ProcContext &ctx, const QVariantList &args, int i);

// "LAST, FIRST M." of a user, or '' when the code is unknown.
QString employeeName(ProcContext &ctx, const QString &employeeId);
// "LAST, FIRST M." from the last, first and middle names (a user's, a
// doctor's on the batch payment): each part trimmed, a blank one left out.
QString nameWithInitial(const QVariant &last, const QVariant &first, const QVariant &middle);

} // namespace srv::store
