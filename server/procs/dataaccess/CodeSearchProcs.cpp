// Look-ups the procedure classes read: counters, commission runs, billing
// code lists, exam locks, companies, business classes, patients by number,
// zip codes, the patient master row and a user's details. Every one only
// reads; each search type the program sends has a meaning here, any other
// is refused rather than answered with some list.

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/LineReads.h"
#include "server/procs/store/ProcArgs.h"

#include <QDate>

namespace srv::dataaccess {

namespace {

using lookup::addEquals;
using lookup::addPrefix;
using lookup::intArg;
using lookup::textArg;

// Runs one statement and hands its rows to the context as a single result. A select that matches
// nothing still adds its result, with no rows, so a look-up that finds nothing is not an error
// here. Values for the ? marks go in params in the order the marks stand in the SQL.
void addRows(ProcContext &ctx, const QString &sql, const QStringList &columns, const QVariantList &params = {})
{
    ResultSet r = ctx.query(sql, params);
    // The names replace the query's own by position, so list and select must agree in order and
    // count. This also fixes the spelling the caller sees: searchPassword selects employeeid but
    // returns EmployeeID.
    r.columns = columns;
    ctx.addResult(std::move(r));
}

// Being noreturn, it can end a switch or an if chain without a return or break after it. The
// procedures call it before they run their select, so a refused type adds no result.
[[noreturn]] void unknownType(const QString &type)
{
    throw SqlError(QStringLiteral("unknown search type '%1'").arg(type));
}

// Joins the conditions with AND. With none it gives 1 = 1, so the fixed "WHERE %1" in the callers
// stays valid SQL and lets all rows through. The conditions become part of the statement text; the
// values to match travel apart, in params.
QString where(const QStringList &conditions)
{
    return conditions.isEmpty() ? QStringLiteral("1 = 1") : conditions.join(QStringLiteral(" AND "));
}

// ---- counters ------------------------------------------------------------

void admissionLastNumber(ProcContext &ctx, const QVariantList &)
{
    // There is no WHERE clause: the table's rows come back as they stand. Reading a counter
    // neither advances nor reserves it, and that holds for the other counter look-ups below too.
    addRows(ctx, QStringLiteral("SELECT AdmissionNum, HospNum, OPDNum, TempIDNum FROM Patient_Data__tbAdmLastNumber"),
            {"AdmissionNum", "HospNum", "OPDNum", "TempIDNum"});
}

void chargeSlipLastNumber(ProcContext &ctx, const QVariantList &)
{
    addRows(ctx, QStringLiteral("SELECT LastChargeSlipNumber FROM Billing__tbBillChargeSlip"),
            {"LastChargeSlipNumber"});
}

void companyLastNumber(ProcContext &ctx, const QVariantList &)
{
    addRows(ctx, QStringLiteral("SELECT LastNumber FROM Build_File__tbCoCompanyLastNumber"), {"LastNumber"});
}

void lastCommissionNumber(ProcContext &ctx, const QVariantList &)
{
    addRows(ctx, QStringLiteral("SELECT LastCommissionNum FROM Billing__tbZevaLastCommissionNum"),
            {"LastCommissionNum"});
}

// ---- commission runs -----------------------------------------------------

void commissionInformation(ProcContext &ctx, const QVariantList &args)
{
    // The match is on the exact number, once outer blanks are trimmed. A number that no run has
    // gives an empty result, not a failure.
    addRows(ctx,
            QStringLiteral("SELECT CommissionNum, StartDate, EndingDate, Rundate, runtime, RevenueID "
                           "FROM Billing__tbZevaExamCommission WHERE CommissionNum = ?"),
            {"CommissionNum", "StartDate", "EndingDate", "Rundate", "runtime", "RevenueID"},
            {textArg(args, 0).trimmed()});
}

// The run's three revenue centres.
QString commissionRevenue(long long type)
{
    // Turns the search type into the RevenueID text that the exam lines are compared with, so 2
    // selects the lines whose RevenueID is US.
    switch (type) {
    case 1: return QStringLiteral("XR");
    case 2: return QStringLiteral("US");
    case 3: return QStringLiteral("CT");
    }
    // Any other type ends here. No return is needed after it, because unknownType throws.
    unknownType(QString::number(type));
}

// The exam lines of the period (whole days, both ends included) and
// revenue centre that no run has tagged yet, admission number first.
void commissionCoveredByDateRange(ProcContext &ctx, const QVariantList &args)
{
    const QVariant start = store::date(ctx, args, 0, QStringLiteral("start date"));
    const QVariant end = store::date(ctx, args, 1, QStringLiteral("ending date"));
    // Neither end may be left open: the start date also picks the line tables to read, and the end
    // date is needed to work out the day after it.
    if (start.isNull() || end.isNull())
        store::fail(ctx, QStringLiteral("both dates are needed"));
    const QString revenue = commissionRevenue(intArg(args, 2, QStringLiteral("search type")));
    // The upper bound is the day after the end date, compared with <. For an end of 2024-03-31 it
    // is 2024-04-01, so a line entered at 23:50 on the 31st still counts. Comparing with <=
    // against the end date itself would lose lines with a time later on that day.
    const QString after =
        reportdays::dayOf(end.toString()).addDays(1).toString(Qt::ISODate);
    // A template for one half of the union, where %1 takes the line table. LineID is selected only
    // so that the outer query can sort by it. A line counts as untagged when its CommissionNum is
    // null or empty.
    const QString lines = QStringLiteral(
        "SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, TransDate, LineID "
        "FROM %1 l WHERE RevenueID = ? AND TransDate >= ? AND TransDate < ? "
        "AND (CommissionNum IS NULL OR CommissionNum = '')");
    // The template is filled twice, once for each line kind, so its three values are bound twice
    // in the same order. A new ? in the template needs its value added in both halves. UNION ALL
    // keeps equal rows, which a plain UNION would fold into one and so lose an amount. LineID
    // settles the order of lines with the same admission and time.
    ResultSet r = ctx.query(
        QStringLiteral("SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, TransDate "
                       "FROM (%1 UNION ALL %2) AS v ORDER BY IDNum, TransDate, LineID")
            .arg(lines.arg(store::periodLineTable(ctx, true, start)), lines.arg(store::periodLineTable(ctx, false, start))),
        {revenue, start, after, revenue, start, after});
    // Eight names for the eight outer columns; LineID is left out because the outer select drops
    // it.
    r.columns = {"IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Description", "Amount", "TransDate"};
    ctx.addResult(std::move(r));
}

// ---- billing code lists --------------------------------------------------

void loadStations(ProcContext &ctx, const QVariantList &)
{
    // The stations are taken from the rooms, so DISTINCT folds the rooms of one station into one
    // row. Rooms with no station, null or empty, add no blank entry.
    addRows(ctx,
            QStringLiteral("SELECT DISTINCT StationID FROM Build_File__tbCoRoom "
                           "WHERE StationID IS NOT NULL AND StationID <> '' ORDER BY StationID"),
            {"StationID"});
}

// This select list and kRateNames below must keep the same columns in the same order, because the
// names are laid over the rows by position. A column added to one alone would shift or misname the
// rest.
const QString kRateColumns = QStringLiteral("ItemID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH");
const QStringList kRateNames = {"ItemID", "Description", "RateA", "RateB", "RateC", "RateD",
                                "RateE",  "RateF",       "RateG", "RateH"};

// The exams of a revenue code with their rates, by description.
void ratesOf(ProcContext &ctx, const QString &revenue)
{
    // The code is trimmed here, so both callers can pass their argument as it came. ItemID gives
    // exams with equal descriptions a fixed order.
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM Build_File__tbCoExam WHERE RevenueID = ? ORDER BY Description, ItemID")
                .arg(kRateColumns),
            kRateNames, {revenue.trimmed()});
}

void loadRates(ProcContext &ctx, const QVariantList &args)
{
    // The number is read but not used further: the list depends on the revenue code alone, which
    // is the second argument here.
    intArg(args, 0, QStringLiteral("table type"));
    ratesOf(ctx, textArg(args, 1));
}

// Gives the same list as loadRates, but the revenue code is its first and only argument.
void loadRatesAR(ProcContext &ctx, const QVariantList &args) { ratesOf(ctx, textArg(args, 0)); }

// Serves both as the select list and, split at comma and blank, as the result's names. Keep
// exactly one blank after each comma and use plain column names; an alias or an expression would
// end up whole in a name.
const QString kRevenueColumns = QStringLiteral("RevenueID, ItemName, Revenue, DrCr, LGRP, TableType, isActive");

// Lists all codes, active or not; activeRevenueCodes below is the narrowed form with the same
// columns.
void revenueCodes(ProcContext &ctx, const QVariantList &)
{
    addRows(ctx, QStringLiteral("SELECT %1 FROM Build_File__tbCoRevenueCode ORDER BY RevenueID").arg(kRevenueColumns),
            kRevenueColumns.split(QStringLiteral(", ")));
}

void activeRevenueCodes(ProcContext &ctx, const QVariantList &)
{
    // The test isActive = 1 also leaves out a row whose flag is null.
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM Build_File__tbCoRevenueCode WHERE isActive = 1 ORDER BY RevenueID")
                .arg(kRevenueColumns),
            kRevenueColumns.split(QStringLiteral(", ")));
}

