/*
 * Draws running numbers, posts billing records and looks up names and codes, mostly through stored
 * procedures. Counters kept in a table go through advanceAndRead, and numbers a procedure hands
 * back go through outputNumber. Errors are treated differently by group: outputNumber and postCall
 * show a message and return a null string or false, GetClerkName gives a null string silently, and
 * the table counters and remaining look-ups let the exception reach the caller. The two Load
 * functions fill program-wide variables instead of returning a value.
 */
#include "app/ModAR.h"
#include "app/ChargeSlipNumber.h"

#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <algorithm>

namespace {

// Runs `work` in a transaction of its own unless the caller has one open.
// At least `digits` digits with leading zeros; a ninth digit stays.
QString padded(const QString &value, int digits)
{
    // Text that is not a whole number, empty text included, comes back trimmed but without zeros.
    // With 8 digits " 42 " becomes "00000042", while "A12" stays "A12".
    const QString t = value.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return t;
    return QString::number(n).rightJustified(digits, QLatin1Char('0'));
}

QString advanceAndRead(db::Connection &c, const db::Command &advance, const db::Command &read, const QString &column,
                       int digits)
{
    // The advance must come first, since the read returns the counter as it stands after the step.
    // Both share one transaction. An empty counter table gives a null string and no message, so
    // the caller has to test for it.
    return c.transaction([&] {
        c.execute(advance);
        db::Recordset rs = c.execute(read);
        return rs.eof() ? QString() : padded(rs.text(column), digits);
    });
}

QString outputNumber(const QString &procedure, const QString &failure)
{
    try {
        const QVariant v = SharedConnection().executeWithOutput(procedure);
        // A null result is raised as an error, so that it ends in the same message as a failed
        // call instead of passing for an empty number.
        if (v.isNull())
            throw db::Error(failure);
        return v.toString();
    } catch (const std::exception &) {
        forms::MsgBox(failure, forms::Icon::Critical, QStringLiteral("Error"));
        // The null string is the only sign of failure the caller gets; the user has already seen
        // the message.
        return QString();
    }
}

// Runs one posting procedure and turns its outcome into true or false, so callers need no error
// handling of their own. With restorePointer set, a successful call also clears the busy pointer.
bool postCall(const db::Command &call, bool restorePointer)
{
    try {
        SharedConnection().execute(call);
        if (restorePointer)
            forms::Hourglass::clear();
        return true;
    } catch (const db::Error &e) {
        forms::MsgBox(e.message(), forms::Icon::Critical, QStringLiteral("Error!"));
        return false;
    } catch (const std::exception &e) {
        forms::MsgBox(QString::fromUtf8(e.what()), forms::Icon::Critical, QStringLiteral("Error!"));
        return false;
    }
}

} // namespace

// --- Number series -------------------------------------------------------------

static int statementDigits() { return ClientName == QLatin1String("RKQB") ? 6 : 8; }

// The width depends on the client: a counter of 1234 becomes "001234" for client RKQB and
// "00001234" for others.
QString GetNewBSNum(db::Connection &connection)
{
    return advanceAndRead(connection, "Billing..sp_ZEVA_GetNewBSNum",
                          "Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum",
                          QStringLiteral("BSNum"), statementDigits());
}

QString StatementNumberAsIssued(const QString &typed)
{
    const QString t = typed.trimmed();
    const int digits = statementDigits();
    // Only a short run of the digits 0 to 9 is padded, to the width GetNewBSNum issues: "1234"
    // becomes "00001234" at 8 digits. Empty text, text already that long and text holding another
    // character are returned merely trimmed, so nothing typed is cut off.
    if (t.isEmpty() || t.size() >= digits || std::any_of(t.begin(), t.end(), [](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); }))
        return t;
    return t.rightJustified(digits, QLatin1Char('0'));
}

