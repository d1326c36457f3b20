// The doctors' master file: the doctor list and record the doctor window
// reads, and the save of a doctor's clinic-rental values.

#include "server/procs/doctors/DoctorProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/store/Visits.h"

namespace srv {

namespace {

using namespace srv::store;


// build_file..sp_Bui_Search_Doctor '<code>', '', '', '<mode>': mode 1 gives
// the record of one doctor, mode 3 lists every doctor by name (name, code,
// licence, tax number first).
void searchDoctor(ProcContext &ctx, const QVariantList &a)
{
    // The mode comes from the fourth argument, after two that are never read. Any mode other than
    // 1 or 3 is refused rather than treated as an empty search.
    const QString mode = trimmed(a, 3);
    if (mode == QLatin1String("1")) {
        ResultSet r = ctx.query(
            QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName, CategoryID, Specialty, LicenseNo, TIN, "
                           "WithHoldTax, VatRegistered, BankAccount, Address, TelNo, Schedule, VendorID, Status, "
                           "GrossRental, LightBill, TelBill, WaterBill, Cable, RoomId, RentalWTax, ElectricRate, "
                           "RentalVAT FROM Build_File__tbCoDoctor WHERE DoctorID = ?"),
            {trimmed(a, 0)});
        // The names are given by position, so this list and the SELECT above must change together,
        // in the same order.
        r.columns = QStringList{"DoctorID",   "LastName",  "FirstName",     "MiddleName", "CategoryID",
                                "Specialty",  "LicenseNo", "TIN",           "WithHoldTax", "VatRegistered",
                                "BankAccount", "Address",  "TelNo",         "Schedule",   "VendorID",
                                "Status",     "GrossRental", "LightBill",   "TelBill",    "WaterBill",
                                "Cable",      "RoomId",    "RentalWTax",    "ElectricRate", "RentalVAT"};
        // A code that is not on file gives a result without rows, not an error.
        ctx.addResult(r);
        return;
    }
    if (mode != QLatin1String("3"))
        fail(ctx, QStringLiteral("mode '%1' is not 1 (one doctor) or 3 (every doctor)").arg(text(a, 3)));
    // DoctorID closes the sort, so doctors with the same name keep a fixed order from call to
    // call.
    const ResultSet d = ctx.queryShared(
        QStringLiteral("SELECT %1, d.DoctorID, d.LicenseNo, d.TIN FROM Build_File__tbCoDoctor d "
                       "ORDER BY d.LastName, d.FirstName, d.MiddleName, d.DoctorID")
            .arg(fullNameSql(u"d")));
    // The rows are rebuilt because names are shown in capitals and a missing licence or tax number
    // goes out as empty text instead of null. The sort above still works on the names as stored.
    ResultSet r;
    r.columns = QStringList{"Doctor", "Code", "License", "TaxNo"};
    r.rows.reserve(d.rows.size());
    for (const auto &row : d.rows)
        r.rows.push_back({row.at(0).toString().toUpper(), row.at(1),
                          row.at(2).isNull() ? QString() : row.at(2).toString(),
                          row.at(3).isNull() ? QString() : row.at(3).toString()});
    ctx.addResult(std::move(r));
}

// Ties one argument of updateDoctor to the column it fills. The column name goes into the SQL text
// itself and is not bound, so it must stay a constant of this table and never come from a caller.
struct RentalValue {
    // Counted from 0. Position 0 is the doctor code and 6 the room, which is text and is therefore
    // handled outside the table.
    int arg;
    const char *column;
    const char *what;
    // True for a rate that may not exceed 100; the other values have no upper limit here.
    bool percent;
};

// Argument position, column and name of the nine values, in the column
// order of the update below.
const RentalValue RentalValues[] = {
    {1, "GrossRental", "gross rental", false},      {2, "LightBill", "light bill", false},
    {3, "TelBill", "telephone bill", false},        {4, "WaterBill", "water bill", false},
    {5, "Cable", "cable", false},                   {7, "RentalWTax", "withholding tax %", true},
    {8, "ElectricRate", "electric rate", false},    {9, "RentalVAT", "VAT %", true},
};

// Billing..ZEVA_Update_Doctor '<code>', '<gross rental>', '<light bill>',
// '<telephone bill>', '<water bill>', '<cable>', '<room>', '<withholding
// tax %>', '<electric rate>', '<VAT %>': one doctor's rental values.
void updateDoctor(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 0);
    if (code.isEmpty())
        fail(ctx, QStringLiteral("no doctor code was given; nothing was saved"));
    QStringList sets;
    QVariantList params;
    // Each pass adds one "column = ?" and one value, so placeholders and values stay in step.
    // Every value is checked before the UPDATE runs, so one bad value leaves the record untouched.
    for (const RentalValue &v : RentalValues) {
        const Money m = money(ctx, a, v.arg, QString::fromLatin1(v.what));
        if (m < 0)
            fail(ctx, QStringLiteral("the %1 %2 is below zero").arg(QLatin1String(v.what), moneyText(m)));
        // Money is a scaled integer, so the limit is scaled as well. Exactly 100 passes.
        if (v.percent && m > 100 * kMoneyScale)
            fail(ctx, QStringLiteral("the %1 %2 is above 100").arg(QLatin1String(v.what), moneyText(m)));
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(v.column));
        params << moneyValue(m);
    }
    sets << QStringLiteral("RoomId = ?");
    // The code goes last because its placeholder, in the WHERE clause, comes after those of all
    // the SET columns.
    params << trimmed(a, 6) << code;
    const long long n = ctx.exec(
        QStringLiteral("UPDATE Build_File__tbCoDoctor SET %1 WHERE DoctorID = ?").arg(sets.join(QStringLiteral(", "))),
        params);
    // The update itself is the test for an unknown doctor: no row changed means no such code.
    if (n == 0)
        fail(ctx, QStringLiteral("doctor code '%1' is not on file; nothing was saved").arg(code));
}

} // namespace

void registerDoctorProcs()
{
    // The two numbers are the fewest and the most arguments accepted, so the positions read above
    // are present.
    registerProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_Search_Doctor"), 4, 4, searchDoctor,
                      ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("ZEVA_Update_Doctor"), 10, 10, updateDoctor, ProcAccess::Writes);
}

} // namespace srv