// One exam of a revenue code (the table type is the caller's department
// choice; the exam file holds every department).
void revenueCenterItem(ProcContext &ctx, const QVariantList &args)
{
    intArg(args, 2, QStringLiteral("table type"));
    // SectionID and fixed follow the shared rate columns in the select, so their names are
    // appended after kRateNames in that same order.
    addRows(ctx,
            QStringLiteral("SELECT %1, SectionID, fixed FROM Build_File__tbCoExam WHERE RevenueID = ? AND ItemID = ?")
                .arg(kRateColumns),
            kRateNames + QStringList{"SectionID", "fixed"}, {textArg(args, 0).trimmed(), textArg(args, 1).trimmed()});
}

// Whether an exam is locked: its `fixed` flag ('Y').
void examStatus(ProcContext &ctx, const QVariantList &args)
{
    intArg(args, 2, QStringLiteral("table type"));
    // A null flag reads as 'N', so the caller need not handle null. An exam that does not exist
    // gives no row at all, which is different from an unlocked one.
    addRows(ctx,
            QStringLiteral("SELECT RevenueID, ItemID, Description, coalesce(fixed, 'N') AS fixed "
                           "FROM Build_File__tbCoExam WHERE RevenueID = ? AND ItemID = ?"),
            {"RevenueID", "ItemID", "Description", "fixed"}, {textArg(args, 0).trimmed(), textArg(args, 1).trimmed()});
}