QString GetNewBSNumByType(const QString &PatientType, db::Connection &connection)
{
    return connection.transaction([&] {
        // The type goes to the procedure as given; when reading back, whatever is not IPD counts
        // as out-patient and uses BSOPDNum.
        connection.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_GetNewBSNum"), {PatientType}));
        db::Recordset rs = connection.execute("Select top 1 cast(isnull(BSIPDNum,0) as varchar) as BSIPDNum, "
                           "cast(isnull(BSOPDNum,0) as varchar) as BSOPDNum from Billing..tbZevaBSNum");
        if (rs.eof())
            return QString();
        // The procedure reads the type in any case; the counter read back
        // must be the one it advanced.
        const QString column = PatientType.trimmed().compare(QLatin1String("IPD"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("BSIPDNum")
                                   : QStringLiteral("BSOPDNum");
        // Eight digits for every client here, unlike GetNewBSNum, whose width follows
        // statementDigits().
        return padded(rs.text(column), 8);
    });
}

QString GetNewOBShareNum(db::Connection &connection)
{
    // The column name passed on must match the alias in the query, OBShare, not the table's own
    // OBShareNum.
    return advanceAndRead(
        connection, "Billing..sp_ZEVA_GetNewOBShareNum",
        "Select top 1 cast(isnull(OBShareNum,0) as varchar) as OBShare from Billing..tbZevaLastNumber",
        QStringLiteral("OBShare"), 8);
}

QString GetNewERShareNum(db::Connection &connection)
{
    return advanceAndRead(
        connection, "Billing..sp_ZEVA_GetNewERShareNum",
        "Select top 1 cast(isnull(ERShareNum,0) as varchar) as ERShare from Billing..tbZevaLastNumber",
        QStringLiteral("ERShare"), 8);
}

// These short forms draw on the shared connection. A caller that saves through a connection of its
// own should pass it to the longer form, so the number is drawn in the same transaction as the
// record.
QString GetNewBSNum() { return GetNewBSNum(SharedConnection()); }
QString GetNewBSNumByType(const QString &PatientType) { return GetNewBSNumByType(PatientType, SharedConnection()); }
QString GetNewOBShareNum() { return GetNewOBShareNum(SharedConnection()); }
QString GetNewERShareNum() { return GetNewERShareNum(SharedConnection()); }

QString GetNewHospNum()
{
    return outputNumber(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), QStringLiteral("Unable to assign a new hospnum"));
}

QString GetNewOPDNumber()
{
    const QString n =
        outputNumber(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"), QStringLiteral("Unable to assign a new OPD Number"));
    // The null test keeps a failed draw from turning into a bare "P" that would look like a
    // number.
    return n.isNull() ? QString() : QStringLiteral("P") + n;
}

QString GetTempAdmissionNumber()
{
    return outputNumber(QStringLiteral("Patient_Data..sp_adm_GetTempIDNum"),
                        QStringLiteral("Unable to assign a new Admission Number"));
}

QString GetNextChargeSlipNumber(std::int16_t Kind, db::Connection &connection)
{
    return DrawChargeSlipNumber(Kind, connection);
}

QString GetNextChargeSlipNumber(std::int16_t Kind)
{
    return GetNextChargeSlipNumber(Kind, SharedConnection());
}

// --- Posting calls -------------------------------------------------------------

bool SaveManualPosting(const QString &HospNum, const QString &IDNum, const QString &DcrDate,
                       const QString &BillingDate, const QString &AccountNum, const QString &DueDate,
                       const QString &GuarantorName, const QString &GuarantorAddress, const QString &Employer,
                       const QString &TelNum, const QString &EmployerAddress, const QString &EmployeeCode,
                       const QString &AdmissionDate, const QString &Age)
{
    ProcCall call(QStringLiteral("Billing..sp_Zeva_ManualPosting  "));
    // The procedure takes its arguments by position, so this sequence is part of the call. Only
    // the hospital and account numbers are trimmed; the other values go as given.
    call.arg(HospNum.trimmed()).gap(QStringLiteral(" , ")).arg(IDNum).arg(DcrDate).arg(BillingDate);
    call.arg(AccountNum.trimmed()).gap(QStringLiteral(",  ")).arg(DueDate);
    // EmployeeCode here is the parameter, which hides the program-wide variable of that name. The
    // list holds pointers so that the strings are not copied.
    for (const QString *v : {&GuarantorName, &GuarantorAddress, &Employer, &TelNum, &EmployerAddress, &EmployeeCode,
                             &AdmissionDate, &Age})
        call.arg(*v);
    return postCall(call, true);
}

bool UpdateMasterFile(const QString &HospNum, const QString &LastName, const QString &FirstName,
                      const QString &MiddleName, const QString &HouseStreet, const QString &Barangay,
                      const QString &ZipCode, const QString &Sex, const QString &BirthDate, const QString &Age,
                      const QString &CivilStatus, const QString &SSSNumber)
{
    // The twelve values are passed by position and untrimmed, so a change in their order would put
    // data in the wrong fields.
    return postCall(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateMasterFile"),
                             {HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, Sex, BirthDate,
                              Age, CivilStatus, SSSNumber}),
                    true);
}

bool SaveCharges(const QString &PatientType, const QString &IDNum, const QString &HospNum, const QString &RefNum,
                 const QString &RevenueID, const QString &ItemID, const QString &Quantity, const QString &Amount,
                 const QString &UserID, const QString &RoomID, const QString &DrCr, const QString &ARCode)
{
    // Passing false leaves the pointer alone, so a busy pointer set by the caller stays on after
    // the charge is posted.
    return postCall(ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"),
                             {PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, RoomID,
                              DrCr, ARCode}),
                    false);
}

// --- Look-ups ----------------------------------------------------------------