// Rooms sorted 1 by room, 2 by station, 3 by rate.
void loadRooms(ProcContext &ctx, const QVariantList &args)
{
    const long long type = intArg(args, 0, QStringLiteral("search type"));
    QString order;
    // A column to sort by cannot be bound as a value, so it goes into the SQL text. Only these
    // fixed strings can get there, never the caller's argument. RoomID settles ties: two rooms at
    // the same rate are listed by their RoomID.
    switch (type) {
    case 1: order = QStringLiteral("RoomID"); break;
    case 2: order = QStringLiteral("StationID, RoomID"); break;
    case 3: order = QStringLiteral("RoomRate, RoomID"); break;
    default: unknownType(QString::number(type));
    }
    addRows(ctx, QStringLiteral("SELECT RoomID, RoomRate, StationID, RoomType FROM Build_File__tbCoRoom ORDER BY %1").arg(order),
            {"RoomID", "RoomRate", "StationID", "RoomType"});
}

// ---- companies, business classes, patients, zip codes ----------------------

// 1: the company with that account number; 2: with that name; 3: the list
// of companies whose name begins with the text (all for an empty text), by
// name. Name first and account number second: the list window shows and
// picks them by position.
void searchCompany(ProcContext &ctx, const QVariantList &args)
{
    const QString criterion = textArg(args, 0).trimmed();
    const long long type = intArg(args, 1, QStringLiteral("search type"));
    QStringList conditions;
    QVariantList params;
    // Each case passes conditions and params together, so that the ? marks and their values stay
    // in step. The type picks the column and whether the match is exact or by beginning.
    switch (type) {
    case 1: addEquals(conditions, params, QStringLiteral("AccountNum"), criterion); break;
    case 2: addEquals(conditions, params, QStringLiteral("Company"), criterion); break;
    case 3: addPrefix(conditions, params, QStringLiteral("Company"), criterion); break;
    default: unknownType(QString::number(type));
    }
    addRows(ctx,
            QStringLiteral("SELECT Company, AccountNum, Class, Housestreet, Barangay, ZipCode, Province, Status "
                           "FROM Build_File__tbCoCompany WHERE %1 ORDER BY Company, AccountNum")
                .arg(where(conditions)),
            {"Company", "AccountNum", "Class", "Housestreet", "Barangay", "ZipCode", "Province", "Status"}, params);
}