bool ValidateLastName(const QString &Name, bool AcceptEmpty, bool IsLastName)
{
    // A blank name is settled here by AcceptEmpty alone, with neither a message nor a look-up.
    if (IsBlank(Name))
        return AcceptEmpty;
    // The added spaces let a label match at the start or end of the name as well: "CRUZ JR"
    // becomes " CRUZ JR " and contains " JR ", while " IVAN " does not contain " IV ".
    const QString padded = QLatin1Char(' ') + Name + QLatin1Char(' ');
    // A suffix is a whole word: IVAN, IVY or IVES are names, not labels.
    for (const char *label : {" SR ", " JR ", " II ", " III ", " IV "}) {
        if (padded.contains(QLatin1String(label))) {
            forms::MsgBox(QStringLiteral("Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname..."),
                          forms::Icon::Critical);
            return false;
        }
    }
    // Checked only now, so blank names and names with a label get their answer even while the
    // component is not ready.
    if (!PatientClass)
        throw db::Error(QStringLiteral("The patient-search component is not ready."));
    db::Recordset rs =
        PatientClass->ExecuteCommand(ProcCall(QStringLiteral("Patient_Data..sp_Adm_ValidateLastName"), {Name.trimmed()}));
    // A returned row means the name is known, and nothing is asked.
    if (!rs.eof())
        return true;
    const QString question = QStringLiteral("The ") + (IsLastName ? QStringLiteral("last name") : QStringLiteral("middle name"))
        + QStringLiteral(" '") + padded
        + QStringLiteral("' may not be spelled correctly. Select the 'Yes' botton if correct or 'No' botton if not...");
    // An unknown name is not refused outright: the user's Yes accepts it. IsLastName changes only
    // the wording of the question.
    return forms::MsgBox(question, forms::Buttons::YesNo | forms::Icon::Critical) == forms::Answer::Yes;
}

QVariant GetCompanyClass(const QString &AccountNum)
{
    db::Recordset rs = SharedConnection().execute(
        Statement("Select Class from Build_File..tbCoCompany Where AccountNum = ?", {AccountNum}));
    // An unknown account gives a QVariant holding an empty string, not an invalid one, so callers
    // should test the text and not isValid().
    return rs.eof() ? QString() : rs.text(QStringLiteral("Class"));
}

QString GetClerkName(const QString &ClerkCode)
{
    try {
        db::Recordset rs =
            SharedConnection().execute(ProcCall(QStringLiteral("Patient_Data..sp_Adm_GetClerkName"), {ClerkCode}));
        return rs.eof() ? QString() : rs.text(QStringLiteral("employeename"));
    } catch (...) {
        // Any error counts as an unknown clerk, so a caller cannot tell a failed look-up from a
        // code without a name.
        return QString();
    }
}

QString TownProvince(const QString &town, const QString &province)
{
    const QString t = town.trimmed(), p = province.trimmed();
    // The comma appears only when both parts are present. "Baguio" and "Benguet" give "Baguio,
    // Benguet"; with one part empty, t + p is simply the other part, and two empty parts give an
    // empty string.
    return t.isEmpty() || p.isEmpty() ? t + p : t + QStringLiteral(", ") + p;
}

QString GetZipCodeDesc(const QString &ZipCode)
{
    db::Recordset rs = SharedConnection().execute(
        Statement("Select Town, Province From Build_File..tbcoAddress Where ZipCode = ?", {ZipCode}));
    // Only the first row counts when several addresses share the zip code; an unknown code gives a
    // null string.
    return rs.eof() ? QString() : TownProvince(rs.text(QStringLiteral("Town")), rs.text(QStringLiteral("Province")));
}

void LoadCollectors()
{
    db::Recordset rs = SharedConnection().execute("Billing..sp_Zeva_GetCollectors");
    // With no row the five names are emptied, so collectors from an earlier load do not linger.
    if (rs.eof()) {
        FirstCollector.clear();
        SecondCollector.clear();
        ThirdCollector.clear();
        FourthCollector.clear();
        FifthCollector.clear();
        return;
    }
    FirstCollector = rs.text(QStringLiteral("Firstcollector"));
    SecondCollector = rs.text(QStringLiteral("SecondCollector"));
    ThirdCollector = rs.text(QStringLiteral("ThirdCollector"));
    FourthCollector = rs.text(QStringLiteral("FourthCollector"));
    FifthCollector = rs.text(QStringLiteral("FifthCollector"));
}

void LoadCollectionHead()
{
    db::Recordset rs = SharedConnection().execute("Billing..sp_ZEVA_GetHeadInfo");
    // Unlike LoadCollectors, an empty result here keeps the values already held.
    if (rs.eof())
        return;
    CollectionHead = rs.text(QStringLiteral("CollectionHead"));
    CollectionHeadTitle = rs.text(QStringLiteral("Title"));
    // HeadName is read from the result for this client only; for the others the variable is left
    // untouched.
    if (ClientName == QLatin1String("HQTNB"))
        HeadName = rs.text(QStringLiteral("HeadName"));
}