// '1': every business class; '2': the one with that code; '3': the one
// with that name. Name first, code second (the list picks by position).
void searchBusinessClass(ProcContext &ctx, const QVariantList &args)
{
    const QString criterion = textArg(args, 0).trimmed();
    // The type is compared as text after trimming: ' 2 ' is accepted, while '02' is refused.
    const QString type = textArg(args, 1).trimmed();
    QStringList conditions;
    QVariantList params;
    // Type '1' adds no condition and ignores the criterion; where() then gives 1 = 1 and the whole
    // list is returned.
    if (type == QLatin1String("2"))
        addEquals(conditions, params, QStringLiteral("Code"), criterion);
    else if (type == QLatin1String("3"))
        addEquals(conditions, params, QStringLiteral("Classification"), criterion);
    else if (type != QLatin1String("1"))
        unknownType(type);
    // The second result column is named "code" in lower case although the select writes Code; a
    // caller that looks it up by name depends on that spelling.
    addRows(ctx,
            QStringLiteral("SELECT Classification, Code FROM Build_File__tbCoBusinessClass WHERE %1 "
                           "ORDER BY Classification, Code")
                .arg(where(conditions)),
            {"Classification", "code"}, params);
}

// 99: the patient with that hospital number, name and address.
void searchHospitalNumber(ProcContext &ctx, const QVariantList &args)
{
    // The type is the fourth argument. The second and third are accepted but not read.
    const QString type = textArg(args, 3).trimmed();
    if (type != QLatin1String("99"))
        unknownType(type);
    // The name expression is built for the alias m, so the table must keep that alias in the FROM
    // clause.
    addRows(ctx,
            QStringLiteral("SELECT m.HospNum, %1 AS PatientName, m.Housestreet, m.Barangay, m.ZipCode, m.Town, "
                           "m.Province FROM Patient_Data__tbMaster m WHERE m.HospNum = ?")
                .arg(store::fullNameSql(u"m")),
            {"HospNum", "PatientName", "Housestreet", "Barangay", "ZipCode", "Town", "Province"},
            {textArg(args, 0).trimmed()});
}

// 3: the town and province of a zip code; 1: the zip codes whose town
// begins with the text, by town.
void searchZipCode(ProcContext &ctx, const QVariantList &args)
{
    // The type is the third argument; the second is not read. It decides whether the first
    // argument is taken as a zip code or as the beginning of a town.
    const long long type = intArg(args, 2, QStringLiteral("search type"));
    QStringList conditions;
    QVariantList params;
    if (type == 3)
        addEquals(conditions, params, QStringLiteral("ZipCode"), textArg(args, 0).trimmed());
    else if (type == 1)
        addPrefix(conditions, params, QStringLiteral("Town"), textArg(args, 0).trimmed());
    else
        unknownType(QString::number(type));
    addRows(ctx,
            QStringLiteral("SELECT ZipCode, Town, Province FROM Build_File__tbcoAddress WHERE %1 "
                           "ORDER BY Town, ZipCode")
                .arg(where(conditions)),
            {"ZipCode", "Town", "Province"}, params);
}

// 1: the master row of a hospital number, the second part's values where
// the first part has none.
void searchMaster(ProcContext &ctx, const QVariantList &args)
{
    const long long type = intArg(args, 2, QStringLiteral("table type"));
    if (type != 1)
        unknownType(QString::number(type));
    // A first-part value counts as missing when it is null, empty or only blanks: trim leaves '',
    // nullif turns that into null, and coalesce moves on to m2. A Religion of two blanks in m
    // therefore gives m2's Religion, and a value found in m comes back trimmed. The two column
    // names are separate because they can differ, as with Spouse and SpouseName.
    const auto either = [](const char *first, const char *second) {
        return QStringLiteral("coalesce(nullif(trim(m.%1), ''), m2.%2)").arg(QLatin1String(first), QLatin1String(second));
    };
    // Each entry must end in " AS " and a name, since the result's names are cut from it below.
    // The name may differ from the column, as with TelNo and TelNum. SeniorCitizen is worked out
    // rather than stored: 1 when an ID is present, 0 when it is null or blank.
    const QStringList columns = {
        "m.HospNum AS HospNum", "m.LastName AS LastName", "m.FirstName AS FirstName",
        "m.MiddleName AS MiddleName", "m.Sex AS Sex", "m.CivilStatus AS CivilStatus",
        "m.Housestreet AS Housestreet", "m.Barangay AS Barangay", "m.Town AS Town",
        "m.Province AS Province", "m.BirthDate AS BirthDate", "m.TelNo AS TelNum",
        either("Nationality", "Nationality") + " AS Nationality", either("Religion", "Religion") + " AS Religion",
        either("Spouse", "SpouseName") + " AS Spouse",
        "CASE WHEN trim(coalesce(m.SeniorCitizenID, '')) <> '' THEN 1 ELSE 0 END AS SeniorCitizen",
        either("Employer", "EmployerName") + " AS Employer",
        either("EmployerAddress", "EmployerAddress") + " AS EmployerAddress",
        either("EmployerTelNo", "EmployerTelNo") + " AS EmployerTelNum",
        either("Contact", "ContactName") + " AS ContactName",
        either("ContactAddress", "ContactAddress") + " AS ContactAddress",
        either("ContactTelNo", "ContactTelNo") + " AS ContactTelNum",
        either("ContactRelation", "ContactRelation") + " AS ContactRelation",
        either("BarangayCaptain", "BarangayCaptain") + " AS BarangayCaptain",
        either("SpouseAddress", "SpouseAddress") + " AS SpouseAddress",
        either("SpouseTelNo", "SpouseTelNo") + " AS SpouseTelNum",
        either("Father", "FatherName") + " AS Father",
        either("FatherAddress", "FatherAddress") + " AS FatherAddress",
        either("FatherTelNo", "FatherTelNo") + " AS FatherTelNum",
        either("Mother", "MotherName") + " AS Mother",
        either("MotherAddress", "MotherAddress") + " AS MotherAddress",
        either("MotherTelNo", "MotherTelNo") + " AS MotherTelNum",
        "m.SSS AS SSSGSISNum", "m.Occupation AS Occupation", "m.PatientStatus AS PatientStatus"};
    QStringList names;
    // Takes what follows the last " AS ", so "m.SSS AS SSSGSISNum" gives SSSGSISNum. Select list
    // and names thus come from one list and cannot drift apart. The marker must be in capitals
    // with its blanks; an entry without it would be used whole as a name.
    for (const QString &c : columns)
        names << c.section(QStringLiteral(" AS "), -1);
    // The LEFT JOIN keeps a patient who has no second-part row; the m2 values are then null. An
    // inner join would make such a patient look unknown.
    addRows(ctx,
            QStringLiteral("SELECT %1 FROM Patient_Data__tbMaster m LEFT JOIN Patient_Data__tbmaster2 m2 "
                           "ON m2.hospnum = m.HospNum WHERE m.HospNum = ?")
                .arg(columns.join(QStringLiteral(", "))),
            names, {textArg(args, 0).trimmed()});
}

// The values of a master-file column in use: 1 those that begin with the
// text (all for ''), 2 the one equal to it. No code file of their own.
void valuesInUse(ProcContext &ctx, const QString &column, const QString &text, const QString &type)
{
    // Drops empty and null values, since a comparison with null is not true. The column name goes
    // straight into the SQL, so it must be a fixed name from the code, as the three callers below
    // pass, and never text from a caller's argument.
    QStringList conditions = {column + QStringLiteral(" > ''")};
    QVariantList params;
    if (type == QLatin1String("1"))
        addPrefix(conditions, params, column, text.trimmed());
    else if (type == QLatin1String("2"))
        addEquals(conditions, params, column, text.trimmed());
    else
        unknownType(type);
    // DISTINCT gives one row for a value however many patients share it: three patients with the
    // same religion yield a single entry. The result column carries the name of the column asked
    // for.
    addRows(ctx,
            QStringLiteral("SELECT DISTINCT %1 AS %1 FROM Patient_Data__tbMaster WHERE %2 ORDER BY %1")
                .arg(column, where(conditions)),
            {column}, params);
}

void searchCivilStatus(ProcContext &ctx, const QVariantList &args)
{
    // The type is passed on as trimmed text here, while the next two read it as a number first.
    valuesInUse(ctx, QStringLiteral("CivilStatus"), textArg(args, 0), textArg(args, 1).trimmed());
}

void searchNationality(ProcContext &ctx, const QVariantList &args)
{
    // Reading the type as a number and writing it back gives valuesInUse the plain digits it
    // compares with, '1' or '2'.
    valuesInUse(ctx, QStringLiteral("Nationality"), textArg(args, 0),
                QString::number(intArg(args, 1, QStringLiteral("search type"))));
}

void searchReligion(ProcContext &ctx, const QVariantList &args)
{
    valuesInUse(ctx, QStringLiteral("Religion"), textArg(args, 0),
                QString::number(intArg(args, 1, QStringLiteral("search type"))));
}

// A user's names, position and department (never the password).
void searchPassword(ProcContext &ctx, const QVariantList &args)
{
    // The columns are named one by one so that nothing else in this table reaches the caller; do
    // not widen this to all columns.
    addRows(ctx,
            QStringLiteral("SELECT employeeid, lastname, firstname, middlename, Position, departmentid, Department "
                           "FROM password__tbpasswordmain WHERE employeeid = ?"),
            {"EmployeeID", "LastName", "FirstName", "MiddleName", "Position", "DepartmentID", "Department"},
            {textArg(args, 0).trimmed()});
}

} // namespace

// The procedures read their arguments by fixed position, so each count below is the highest
// position read plus one: searchHospitalNumber reads args 3 and is entered with 4. Change the two
// together. Minimum and maximum are equal throughout because none of these has an optional
// argument.
void registerCodeSearchProcedures()
{
    // Sets ReadOnly access in one place for all the entries below, so a procedure that writes must
    // not be added through this helper.
    const auto read = [](const char *database, const char *name, int minArgs, int maxArgs, ProcFn fn) {
        registerProcedure(QString::fromLatin1(database), QString::fromLatin1(name), minArgs, maxArgs, std::move(fn),
                          ProcAccess::ReadOnly);
    };
    read("Billing", "sp_Zeva_Search_Admission_Last_Number", 0, 0, admissionLastNumber);
    read("Billing", "sp_Billing_Get_LastChargeSlipNumber", 0, 0, chargeSlipLastNumber);
    // This one and the business class search are entered under Build_File, the others under
    // Billing; the database is part of what is registered, not only the name.
    read("Build_File", "sp_Bui_Find_Company_Last_Number", 0, 0, companyLastNumber);
    read("Billing", "sp_zeva_search_lastcommissionnum", 0, 0, lastCommissionNumber);
    read("Billing", "sp_zeva_search_commission_information", 1, 1, commissionInformation);
    read("Billing", "sp_Zeva_Commission_Covered_By_Date_Range", 3, 3, commissionCoveredByDateRange);
    read("Billing", "sp_billing_load_stations", 0, 0, loadStations);
    read("Billing", "sp_Load_Rates", 2, 2, loadRates);
    read("Billing", "sp_Zeva_Load_Rates", 1, 1, loadRatesAR);
    read("Billing", "sp_billing_load_tbcorevenuecode", 0, 0, revenueCodes);
    read("Billing", "sp_Billing_Load_Active_Revenue_Centers", 0, 0, activeRevenueCodes);
    read("Billing", "sp_display_revenue_center_item", 3, 3, revenueCenterItem);
    read("Billing", "sp_billing_see_exam_status", 3, 3, examStatus);
    read("Billing", "sp_billing_load_rooms", 1, 1, loadRooms);
    read("Billing", "sp_billing_searchcompany", 2, 2, searchCompany);
    read("Build_File", "sp_Bui_Search_BusinessClass", 2, 2, searchBusinessClass);
    read("Billing", "sp_billing_searchhospnum", 4, 4, searchHospitalNumber);
    read("Billing", "sp_billing_searchzipcode", 3, 3, searchZipCode);
    read("Billing", "sp_Zeva_SearchTbMaster", 3, 3, searchMaster);
    read("Billing", "sp_zeva_searchcivilstatus", 2, 2, searchCivilStatus);
    read("Billing", "sp_zeva_searchnationality", 2, 2, searchNationality);
    read("Billing", "sp_zeva_searchreligion", 2, 2, searchReligion);
    read("Billing", "sp_zeva_search_password", 1, 1, searchPassword);
}

} // namespace srv::dataaccess

namespace srv {

// The single entry point for the procedure groups of this directory. A new group needs its call
// added here, or this function leaves its procedures unregistered.
void registerDataAccessProcs()
{
    dataaccess::registerCodeSearchProcedures();
    dataaccess::registerCountProcedures();
    dataaccess::registerAccountStatusProcedures();
    dataaccess::registerTransactionProcedures();
    dataaccess::registerAdmissionProcedures();
    dataaccess::registerCommissionProcedures();
    dataaccess::registerReceivableSearchProcedures();
    dataaccess::registerDocumentProcedures();
    dataaccess::registerRecordWriteProcedures();
    dataaccess::registerAccountWriteProcedures();
}

} // namespace srv
