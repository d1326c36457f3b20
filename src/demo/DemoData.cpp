/*
 * Fills a hospital billing database with invented data that fits together. fillDemoData runs a
 * Generator inside a savepoint: code tables and users are written at once, while visits, receipts,
 * invoices and allocations are first built in memory, settled against each other and then written.
 * Amounts are integer cents and become decimal values at the insert. Chance comes from one seeded
 * generator and dates hang on one reference day, so the order of the steps shapes the data.
 * Passwords are set afterwards by assignRandomPasswords, which needs the user rows.
 */
#include "demo/DemoData.h"

#include "server/Server.h"
#include "server/core/LineSign.h"
#include "server/procs/rules/Vat.h"
#include "server/procs/store/Visits.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QVariant>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace demo {

namespace {

// ------------------------------------------------------------------ SQLite

[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    // Must be called before another SQLite call on this handle, since sqlite3_errmsg describes the
    // most recent one.
    throw srv::SqlError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3 *db, const QString &sql)
{
    // SQLite allocates the message, so it is copied into a QString and released before the throw;
    // otherwise the error path would leak it. The SQL is cut to 80 characters to keep the error
    // readable.
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw srv::SqlError(QStringLiteral("%1: %2").arg(sql.left(80), msg));
    }
}

// Owns one prepared statement for its lifetime and can run it many times with fresh values.
// Copying is deleted because two owners would finalize the same statement.
class Stmt {
public:
    Stmt(sqlite3 *db, const QString &sql) : m_db(db)
    {
        // When preparing fails SQLite leaves the pointer null. The constructor then throws and no
        // destructor runs, which leaks nothing.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(db, sql.left(120));
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    void bindAll(const QVariantList &values)
    {
        // A statement that has been stepped must be reset before it takes new bindings. Clearing
        // as well makes parameters beyond the given list NULL instead of keeping the previous
        // row's values.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        // SQLite numbers its parameters from 1, the list counts from 0.
        for (int i = 0; i < values.size(); ++i)
            bind(i + 1, values.at(i));
    }
    // Runs to the end; returns the first column of the first row, if any.
    QVariant run(const QVariantList &values = {})
    {
        bindAll(values);
        // Stays invalid when there is no row or when the first column is NULL, so a caller testing
        // isNull cannot tell the two apart; setPassword treats both as no match.
        QVariant first;
        bool seen = false;
        // Stepping goes on until SQLITE_DONE, so the statement finishes its work even when it
        // yields rows beyond the one that is kept.
        for (;;) {
            const int rc = sqlite3_step(m_stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                fail(m_db, QString::fromUtf8(sqlite3_sql(m_stmt)).left(120));
            if (!seen && sqlite3_column_count(m_stmt) > 0) {
                seen = true;
                // The type of the stored value decides, not the declared column type, because
                // SQLite types each value separately. A blob falls under default and is read as
                // text.
                switch (sqlite3_column_type(m_stmt, 0)) {
                case SQLITE_INTEGER: first = qlonglong(sqlite3_column_int64(m_stmt, 0)); break;
                case SQLITE_FLOAT: first = sqlite3_column_double(m_stmt, 0); break;
                case SQLITE_NULL: break;
                default:
                    first = QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, 0)));
                }
            }
        }
        return first;
    }

private:
    void bind(int i, const QVariant &v)
    {
        int rc = SQLITE_OK;
        // An invalid QVariant becomes NULL. In Qt 6 a QVariant holding a null QString is not
        // itself null, so it reaches the text branch and is stored as an empty string. The writers
        // below pass QVariant() where they want NULL and QString() where they want a blank.
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
                break;
            default: {
                // SQLITE_TRANSIENT makes SQLite copy the bytes; the buffer dies at the end of this
                // block, before the statement is stepped. Types without a case of their own also
                // go this way, in their string form.
                const QByteArray b = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(m_db, QStringLiteral("bind"));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// INSERT INTO <table> (<columns>) VALUES (?, ...), prepared once.
class Inserter {
public:
    // Table and column names are pasted into the SQL as they are, so a name that is also a keyword
    // has to bring its own quotes, as the "Check" column of Billing__tbZevaMaster does. Three
    // columns give VALUES (?, ?, ?).
    Inserter(sqlite3 *db, const QString &table, const QStringList &columns)
        : m_columns(int(columns.size())),
          m_stmt(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.join(QLatin1String(", ")),
                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", "))))
    {
    }
    void operator()(const QVariantList &values)
    {
        // Without this check a short list would be inserted with NULL in the missing places. It
        // compares counts and not meaning: values swapped within a row pass, so keep each call in
        // the order of its column list.
        if (values.size() != m_columns)
            throw srv::SqlError(QStringLiteral("demo: %1 values for %2 columns").arg(values.size()).arg(m_columns));
        m_stmt.run(values);
    }

private:
    int m_columns;
    Stmt m_stmt;
};

// ------------------------------------------------------------------ values

using Cents = qint64;

// Divides hundredths by 100 for the insert. It serves rates and quantities held the same way too:
// 2000 becomes 20.0 per cent, and a quantity100 of 100 becomes 1.0.
QVariant money(Cents c) { return double(c) / 100.0; }
// Fixed width with the year first, so comparing the text equals comparing the time;
// cacheReceivables relies on that when it takes MAX(TransDate).
QString ts(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")); }
// An invalid date, such as that of a visit not yet discharged, is stored as NULL instead of as
// blank text.
QVariant tsOrNull(const QDateTime &d) { return d.isValid() ? QVariant(ts(d)) : QVariant(); }
QString mdy(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
// pad(42, 7) gives "0000042"; a number with more digits than the width is kept whole.
QString pad(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// The generator's single source of chance. Values come in sequence, so inserting, removing or
// reordering a draw changes what later code receives under the same seed.
class Rng {
public:
    explicit Rng(quint32 seed) : m_gen(seed) {}
    // Both ends are included: between(1, 4) takes the remainder by 4, which is 0 to 3, and adds 1.
    // hi must not be below lo; at hi = lo - 1 the divisor would be zero.
    int between(int lo, int hi) { return lo + int(m_gen() % quint32(hi - lo + 1)); }
    // chance(8) is true for the draws 1 to 8 out of 100. It uses up one draw whichever way it
    // falls.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // Needs a vector with at least one element, because an empty one would ask between for the
    // range 0 to -1.
    template <class T> const T &pick(const std::vector<T> &v) { return v.at(size_t(between(0, int(v.size()) - 1))); }

private:
    std::mt19937 m_gen;
};

// ------------------------------------------------------------------ code files

struct RevenueCode {
    const char *id;
    const char *name;
    // P puts a line on the fee side, where feeBalance matches it to a doctor by itemId; D and C
    // lines make up the hospital balance.
    const char *drCr;
    // H marks what hospitalCharges adds up, M what the senior discount takes as PhilHealth.
    // Together with drCr it is handed to srv::linesign::netAmount, which settles how a line
    // counts.
    const char *lgrp;
    const char *medicareType;
};

// Rows are found by id, so an id must occur once. Their order becomes ReportOrder in the revenue
// table, starting at 1.
const RevenueCode kRevenueCodes[] = {
    {"RM", "ROOM AND BOARD", "D", "H", "1"},
    {"NU", "NURSERY", "D", "H", "1"},
    {"PH", "PHARMACY", "D", "H", "2"},
    {"CS", "CENTRAL SUPPLY", "D", "H", "2"},
    {"LB", "LABORATORY", "D", "H", "3"},
    {"XR", "X-RAY", "D", "H", "3"},
    {"US", "ULTRASOUND", "D", "H", "3"},
    {"CT", "CT SCAN", "D", "H", "3"},
    {"HS", "HEART STATION", "D", "H", "3"},
    {"OR", "OPERATING ROOM", "D", "H", "4"},
    {"DR", "DELIVERY ROOM", "D", "H", "4"},
    {"ER", "EMERGENCY ROOM", "D", "H", "5"},
    {"PT", "PHYSICAL THERAPY", "D", "H", "5"},
    {"RT", "RESPIRATORY THERAPY", "D", "H", "5"},
    {"MS", "MISCELLANEOUS", "D", "H", "5"},
    {"BF", "BALANCE FORWARD", "D", "H", "5"},
    {"CA", "REFUND - CANCELLED ADMISSION", "D", "H", "5"},
    {"MT", "REFUND - MEDICINE RETURN", "D", "H", "2"},
    {"DX", "REFUND - DIAGNOSTIC", "D", "H", "3"},
    {"SP", "REFUND - SPECIAL PROCEDURE", "D", "H", "4"},
    {"MD", "ATTENDING PHYSICIAN", "P", "F", ""},
    {"AN", "ANESTHESIOLOGIST", "P", "F", ""},
    {"SU", "SURGEON", "P", "F", ""},
    {"OB", "OBSTETRICIAN", "P", "F", ""},
    {"PD", "PEDIATRICIAN", "P", "F", ""},
    {"RF", "REFERRING PHYSICIAN", "P", "F", ""},
    {"EE", "EMERGENCY PHYSICIAN", "P", "F", ""},
    {"EF", "ER PROFESSIONAL FEE", "P", "F", ""},
    {"SN", "SONOLOGIST", "P", "F", ""},
    {"PU", "PULMONOLOGIST", "P", "F", ""},
    {"VT", "VAT ON PROFESSIONAL FEE", "P", "V", ""},
    {"PK", "PACKAGE - NOT CHARGED", "D", "K", ""},
    {"EP", "PACKAGE ADJUSTMENT", "D", "A", ""},
    {"PX", "PHILHEALTH - HOSPITAL", "C", "M", ""},
    {"PP", "PHILHEALTH - PROFESSIONAL FEE", "P", "M", ""},
    {"CP", "PAYMENT", "C", "S", ""},
    {"DP", "DEPOSIT", "C", "S", ""},
    {"FP", "PROFESSIONAL FEE PAYMENT", "P", "S", ""},
    {"AF", "DEPOSIT APPLIED TO PROF. FEE", "D", "S", ""},
    {"SD", "SALARY DEDUCTION", "C", "S", ""},
    {"SF", "SALARY DEDUCTION - PROF. FEE", "P", "S", ""},
    {"CD", "COMPANY DISCOUNT", "C", "D", ""},
    {"CO", "COMPANY DISCOUNT", "C", "D", ""},
    {"CF", "SENIOR CITIZEN DISCOUNT", "C", "D", ""},
    {"SC", "SPECIAL DISCOUNT", "C", "D", ""},
    {"EM", "EMPLOYEE DISCOUNT", "C", "D", ""},
    {"PW", "PWD DISCOUNT", "C", "D", ""},
    {"95", "DISCOUNT REVERSAL - SENIOR", "C", "D", ""},
    {"96", "DISCOUNT REVERSAL - EMPLOYEE", "C", "D", ""},
    {"97", "DISCOUNT REVERSAL - PWD", "C", "D", ""},
    {"98", "DISCOUNT REVERSAL - OTHERS", "C", "D", ""},
    {"FD", "PROFESSIONAL FEE DISCOUNT", "P", "D", ""},
    {"DL", "DOCTOR'S LOYALTY POINTS", "C", "D", ""},
    {"JQ", "LOYALTY CARD POINTS", "C", "D", ""},
    {"WT", "WITHHOLDING TAX", "C", "W", ""},
    {"66", "WITHHOLDING TAX - PROF. FEE", "P", "W", ""},
    {"WD", "WITHHOLDING TAX - REFUND", "P", "W", ""},
    {"AJ", "RECEIVABLE ADJUSTMENT", "C", "A", ""},
    {"RV", "REFUND", "D", "R", ""},
    {"99", "REFUND - OTHERS", "D", "R", ""},
    {"IN", "INTEREST ON UNPAID ACCOUNT", "D", "I", ""},
    // Clinic-rental assessment lines (never on a patient's ledger).
    {"28", "CLINIC RENTAL", "D", "H", ""},
    {"13", "ELECTRICITY", "D", "H", ""},
    {"MC", "MISCELLANEOUS CHARGES", "D", "H", ""},
    {"BB", "BALANCE BROUGHT FORWARD", "D", "H", ""},
    {"MH", "GOODWILL", "D", "H", ""},
};

// Returns null for an unknown code. Callers below dereference the result, so a code used in a line
// or a section needs a row in kRevenueCodes.
const RevenueCode *revenue(const QString &id)
{
    for (const RevenueCode &r : kRevenueCodes)
        if (id == QLatin1String(r.id))
            return &r;
    return nullptr;
}

struct Exam {
    const char *rev;
    const char *item;
    const char *name;
    // Price of one unit in cents; codeFiles derives the other rate columns from it.
    Cents rate;
};

// The rates are multiples of 100 cents, so the derived columns of 110, 120 and 90 per cent and the
// fee of one fifth come out exact: 35000 gives 38500, 42000, 31500 and 7000.
const Exam kExams[] = {
    {"LB", "LB001", "COMPLETE BLOOD COUNT", 35000},
    {"LB", "LB002", "URINALYSIS", 15000},
    {"LB", "LB003", "FASTING BLOOD SUGAR", 20000},
    {"LB", "LB004", "LIPID PROFILE", 95000},
    {"LB", "LB005", "CREATININE", 25000},
    {"LB", "LB006", "BLOOD TYPING", 18000},
    {"XR", "XR001", "CHEST PA", 45000},
    {"XR", "XR002", "CHEST PA-LATERAL", 65000},
    {"XR", "XR003", "SKULL APL", 70000},
    {"US", "US001", "WHOLE ABDOMEN ULTRASOUND", 250000},
    {"US", "US002", "PELVIC ULTRASOUND", 150000},
    {"CT", "CT001", "CT SCAN - CRANIAL", 650000},
    {"CT", "CT002", "CT SCAN - CHEST", 850000},
    {"HS", "HS001", "ECG 12 LEADS", 40000},
    {"HS", "HS002", "2D ECHO", 300000},
    {"PH", "PH001", "PARACETAMOL 500MG TAB", 500},
    {"PH", "PH002", "AMOXICILLIN 500MG CAP", 1200},
    {"PH", "PH003", "CEFTRIAXONE 1G VIAL", 48000},
    {"PH", "PH004", "D5LR 1L", 16000},
    {"PH", "PH005", "OMEPRAZOLE 40MG VIAL", 35000},
    {"CS", "CS001", "IV SET", 12000},
    {"CS", "CS002", "SYRINGE 5CC", 1500},
    {"CS", "CS003", "SURGICAL GLOVES", 3000},
    {"OR", "OR001", "MINOR OPERATING ROOM", 350000},
    {"OR", "OR002", "MAJOR OPERATING ROOM", 1200000},
    {"DR", "DR001", "DELIVERY ROOM FEE", 450000},
    {"ER", "ER001", "EMERGENCY ROOM FEE", 80000},
    {"PT", "PT001", "PHYSICAL THERAPY SESSION", 60000},
    {"RT", "RT001", "NEBULIZATION", 25000},
};

struct Room {
    const char *id;
    // Cents for one day of stay: 180000 is 1,800.00, posted once for each charged day.
    Cents rate;
    const char *station;
    const char *type;
};

const Room kRooms[] = {
    {"201", 180000, "ST2", "WARD"},     {"202", 180000, "ST2", "WARD"},
    {"301", 280000, "ST3", "SEMI-PRIVATE"}, {"302", 280000, "ST3", "SEMI-PRIVATE"},
    {"401", 450000, "ST4", "PRIVATE"},  {"402", 450000, "ST4", "PRIVATE"},
    {"501", 800000, "ST5", "SUITE"},    {"ICU1", 950000, "ICU", "ICU"},
};

struct Company {
    const char *code;
    const char *name;
    const char *cls;
    const char *type;
};

// The position in this table is part of the data. companyIndex turns it into the company id and
// the officer's number, so C001 is CID001 and H002, at index 10, is CID010. extraReceipts spells
// out both, and collections takes employers from the indexes 1 to 8. New rows belong at the end.
const Company kCompanies[] = {
    {"PERSONAL", "PERSONAL", "PERS", "C"},
    {"C001", "PACIFIC MERIDIAN SHIPPING CORP.", "CORP", "C"},
    {"C002", "LUZON AGRI-INDUSTRIAL INC.", "CORP", "C"},
    {"C003", "BAYVIEW ELECTRIC COOPERATIVE", "CORP", "C"},
    {"C004", "NORTHRIDGE CEMENT CORPORATION", "CORP", "C"},
    {"C005", "SAN ISIDRO RURAL BANK", "CORP", "C"},
    {"C006", "GOLDEN HARVEST FOODS INC.", "CORP", "C"},
    {"C007", "CITY GOVERNMENT OF SAN ANSELMO", "GOVT", "C"},
    {"C008", "PROVINCIAL HEALTH OFFICE", "GOVT", "C"},
    {"H001", "MEDIGUARD HEALTH PLANS INC.", "HMO", "H"},
    {"H002", "LIFECARE HMO CORPORATION", "HMO", "H"},
    {"H003", "UNITED WELLNESS SYSTEMS INC.", "HMO", "H"},
    {"H004", "FAMILYFIRST HEALTH PROVIDERS", "HMO", "H"},
    {"PHIC", "PHILIPPINE HEALTH INSURANCE CORP.", "PHIC", "P"},
    {"E001", "EMPLOYEE - REYES, ANGELINA", "EMPL", "E"},
    {"E002", "EMPLOYEE - DELA CRUZ, MARIO", "EMPL", "E"},
    {"E003", "EMPLOYEE - SANTOS, LOURDES", "EMPL", "E"},
    {"E004", "EMPLOYEE - VILLANUEVA, RAMON", "EMPL", "E"},
    {"C009", "OLD HARBOR TRADING (INACTIVE)", "CORP", "C"},
};

struct Doctor {
    const char *id;
    const char *last;
    const char *first;
    const char *middle;
    const char *category;
    const char *rev; // the fee code the doctor is usually charged under
};

// The first four rent clinic rooms: codeFiles gives them rental rates by position and rentals
// bills the same four, so reordering rows moves the rentals to other doctors. The category must be
// one of those codeFiles writes, and the fee code needs drCr P in kRevenueCodes, or the fee would
// land in the hospital balance.
const Doctor kDoctors[] = {
    {"1001", "ABELLA", "RICARDO", "M", "MED", "MD"},  {"1002", "BAUTISTA", "CARMELA", "S", "MED", "MD"},
    {"1003", "CASTILLO", "ERNESTO", "P", "SURG", "SU"}, {"1004", "DIMACULANGAN", "TERESA", "A", "OBGY", "OB"},
    {"1005", "ESGUERRA", "FELIPE", "R", "ANES", "AN"}, {"1006", "FLORENTINO", "GRACE", "D", "PEDI", "PD"},
    {"1007", "GUEVARRA", "HECTOR", "L", "MED", "MD"},  {"1008", "HERNANDEZ", "ISABEL", "C", "SURG", "SU"},
    {"1009", "IGNACIO", "JOSEFINA", "V", "ANES", "AN"}, {"1010", "JIMENEZ", "KARLO", "B", "MED", "MD"},
    {"1011", "LACSON", "MARIBEL", "T", "OBGY", "OB"},   {"1012", "MANALO", "NESTOR", "G", "RADI", "SN"},
    {"1013", "NAVARRO", "OFELIA", "F", "MED", "PU"},    {"1014", "OCAMPO", "PATRICIO", "E", "EMER", "EE"},
    {"1015", "PANGILINAN", "QUEENIE", "H", "PEDI", "PD"}, {"1016", "QUIMPO", "ROBERTO", "N", "MED", "MD"},
    {"1017", "RAMIREZ", "SOLEDAD", "J", "SURG", "SU"},  {"1018", "SALAZAR", "TOMAS", "K", "MED", "RF"},
    {"1019", "TOLENTINO", "URSULA", "O", "EMER", "EF"}, {"1020", "UMALI", "VICENTE", "Q", "MED", "MD"},
};

const char *kLastNames[] = {
    "AGUILAR", "ALCANTARA", "AQUINO", "BALTAZAR", "BERNARDO", "CABRERA", "CRUZ", "DE LEON", "DEL ROSARIO",
    "DOMINGO", "ESTRADA", "FERNANDEZ", "GARCIA", "GONZALES", "GUTIERREZ", "LOPEZ", "MACARAEG", "MAGBANUA",
    "MENDOZA", "MERCADO", "MORALES", "NATIVIDAD", "PASCUAL", "PEREZ", "RAMOS", "REYES", "RIVERA", "ROBLES",
    "SANTIAGO", "SANTOS", "SARMIENTO", "SORIANO", "TAN", "TORRES", "VALDEZ", "VELASCO", "VILLAR", "ZAMORA",
};
const char *kMaleNames[] = {"ANTONIO", "BENJAMIN", "CARLOS", "DANIEL", "EDUARDO", "FERDINAND", "GABRIEL",
                            "JOSE", "JUAN", "LEONARDO", "MANUEL", "NICANOR", "PEDRO", "RAFAEL", "VICTOR"};
const char *kFemaleNames[] = {"ANA", "BEATRIZ", "CORAZON", "DOLORES", "ELENA", "FE", "GLORIA", "JOCELYN",
                              "LETICIA", "LORNA", "MARIA", "NORMA", "PATRICIA", "ROSARIO", "VIRGINIA"};
// Town, province and zip code, in that order; the readers pick the columns by number.
const char *kTowns[][3] = {
    {"SAN ANSELMO", "BATANGAS", "4200"}, {"LIPA CITY", "BATANGAS", "4217"}, {"TANAUAN", "BATANGAS", "4232"},
    {"CALAMBA", "LAGUNA", "4027"},       {"STA. ROSA", "LAGUNA", "4026"},   {"LUCENA", "QUEZON", "4301"},
};
// One name holds a letter outside ASCII, so these are read with fromUtf8; fromLatin1 would split
// that letter into two characters.
const char *kBarangays[] = {"POBLACION", "SAN ROQUE", "STO. NIÑO", "BAGONG SILANG", "MALVAR", "CALICANTO",
                            "KUMINTANG", "ALANGILAN"};

// Takes the array by reference, so the size is part of the type; a plain pointer does not compile
// here.
template <class T, size_t N> constexpr int count(const T (&)[N]) { return int(N); }

// ------------------------------------------------------------------ the demo model

struct Line {
    // The slip, receipt or voucher number that ties together lines posted in one go. VAT memo
    // lines and balance-forward lines have none.
    QString refNum;
    QString revenueId;
    // An exam item, a room or, on fee lines, the doctor's id; feeBalance depends on the last.
    QString itemId;
    QString description;
    Cents quantity100 = 100; // quantity × 100
    // Charges and payments alike are posted as positive amounts, and net applies the sign.
    // Corrections and package adjustments carry a negative amount.
    Cents amount = 0;
    QString drCr;
    QString lgrp;
    // AR followed by the revenue code, or AA followed by it on a correction.
    QString arCode;
    QString accountNum;
    QString roomId;
    QDateTime transDate;
    QString userId;
    QString transCode;
    QString postingGroup;
    QString remarks;
    QString packageCode;
    Cents withholdingTax = 0;
    // Per cent times 100, so 1000 stands for 10 per cent.
    Cents withholdingRate = 0;
    // IDNum of the consultation a line was taken over from. It is empty on the visit's own lines,
    // for which NULL is written.
    QString consolidatedFrom;

    // Uses the server's sign rule instead of a second copy here, so the demo balances follow that
    // rule if it changes.
    Cents net() const { return srv::linesign::netAmount(drCr, lgrp, amount); }
};

// One admission or consultation with its ledger. The generator appends lines and reads the
// balances back from them, so a payment lowers what the next step sees; no total is stored that
// could go stale.
struct Visit {
    QString idNum;
    QString hospNum;
    bool inPatient = false;
    QString account;
    QDateTime admDate;
    QDateTime dcrDate; // invalid = not discharged
    QString room;
    Cents roomRate = 0;
    // Decides whether writeVisits adds a row to Billing__tbZevaMaster; invoicing passes over
    // visits without it.
    bool registered = false;
    bool phic = false;
    bool multiple = false;
    QString packageId;
    QString opdIdnum; // the consultation consolidated into this admission
    // Must hold a doctor once. payInFull and the invoices add up feeBalance for each entry, and a
    // repeated id would count the same fee twice.
    std::vector<QString> doctors;
    std::vector<Line> lines;
    // Stays "0" unless settle marks an old unpaid account with "1" or "2"; writeVisits turns "2"
    // into the bad-debt flag.
    QString status = QStringLiteral("0");
    QString remarks;
    int age = 0;

    Cents balance() const
    {
        Cents b = 0;
        for (const Line &l : lines)
            b += l.net();
        return b;
    }
    // Takes in whatever is not on the fee side, credits such as payments and discounts included.
    // It may be negative after an overpayment.
    Cents hospitalBalance() const
    {
        Cents b = 0;
        for (const Line &l : lines)
            if (l.drCr != QLatin1String("P"))
                b += l.net();
        return b;
    }
    // What is still open for one doctor. His charges, PhilHealth's part, fee payments and withheld
    // tax are all P lines with his id in itemId, so one sum covers them.
    Cents feeBalance(const QString &doctor) const
    {
        Cents b = 0;
        for (const Line &l : lines)
            if (l.drCr == QLatin1String("P") && l.itemId == doctor)
                b += l.net();
        return b;
    }
    // Counts group H alone: payments, discounts and package adjustments leave it unchanged, while
    // a correction, which copies the group of the charge, lowers it.
    Cents hospitalCharges() const
    {
        Cents b = 0;
        for (const Line &l : lines)
            if (l.lgrp == QLatin1String("H"))
                b += l.net();
        return b;
    }
};

struct Patient {
    QString hospNum;
    QString last, first, middle, sex;
    QDate birth;
    int age = 0;
    QString town, province, zip, barangay, street;
    QString employeeNo;
};

struct Receipt {
    QString refNum;
    QDateTime date;
    Cents amount = 0;
    QString account;
    QString companyId;
    QString collector;
    QString checkNum;
    QString payor;
    QString hospNum;
    QString idNum;
    // OR for a payment by a patient or tenant, DP for a deposit, CP for a company's payment.
    QString type;
    // Empty while the receipt stands, C once it is cancelled.
    QString status;
    QString userId;
};

// Says how much of a receipt went to which visit and purpose. One receipt may have several:
// payInFull makes one for the hospital bill and one for each doctor's fee, payInvoice does so for
// several visits.
struct Allocation {
    QString orNumber, account, companyId, idNum, kind, itemId, transCode, userId;
    Cents amount = 0;
    QDateTime date;
};

struct InvoiceDetail {
    QString idNum, account, company;
    Cents hospBill = 0, profFee = 0;
};

struct Invoice {
    QString number;
    QDateTime date;
    QString account;
    QString patientType;
    Cents total = 0;
    QString status;
    QString receiver;
    QString receivedDate;
    std::vector<InvoiceDetail> details;
};

// Builds and writes the whole data set. The vectors at the end of the class are its working
// memory: earlier steps fill them, later steps read and extend them, and most tables are written
// from them once the model is complete. Use one object for one fill, because the counters and
// vectors carry on from where a run left them.
class Generator {
public:
    Generator(sqlite3 *db, const DemoOptions &o)
        : m_db(db), m_opt(o), m_rng(o.seed)
    {
        // With no date given the data hangs on a fixed day and not on the system clock, so
        // repeated runs share their dates.
        m_today = o.today.isValid() ? o.today : QDate(2024, 6, 30);
        // The data's present moment; clampNow cuts later times back to it.
        m_now = QDateTime(m_today, QTime(17, 0));
    }

    void run()
    {
        // The order matters. Doctors must be on file before doctorTitle reads them. Invoicing and
        // its payments append ledger lines, so visits are written after it. collections updates
        // rows that writeVisits inserted, rentals writes receipts of its own, counters stores the
        // last numbers drawn, and the cache is summed from the ledger rows in the database.
        codeFiles();
        users();
        patientsAndVisits();
        invoicing();
        extraReceipts();
        writeVisits();
        writeReceipts();
        collections();
        rentals();
        counters();
        cacheReceivables();
    }

private:
    // ---------------------------------------------------------- helpers
    QString nextSlip() { return QStringLiteral("C%1AR").arg(++m_chargeSlip); }
    // Increments first, so the member holds the last number given out and the first receipt is
    // 0100001. The other number counters work the same way, which lets counters save them as last
    // numbers used.
    QString nextOR() { return pad(++m_orNumber, 7); }
    QString userFor(int kind) const
    {
        // Takes three clerks in turn: 0, 1, 2 and then 0 again. The ids must be among those
        // demoUsers returns, and kind must not be negative.
        static const char *posting[] = {"1002", "1003", "1004"};
        return QString::fromLatin1(posting[kind % 3]);
    }
    QDateTime at(const QDate &d, int hour, int minute = 0) const { return QDateTime(d, QTime(hour, minute)); }
    // Times made by adding hours or days can pass the reference moment; cutting them back keeps
    // lines and receipts out of the future.
    QDateTime clampNow(const QDateTime &d) const { return d > m_now ? m_now : d; }
    // A doctor as his fee lines and assessments name him: the server's own
    // "DR. LAST, FIRST" (store::doctorTitleSql), read from his row on file.
    QString doctorTitle(const Doctor &d)
    {
        const QString id = QString::fromLatin1(d.id);
        auto it = m_doctorTitles.constFind(id);
        // Asked of the database once for each doctor and then kept. A doctor missing from the
        // table would get an empty title, which would be kept as well.
        if (it == m_doctorTitles.cend()) {
            Stmt title(m_db, QStringLiteral("SELECT %1 FROM Build_File__tbCoDoctor d WHERE d.DoctorID = ?")
                                 .arg(srv::store::doctorTitleSql(u"d")));
            it = m_doctorTitles.insert(id, title.run({id}).toString());
        }
        return *it;
    }

    // Ledger lines start here or as a copy of one made here. The revenue code fixes description,
    // side, group and AR code, and the visit gives account and room, so set those in the visit
    // first. Callers then overwrite what differs, such as the description with the exam's name.
    Line make(const QString &rev, Cents amount, const QDateTime &when, const QString &ref,
              const Visit &v, const QString &item = QString(), Cents qty100 = 100)
    {
        const RevenueCode *r = revenue(rev);
        Q_ASSERT(r);
        Line l;
        l.refNum = ref;
        l.revenueId = rev;
        l.itemId = item;
        l.description = QString::fromUtf8(r->name);
        l.quantity100 = qty100;
        l.amount = amount;
        l.drCr = QString::fromLatin1(r->drCr);
        l.lgrp = QString::fromLatin1(r->lgrp);
        l.arCode = QStringLiteral("AR") + rev;
        l.accountNum = v.account;
        l.roomId = v.inPatient ? v.room : QStringLiteral("OPD");
        l.transDate = when;
        // The running count rotates the clerks. Payment lines advance it too, although their
        // userId is replaced afterwards.
        l.userId = userFor(int(m_lineCount++));
        return l;
    }

    // ---------------------------------------------------------- code files
    void codeFiles()
    {
        Inserter info(m_db, QStringLiteral("Patient_Data__tbHospitalInfo"),
                      {"Company", "Address1", "Address2", "TinNo", "ContactNo", "FinanceOfficer",
                       "MTSServerName", "ReceivablePassword", "QMSHCLimit", "ClientName",
                       "isChargeUnusedPackageItems", "isHMOItemized", "isHMOTabular", "isLoyaltyCard",
                       "isSOAColumnar", "ActivatePHICPNF", "isAllowManual"});
        // The settings password gets its hash from setPassword / assignRandomPasswords.
        info({QStringLiteral("SAN ANSELMO GENERAL HOSPITAL"),
              QStringLiteral("12 RIZAL AVENUE, POBLACION, SAN ANSELMO, BATANGAS"), QStringLiteral("4200"),
              QStringLiteral("004-215-887-000"), QStringLiteral("(043) 723-1180"),
              QStringLiteral("MA. CRISTINA L. DOMINGO, CPA"), QStringLiteral("LOCAL"), QStringLiteral("!"),
              money(5000000), QString(), 0, 1, 1, 1, 1, 0, 0});

        Inserter cls(m_db, QStringLiteral("Build_File__tbCoBusinessClass"), {"Code", "Classification"});
        cls({"CORP", "CORPORATE ACCOUNTS"});
        cls({"GOVT", "GOVERNMENT ACCOUNTS"});
        cls({"HMO", "HEALTH MAINTENANCE ORGANIZATIONS"});
        cls({"PHIC", "PHILHEALTH"});
        cls({"EMPL", "EMPLOYEES"});
        cls({"PERS", "PERSONAL ACCOUNTS"});

        Inserter comp(m_db, QStringLiteral("Build_File__tbCoCompany"),
                      {"AccountNum", "Company", "Class", "AccountType", "Description", "Housestreet", "Barangay",
                       "ZipCode", "Province", "Address", "TIN", "VAT", "Phone", "Fax", "CardCode", "EmployeeID",
                       "CompanyID", "ContactPerson", "Position", "Officer", "CreditLimit", "CompanyDiscount",
                       "Status"});
        // The running index feeds addresses, tax and telephone numbers, so the companies differ
        // without further tables. PERSONAL is no company and gets blanks and a credit limit of
        // zero.
        int i = 0;
        for (const Company &c : kCompanies) {
            const QString code = QString::fromLatin1(c.code);
            const bool personal = code == QLatin1String("PERSONAL");
            const bool inactive = code == QLatin1String("C009");
            const auto &town = kTowns[i % count(kTowns)];
            comp({code, QString::fromUtf8(c.name), QString::fromLatin1(c.cls), QString::fromLatin1(c.type),
                  QString::fromUtf8(c.name), personal ? QString() : QStringLiteral("%1 MAIN ST.").arg(10 + i * 7),
                  personal ? QString() : QString::fromUtf8(kBarangays[i % count(kBarangays)]),
                  personal ? QString() : QString::fromLatin1(town[2]),
                  personal ? QString() : QString::fromLatin1(town[1]),
                  personal ? QString() : QStringLiteral("%1, %2").arg(QString::fromLatin1(town[0]), QString::fromLatin1(town[1])),
                  personal ? QString() : QStringLiteral("00%1-%2-000").arg(i + 1).arg(100 + i * 13),
                  personal ? QString() : QStringLiteral("VAT"), personal ? QString() : QStringLiteral("(043) 72%1-00%2").arg(i % 10).arg(i + 10),
                  QString(), QString(), c.type[0] == 'E' ? QStringLiteral("E%1").arg(i) : QString(),
                  personal ? QString() : QStringLiteral("CID%1").arg(i, 3, 10, QLatin1Char('0')),
                  personal ? QString() : QStringLiteral("MR. CONTACT %1").arg(i),
                  personal ? QString() : QStringLiteral("HR MANAGER"),
                  personal ? QString() : QStringLiteral("MS. OFFICER %1").arg(i),
                  money(personal ? 0 : 50000000), money(c.type[0] == 'H' ? 1000 : 0),
                  inactive ? QStringLiteral("I") : QStringLiteral("A")});
            ++i;
        }

        Inserter emp(m_db, QStringLiteral("Billing__tbZevaEmployeeAccount"), {"AccountNum", "DepartmentCode"});
        Inserter dept(m_db, QStringLiteral("Billing__tbZevaDepartment"), {"code", "Description"});
        const char *depts[][2] = {{"NUR", "NURSING SERVICE"}, {"LAB", "LABORATORY"}, {"ACC", "ACCOUNTING"},
                                  {"PHA", "PHARMACY"}, {"ADM", "ADMINISTRATION"}, {"RAD", "RADIOLOGY"}};
        for (const auto &d : depts)
            dept({QString::fromLatin1(d[0]), QString::fromLatin1(d[1])});
        emp({"E001", "NUR"});
        emp({"E002", "LAB"});
        emp({"E003", "ACC"});
        emp({"E004", "PHA"});

        Inserter addr(m_db, QStringLiteral("Build_File__tbcoAddress"), {"ZipCode", "Town", "Province"});
        for (const auto &t : kTowns)
            addr({QString::fromLatin1(t[2]), QString::fromLatin1(t[0]), QString::fromLatin1(t[1])});

        Inserter cat(m_db, QStringLiteral("Build_File__tbCoDocCategory"), {"CategoryID", "Category"});
        const char *cats[][2] = {{"MED", "INTERNAL MEDICINE"}, {"SURG", "SURGERY"}, {"OBGY", "OBSTETRICS-GYNECOLOGY"},
                                 {"PEDI", "PEDIATRICS"}, {"ANES", "ANESTHESIOLOGY"}, {"RADI", "RADIOLOGY"},
                                 {"EMER", "EMERGENCY MEDICINE"}};
        for (const auto &c : cats)
            cat({QString::fromLatin1(c[0]), QString::fromLatin1(c[1])});

        Inserter doc(m_db, QStringLiteral("Build_File__tbCoDoctor"),
                     {"DoctorID", "LastName", "FirstName", "MiddleName", "CategoryID", "Specialty", "LicenseNo", "TIN",
                      "WithHoldTax", "VatRegistered", "BankAccount", "Address", "TelNo", "Status", "GrossRental",
                      "LightBill", "TelBill", "WaterBill", "Cable", "RoomId", "RentalWTax", "ElectricRate",
                      "RentalVAT", "MonthlyDues", "CCTV", "GoodWill"});
        Inserter bill(m_db, QStringLiteral("Build_File__tbCoDoctorBill"), {"DoctorBillID", "DoctorID", "Description", "Amount"});
        i = 0;
        for (const Doctor &d : kDoctors) {
            // Makes the rental columns non-zero for the doctors whom rentals bills. The figures
            // have to fit that method: an ElectricRate of 1250 is the 12.50 it multiplies by, and
            // a RentalWTax of 500 is 5 per cent, the 75000 it withholds from 1500000.
            const bool renter = i < 4;
            doc({QString::fromLatin1(d.id), QString::fromLatin1(d.last), QString::fromLatin1(d.first),
                 QString::fromLatin1(d.middle), QString::fromLatin1(d.category), QString::fromLatin1(d.category),
                 QStringLiteral("0%1").arg(95000 + i * 37), QStringLiteral("123-456-%1-000").arg(100 + i),
                 money(i % 3 == 0 ? 15 : 10), i % 2, QStringLiteral("0012-%1-55").arg(4400 + i),
                 QStringLiteral("MEDICAL ARTS BLDG. RM %1").arg(100 + i), QStringLiteral("0917-555-%1").arg(1000 + i),
                 QStringLiteral("A"), money(renter ? 1500000 : 0), money(renter ? 150000 : 0),
                 money(renter ? 50000 : 0), money(renter ? 30000 : 0), money(renter ? 20000 : 0),
                 renter ? QStringLiteral("MAB-%1").arg(101 + i) : QString(), money(renter ? 500 : 0),
                 money(renter ? 1250 : 0), money(renter ? 1200 : 0), money(renter ? 100000 : 0),
                 money(renter ? 25000 : 0), money(renter ? 50000 : 0)});
            // Two rows for each doctor with running ids: the first doctor gets 1 and 2, the second
            // 3 and 4.
            bill({i * 2 + 1, QString::fromLatin1(d.id), QStringLiteral("CONSULTATION"), money(50000)});
            bill({i * 2 + 2, QString::fromLatin1(d.id), QStringLiteral("DAILY VISIT"), money(100000)});
            ++i;
        }

        Inserter rev(m_db, QStringLiteral("Build_File__tbCoRevenueCode"),
                     {"RevenueID", "ItemName", "Revenue", "WithItems", "SearchInventory", "LocationID", "DrCr",
                      "LGRP", "ARCode", "ARAdjustCode", "MedicareType", "ReportOrder", "TableType", "isActive"});
        i = 0;
        for (const RevenueCode &r : kRevenueCodes) {
            const QString id = QString::fromLatin1(r.id);
            // Found by scanning kExams, so an exam under a new code turns the column to Y by
            // itself.
            bool withItems = false;
            for (const Exam &e : kExams)
                withItems = withItems || id == QLatin1String(e.rev);
            rev({id, QString::fromUtf8(r.name), QString::fromUtf8(r.name), withItems ? "Y" : "N",
                 id == QLatin1String("PH") || id == QLatin1String("CS") ? 1 : 0, id, QString::fromLatin1(r.drCr),
                 QString::fromLatin1(r.lgrp), QStringLiteral("AR") + id, QStringLiteral("AA") + id,
                 QString::fromLatin1(r.medicareType), ++i, 11, 1});
        }

        Inserter exam(m_db, QStringLiteral("Build_File__tbCoExam"),
                      {"RevenueID", "ItemID", "Description", "SectionID", "RateA", "RateB", "RateC", "RateD",
                       "RateE", "RateF", "RateG", "RateH", "ProfFeeA", "fixed"});
        // The fixed column is N throughout, so no item is marked as locked. The section id is the
        // revenue code followed by 1, the key the section rows below use.
        for (const Exam &e : kExams)
            exam({QString::fromLatin1(e.rev), QString::fromLatin1(e.item), QString::fromUtf8(e.name),
                  QString::fromLatin1(e.rev) + QStringLiteral("1"), money(e.rate), money(e.rate * 11 / 10),
                  money(e.rate * 12 / 10), money(e.rate * 9 / 10), money(e.rate), money(e.rate), money(e.rate),
                  money(e.rate), money(e.rate / 5), "N"});
        Inserter sec(m_db, QStringLiteral("Build_File__tbCoSection"), {"SectionID", "RevenueID", "SectionName"});
        // Lists the codes that occur in kExams. An exam under a further code would point to a
        // section that has no row.
        for (const char *r : {"LB", "XR", "US", "CT", "HS", "PH", "CS", "OR", "DR", "ER", "PT", "RT"})
            sec({QString::fromLatin1(r) + QStringLiteral("1"), QString::fromLatin1(r),
                 QString::fromUtf8(revenue(QString::fromLatin1(r))->name) + QStringLiteral(" - MAIN")});

        // Fees and supplies the exam sections charge besides their exams.
        Inserter other(m_db, QStringLiteral("Build_File__tbCoOtherRevenue"),
                       {"RevenueID", "ItemID", "OtherRevenue", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF",
                        "RateG", "RateH"});
        // Item numbers start at 901 to stay apart from the exam items of the same code.
        const Exam otherItems[] = {{"LB", "LB901", "MEDICAL CERTIFICATE - LABORATORY", 10000},
                                   {"LB", "LB902", "EXTRA COPY OF RESULT", 5000},
                                   {"XR", "XR901", "EXTRA FILM", 25000},
                                   {"US", "US901", "CD COPY OF IMAGES", 20000}};
        for (const Exam &e : otherItems)
            other({QString::fromLatin1(e.rev), QString::fromLatin1(e.item), QString::fromUtf8(e.name), money(e.rate),
                   money(e.rate * 11 / 10), money(e.rate * 12 / 10), money(e.rate * 9 / 10), money(e.rate),
                   money(e.rate), money(e.rate), money(e.rate)});

        Inserter room(m_db, QStringLiteral("Build_File__tbCoRoom"), {"RoomID", "RoomRate", "StationID", "RoomType"});
        for (const Room &r : kRooms)
            room({QString::fromLatin1(r.id), money(r.rate), QString::fromLatin1(r.station), QString::fromLatin1(r.type)});

        Inserter pkg(m_db, QStringLiteral("Build_File__tbCoAdmPackage"), {"PackageID", "Package", "Gender", "RateF"});
        Inserter pki(m_db, QStringLiteral("Build_File__tbcoadmpackage_items"),
                     {"packageid", "RevenueID", "ItemID", "Description", "Amount", "Quantity", "GroupCode", "TotalGross"});
        // PK01 and PK02 are the packages settle assigns. A package price stands in three places,
        // as RateF here, as TotalGross on its items and as Amount in the prepaid table, and has to
        // be changed in all of them together.
        pkg({"PK01", "NORMAL DELIVERY PACKAGE", "F", money(2500000)});
        pkg({"PK02", "APPENDECTOMY PACKAGE", "", money(6500000)});
        pkg({"PK03", "EXECUTIVE CHECK-UP", "", money(800000)});
        pki({"PK01", "DR", "DR001", "DELIVERY ROOM FEE", money(450000), 1, "A", money(2500000)});
        pki({"PK01", "LB", "LB001", "COMPLETE BLOOD COUNT", money(35000), 1, "A", money(2500000)});
        pki({"PK02", "OR", "OR002", "MAJOR OPERATING ROOM", money(1200000), 1, "A", money(6500000)});
        pki({"PK03", "LB", "LB004", "LIPID PROFILE", money(95000), 1, "A", money(800000)});
        pki({"PK03", "XR", "XR001", "CHEST PA", money(45000), 1, "A", money(800000)});
        Inserter ppkg(m_db, QStringLiteral("PrePaid__tbPackage"), {"PackageId", "Package", "Amount"});
        ppkg({"PK01", "NORMAL DELIVERY PACKAGE", money(2500000)});
        ppkg({"PK02", "APPENDECTOMY PACKAGE", money(6500000)});
        ppkg({"PK03", "EXECUTIVE CHECK-UP", money(800000)});

        Inserter heads(m_db, QStringLiteral("Build_File__tbCoSectionHead"), {"code", "Name", "Title", "Status"});
        heads({"SH01", "DR. LOURDES P. MACASAET", "CHIEF PATHOLOGIST", "Y"});
        heads({"SH02", "DR. ARNEL T. BUENAVENTURA", "CHIEF RADIOLOGIST", "Y"});
        heads({"SH03", "MR. ROGELIO S. DAVID", "CHIEF PHARMACIST", "N"});

        Inserter rad(m_db, QStringLiteral("radiology__tbRadiologist"), {"code", "Description", "DoctorID"});
        rad({"R01", "DR. NESTOR G. MANALO", "1012"});
        rad({"R02", "DR. ARNEL T. BUENAVENTURA", ""});

        Inserter coll(m_db, QStringLiteral("Billing__tbCashCollector"),
                      {"CollectorID", "CollectorName", "ShortName", "Status", "Area"});
        const char *collectors[][3] = {{"CL01", "RENATO B. SALONGA", "RENATO"}, {"CL02", "MARILOU C. PAREDES", "MARILOU"},
                                       {"CL03", "JERRY V. ADVINCULA", "JERRY"}, {"CL04", "AIDA M. CORPUZ", "AIDA"},
                                       {"CL05", "FREDDIE P. LIM", "FREDDIE"}};
        i = 0;
        // Values in a braced list are evaluated left to right, so the area uses i after its
        // increment. The fifth collector is the one with status N; receipt and payInvoice draw
        // from the first four.
        for (const auto &c : collectors)
            coll({QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), QString::fromLatin1(c[2]),
                  i++ == 4 ? "N" : "Y", QString::fromLatin1(kTowns[i % count(kTowns)][0])});
        // An update needs a row to work on: if the table is empty, nothing is written and no error
        // is raised.
        exec(m_db, QStringLiteral("UPDATE Billing__tbZevaInfo SET CollectionHead = 'ATTY. ROMEO D. FAJARDO', "
                                  "Title = 'CREDIT AND COLLECTION MANAGER', HeadName = 'ROMEO D. FAJARDO', "
                                  "Firstcollector = 'RENATO B. SALONGA', SecondCollector = 'MARILOU C. PAREDES', "
                                  "ThirdCollector = 'JERRY V. ADVINCULA', FourthCollector = 'AIDA M. CORPUZ', "
                                  "FifthCollector = 'FREDDIE P. LIM'"));
        Inserter off(m_db, QStringLiteral("Billing__tbBillHospitalOfficials"),
                     {"Owner", "OIC", "Accountant", "ARHead", "Attorney"});
        off({"SAN ANSELMO HEALTH CORP.", "DR. EMILIO R. ZABALA", "MA. CRISTINA L. DOMINGO, CPA",
             "ATTY. ROMEO D. FAJARDO", "ATTY. CELSO M. RIVERA"});

        Inserter dtype(m_db, QStringLiteral("Billing__tbBillDiscountType"),
                       {"DiscountCode", "Description", "FormType", "RevenueID"});
        // CF is the one senior-citizen type: the window asks for the ID and
        // the server for a senior's visit. SC is a plain rate discount.
        dtype({"CF", "SENIOR CITIZEN", "3", "CF"});
        dtype({"SC", "SPECIAL DISCOUNT", "3", "SC"});
        dtype({"EM", "EMPLOYEE", "3", "EM"});
        dtype({"PW", "PERSON WITH DISABILITY", "3", "PW"});
        Inserter drate(m_db, QStringLiteral("Billing__tbBillDiscountRates"),
                       {"DiscountCode", "AccountNum", "RevenueID", "Rate", "LessPHIC"});
        // These eight codes are repeated in seniorDiscount, which takes one fifth, the 20 per cent
        // given here for CF. Change both together, or the stored discount details no longer fit
        // the rate table. EM gets 50 per cent, but 10 on PH.
        for (const char *r : {"RM", "PH", "LB", "XR", "US", "CT", "HS", "CS"}) {
            drate({"CF", "", QString::fromLatin1(r), money(2000), "Y"});
            drate({"SC", "", QString::fromLatin1(r), money(1000), "Y"});
            drate({"PW", "", QString::fromLatin1(r), money(2000), "Y"});
            drate({"EM", "", QString::fromLatin1(r), money(r[0] == 'P' ? 1000 : 5000), "N"});
        }
    }

    // ---------------------------------------------------------- users
    void users()
    {
        Inserter u(m_db, QStringLiteral("password__tbpasswordmain"),
                   {"employeeid", "lastname", "firstname", "middlename", "Position", "departmentid", "Department",
                    "CanEditUserSettings", "PasswordHash", "isActive", "CreatedDate"});
        Inserter r(m_db, QStringLiteral("Billing__tbFinancialUserSettings"),
                   {"UserID", "FormType", "Verify", "Reports", "BuildFile", "Discharge", "Consolidate",
                    "PartitionAccount", "UpdateAccount", "SOA", "UpdateBill", "AdjustBill", "ClearanceSlip",
                    "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest", "ComputeDiscount", "ORCancellation",
                    "Refund", "ComputerizedOR", "ManualOR", "TemporaryOR", "MasterFile", "PatientLedger",
                    "Allocation", "Blocklist", "ManualAR", "CIFile", "RecomputeBill", "Flag29", "Flag30", "Flag31",
                    "OpenLateCharge"});
        // setPassword later updates the hash in this row and throws when the user is not there.
        for (const DemoUser &d : demoUsers()) {
            u({d.employeeId, d.lastName, d.firstName, d.middleName, d.position, d.departmentId,
               d.departmentId == QLatin1String("7") ? "CREDIT AND COLLECTION" : "BILLING",
               d.canEditUserSettings ? 1 : 0, QStringLiteral("!"), 1, ts(at(m_today.addYears(-2), 8))});
            // Rights by position: the administrator has every flag, the viewer only reports.
            QVariantList flags;
            // f counts the flag columns in the order of the list above, from Verify as 1 to
            // OpenLateCharge as 32. A column added in between shifts the numbers tested below.
            for (int f = 1; f <= 32; ++f) {
                bool on = true;
                // 2, 8 and 23 are Reports, SOA and PatientLedger. A billing clerk lacks 10, 17, 28
                // and 32, which are AdjustBill, ORCancellation, RecomputeBill and OpenLateCharge.
                // Positions not named here, the manager and the receivable clerks, keep the full
                // set.
                if (d.position == QLatin1String("REPORTS VIEWER"))
                    on = f == 2 || f == 8 || f == 23;
                else if (d.position == QLatin1String("BILLING CLERK"))
                    on = f != 10 && f != 17 && f != 28 && f != 32;
                else if (d.position == QLatin1String("CASHIER"))
                    on = f == 2 || f == 8 || f == 19 || f == 20 || f == 21 || f == 23 || f == 24;
                // Comes after the tests by position, so that Flag29 to Flag31 end up 0 for
                // everyone.
                if (f >= 29 && f <= 31)
                    on = false;
                flags << (on ? 1 : 0);
            }
            r(QVariantList{d.employeeId, "3"} + flags);
            // Users who may edit user settings get a second row with the same flags under form
            // type 2.
            if (d.canEditUserSettings)
                r(QVariantList{d.employeeId, "2"} + flags);
        }
        Inserter log(m_db, QStringLiteral("Billing__tbBilling_UserLogin"),
                     {"logsequence", "EmployeeID", "Remarks", "LoginDate", "LogOutDate", "Workstation"});
        int seq = 0;
        // Two logins on each of the five days before the reference day. seq is raised by the first
        // value of the row, so the login time uses the old number and the patient number in the
        // remark the new one.
        for (int day = 5; day >= 1; --day) {
            for (const char *who : {"1002", "1003"}) {
                const QDateTime in = at(m_today.addDays(-day), 8, 5 + seq);
                log({++seq, who,
                     QStringLiteral("LogIn (ZEVA):Open Patient Info %1;Exit program;").arg(2300001 + seq),
                     ts(in), ts(in.addSecs(8 * 3600)), ""});
            }
        }
    }

    // ---------------------------------------------------------- patients and visits
    Patient makePatient(int n)
    {
        Patient p;
        // The first patient is 1000001; counters stores 1000000 plus the number of patients as the
        // last one given.
        p.hospNum = pad(1000000 + n, 7);
        p.sex = m_rng.chance(50) ? "M" : "F";
        p.last = QString::fromLatin1(kLastNames[m_rng.between(0, count(kLastNames) - 1)]);
        p.first = QString::fromLatin1(p.sex == QLatin1String("M") ? kMaleNames[m_rng.between(0, count(kMaleNames) - 1)]
                                                                  : kFemaleNames[m_rng.between(0, count(kFemaleNames) - 1)]);
        p.middle = QString::fromLatin1(kLastNames[m_rng.between(0, count(kLastNames) - 1)]);
        // About one in five is 60 or older, the age from which settle considers the senior-citizen
        // discount.
        p.age = m_rng.chance(20) ? m_rng.between(60, 88) : m_rng.between(1, 59);
        // Going back at most 360 days beyond the whole years keeps the age right on the reference
        // day; a full year more would make the person a year older.
        p.birth = m_today.addYears(-p.age).addDays(-m_rng.between(0, 360));
        const auto &t = kTowns[m_rng.between(0, count(kTowns) - 1)];
        p.town = QString::fromLatin1(t[0]);
        p.province = QString::fromLatin1(t[1]);
        p.zip = QString::fromLatin1(t[2]);
        p.barangay = QString::fromUtf8(kBarangays[m_rng.between(0, count(kBarangays) - 1)]);
        p.street = QStringLiteral("%1 %2 ST.").arg(m_rng.between(1, 250)).arg(
            QString::fromLatin1(kLastNames[m_rng.between(0, count(kLastNames) - 1)]));
        return p;
    }

    void patientsAndVisits()
    {
        Inserter master(m_db, QStringLiteral("Patient_Data__tbMaster"),
                        {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "Age", "CivilStatus",
                         "Housestreet", "Street", "Barangay", "Town", "Province", "ZipCode", "TelNo", "SSS",
                         "Occupation", "Nationality", "Religion", "EmployeeNo", "PatientStatus", "SeniorCitizenID",
                         "AccountNum", "UserID", "TransDate"});
        Inserter master2(m_db, QStringLiteral("Patient_Data__tbmaster2"),
                         {"hospnum", "Nationality", "Religion", "BarangayCaptain"});
        Inserter card(m_db, QStringLiteral("Patient_Data__tbCardMaster"), {"HospNum", "CardType", "IssueDate", "ExpiryDate"});

        const std::vector<QString> companies = {"C001", "C002", "C003", "C004", "C005", "C006", "C007", "C008"};
        const std::vector<QString> hmos = {"H001", "H002", "H003", "H004"};
        const std::vector<QString> employees = {"E001", "E002", "E003", "E004"};

        for (int n = 1; n <= m_opt.patients; ++n) {
            Patient p = makePatient(n);
            QString employeeAccount;
            if (n <= 4) { // the four employees' accounts belong to the first four patients
                employeeAccount = employees.at(size_t(n - 1));
                p.employeeNo = QStringLiteral("EMP-%1").arg(200 + n);
            }
            const bool blocklisted = m_rng.chance(2);
            master({p.hospNum, p.last, p.first, p.middle, p.sex, ts(QDateTime(p.birth, QTime(0, 0))), p.age,
                    QString::number(m_rng.between(1, 4)), p.street, p.street, p.barangay, p.town, p.province, p.zip,
                    QStringLiteral("0918-%1").arg(pad(m_rng.between(0, 9999999), 7)),
                    QStringLiteral("33-%1-%2").arg(pad(m_rng.between(0, 9999999), 7)).arg(m_rng.between(0, 9)),
                    p.age < 18 ? "STUDENT" : "EMPLOYED", "FILIPINO", "ROMAN CATHOLIC", p.employeeNo,
                    blocklisted ? "B" : "", p.age >= 60 ? QStringLiteral("SC-%1").arg(pad(n, 6)) : QString(),
                    QString(), "1002", ts(at(m_today.addDays(-500), 9))});
            master2({p.hospNum, "FILIPINO", "ROMAN CATHOLIC", QStringLiteral("KAP. %1").arg(p.barangay)});
            if (m_rng.chance(5))
                card({p.hospNum, "GOLD", ts(at(m_today.addYears(-1), 9)), ts(at(m_today.addYears(1), 9))});
            // Kept in memory because collections needs the name and address for promissory notes
            // and notices.
            m_patients.push_back(p);

            // About 55 in a hundred have one visit. Of the other 45, 70 per cent have two and the
            // rest three, roughly 31.5 and 13.5 in a hundred.
            const int visits = m_rng.between(1, 100) <= 55 ? 1 : (m_rng.chance(70) ? 2 : 3);
            for (int k = 0; k < visits; ++k) {
                Visit v;
                v.hospNum = p.hospNum;
                v.age = p.age;
                v.inPatient = m_rng.chance(45);
                // Two number ranges: the first admission is 2300001, the first out-patient
                // P00000001. Both counters end up in Patient_Data__tbAdmLastNumber.
                v.idNum = v.inPatient ? pad(2300000 + ++m_admissionNumber, 7)
                                      : QStringLiteral("P") + pad(++m_opdNumber, 8);
                // 58 in a hundred pay themselves, 26 belong to a company and 16 to an HMO. An
                // employee's account applies to the first visit; later visits are drawn like
                // anyone's.
                const int payer = m_rng.between(1, 100);
                if (!employeeAccount.isEmpty() && k == 0)
                    v.account = employeeAccount;
                else if (payer <= 58)
                    v.account = QStringLiteral("PERSONAL");
                else if (payer <= 84)
                    v.account = m_rng.pick(companies);
                else
                    v.account = m_rng.pick(hmos);
                // A few in-patients are still in the hospital.
                const bool current = v.inPatient && m_rng.chance(8);
                // A current patient came in at most nine days ago, the others 1 to 420 days ago.
                const QDate admDay = m_today.addDays(-m_rng.between(current ? 0 : 1, current ? 9 : 420));
                v.admDate = at(admDay, m_rng.between(6, 16), m_rng.between(0, 59));
                if (v.inPatient) {
                    const Room &r = kRooms[m_rng.between(0, count(kRooms) - 1)];
                    v.room = QString::fromLatin1(r.id);
                    v.roomRate = r.rate;
                    const int los = m_rng.between(1, 9);
                    const QDate out = admDay.addDays(los);
                    // A stay that would end on the reference day or later gets no discharge date,
                    // so more patients are still in the hospital than those drawn as current.
                    // Someone admitted three days ago for five days is such a case.
                    if (!current && out < m_today)
                        v.dcrDate = at(out, m_rng.between(9, 16), m_rng.between(0, 59));
                    v.phic = m_rng.chance(45);
                } else {
                    v.room = QStringLiteral("OPD");
                    v.dcrDate = v.admDate.addSecs(m_rng.between(1, 5) * 3600);
                    if (v.dcrDate > m_now)
                        v.dcrDate = QDateTime();
                }
                v.registered = m_rng.chance(86);
                // Reads the account, room, rate and dates set above, so it must follow them.
                postCharges(v);
                if (v.inPatient && v.dcrDate.isValid() && m_rng.chance(8)) {
                    // An emergency-room consultation just before the admission;
                    // half of them were consolidated into it.
                    Visit c;
                    c.hospNum = v.hospNum;
                    c.age = v.age;
                    c.idNum = QStringLiteral("P") + pad(++m_opdNumber, 8);
                    c.account = v.account;
                    c.room = QStringLiteral("OPD");
                    // Starts three hours before the admission and ends one hour before it.
                    // Admissions begin at six or later, so the consultation stays on the same day.
                    c.admDate = v.admDate.addSecs(-3 * 3600);
                    c.dcrDate = v.admDate.addSecs(-3600);
                    const QString slip = nextSlip();
                    Line er = make("ER", 80000, c.admDate.addSecs(600), slip, c, "ER001");
                    er.description = QStringLiteral("EMERGENCY ROOM FEE");
                    c.lines.push_back(er);
                    Line lab = make("LB", 35000, c.admDate.addSecs(900), slip, c, "LB001");
                    lab.description = QStringLiteral("COMPLETE BLOOD COUNT");
                    c.lines.push_back(lab);
                    if (m_rng.chance(50)) {
                        // The lines change owner: each is tagged with the consultation's number,
                        // given the admission's room and added there, and the consultation's list
                        // is then emptied. Leaving them in both would charge the patient twice.
                        for (Line &l : c.lines) {
                            l.consolidatedFrom = c.idNum;
                            l.roomId = v.room;
                            v.lines.push_back(l);
                        }
                        c.lines.clear();
                        v.opdIdnum = c.idNum;
                    } else {
                        c.registered = m_rng.chance(50);
                    }
                    m_visits.push_back(std::move(c));
                }
                m_visits.push_back(std::move(v));
            }
        }
        // Patient payments, discounts and the rest need every visit first (receipt numbers by date).
        std::stable_sort(m_visits.begin(), m_visits.end(),
                         [](const Visit &a, const Visit &b) { return a.admDate < b.admDate; });
        // Visits are settled by admission date, so the numbers drawn here follow that order.
        // Afterwards the vector must neither grow nor be sorted, because invoicing keeps pointers
        // into it.
        for (Visit &v : m_visits)
            settle(v);
    }

    void postCharges(Visit &v)
    {
        const QDate first = v.admDate.date();
        // Someone still in the hospital is charged up to the reference day.
        const QDate last = v.dcrDate.isValid() ? v.dcrDate.date() : m_today;
        // The day of discharge is not charged: in on the 3rd and out on the 6th makes three days.
        // The minimum of one covers an admission on the reference day itself, where the difference
        // is 0.
        const int days = std::max(1, int(first.daysTo(last)));
        if (v.inPatient) {
            // One charge slip per day of stay with the day's exams and medicines.
            for (int d = 0; d < days; ++d) {
                const QString slip = nextSlip();
                const QDateTime when = clampNow(at(first.addDays(d), m_rng.between(7, 20), m_rng.between(0, 59)));
                v.lines.push_back(make("RM", v.roomRate, when, slip, v, v.room));
                const int items = m_rng.between(1, 4);
                for (int i = 0; i < items; ++i) {
                    const Exam &e = kExams[m_rng.between(0, count(kExams) - 1)];
                    // Medicines and supplies come in quantities of up to 10. The amount is rate
                    // times quantity, while quantity100 holds the count times 100: 4 tablets at
                    // 500 give 2000 and 400.
                    const int qty = QLatin1String(e.rev) == QLatin1String("PH") || QLatin1String(e.rev) == QLatin1String("CS")
                                        ? m_rng.between(1, 10) : 1;
                    Line l = make(QString::fromLatin1(e.rev), e.rate * qty, when, slip, v, QString::fromLatin1(e.item), qty * 100);
                    l.description = QString::fromUtf8(e.name);
                    v.lines.push_back(l);
                }
            }
            const int docs = m_rng.between(1, 3);
            for (int i = 0; i < docs; ++i) {
                const Doctor &d = kDoctors[m_rng.between(0, count(kDoctors) - 1)];
                const QString id = QString::fromLatin1(d.id);
                // A doctor drawn again is skipped, so a visit can have fewer doctors than docs
                // says; this keeps v.doctors free of repeats.
                if (std::find(v.doctors.begin(), v.doctors.end(), id) != v.doctors.end())
                    continue;
                // In-patient fees run from 5,000.00 to 40,000.00 in steps of 500.00; the
                // out-patient branch below uses 500.00 to 2,500.00 in steps of 250.00.
                postDoctor(v, d, Cents(m_rng.between(10, 80)) * 50000,
                           clampNow(at(last, 11, m_rng.between(0, 59))));
            }
        } else {
            const QString slip = nextSlip();
            const QDateTime when = v.admDate.addSecs(1800);
            const int items = m_rng.between(1, 4);
            for (int i = 0; i < items; ++i) {
                const Exam &e = kExams[m_rng.between(0, count(kExams) - 1)];
                Line l = make(QString::fromLatin1(e.rev), e.rate, when, slip, v, QString::fromLatin1(e.item));
                l.description = QString::fromUtf8(e.name);
                v.lines.push_back(l);
            }
            if (m_rng.chance(60)) {
                const Doctor &d = kDoctors[m_rng.between(0, count(kDoctors) - 1)];
                postDoctor(v, d, Cents(m_rng.between(2, 10)) * 25000, when.addSecs(600));
            }
        }
    }

    void postDoctor(Visit &v, const Doctor &d, Cents fee, const QDateTime &when)
    {
        const QString id = QString::fromLatin1(d.id);
        // The doctor's id goes in as the item, which is how feeBalance finds the line. The fee
        // gets a slip number of its own.
        Line l = make(QString::fromLatin1(d.rev), fee, when, nextSlip(), v, id);
        l.description = doctorTitle(d);
        v.lines.push_back(l);
        // The VAT contained in the fee, as charge entry posts it (memo line).
        const Cents vat = srv::vat::contained(fee * (srv::kMoneyScale / 100)).raw() / (srv::kMoneyScale / 100);
        // contained works in the server's money unit, so the fee was scaled up from cents and the
        // result scaled back, which drops fractions of a cent.
        Line t = make("VT", vat, when, QString(), v, id);
        t.description = l.description;
        v.lines.push_back(t);
        // Registers the doctor for the sums per doctor; without this the fee would be missed by
        // payInFull and by the invoices.
        v.doctors.push_back(id);
    }

    // A senior-citizen discount as the discount window saves it: reference
    // "D" + control number, posting group 'DC', one detail row per revenue of
    // the rate table (20 % of the charges less the line's share of the
    // hospital's PhilHealth, which is spread over all hospital lines in
    // proportion, the cents rounding leaves going to the largest remainders).
    void seniorDiscount(Visit &v, const QDateTime &when)
    {
        // A std::map keeps the codes sorted, so ties between remainders below fall the same way in
        // each run.
        std::map<QString, Cents> charges;
        Cents total = 0, phic = 0;
        for (const Line &l : v.lines) {
            if (l.lgrp == QLatin1String("H")) {
                charges[l.revenueId] += l.net();
            } else if (l.lgrp == QLatin1String("M") && l.drCr != QLatin1String("P")) {
                // PhilHealth lines are credits, and subtracting their net makes the sum positive.
                // Its fee-side lines stay out, because the discount concerns the hospital part.
                phic -= l.net();
            }
        }
        // A code with a negative sum counts as zero, here and in room below, and so takes no
        // share.
        for (const auto &[rev, c] : charges)
            total += std::max<Cents>(c, 0);
        // Also guards the divisions by total further down.
        if (total <= 0)
            return;
        // With PhilHealth capped at the charges, no share exceeds its charge and the base of the
        // discount cannot fall below zero.
        phic = std::clamp<Cents>(phic, 0, total);
        std::map<QString, Cents> share;
        std::vector<std::pair<Cents, QString>> rest;
        Cents given = 0;
        for (const auto &[rev, c] : charges) {
            const Cents room = std::max<Cents>(c, 0);
            // Rounded down, with the remainder kept for later. Three codes of 100 each and 100
            // from PhilHealth get 33 apiece, 99 in all. Their remainders are equal, so the first
            // code gets the missing cent: 34, 33, 33.
            share[rev] = phic * room / total;
            given += share[rev];
            rest.push_back({phic * room % total, rev});
        }
        std::stable_sort(rest.begin(), rest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        // Fewer cents are missing than there are entries with a remainder, so one pass hands them
        // all out.
        for (auto it = rest.begin(); given < phic && it != rest.end(); ++it, ++given)
            ++share[it->second];
        static const char *const rated[] = {"RM", "PH", "LB", "XR", "US", "CT", "HS", "CS"};
        const QString ref = QStringLiteral("D%1").arg(++m_discountControl);
        Cents sum = 0;
        for (const char *r : rated) {
            const QString rev = QString::fromLatin1(r);
            const auto c = charges.find(rev);
            if (c == charges.end() || c->second <= 0)
                continue;
            // With RM at 100000 of a total of 200000 and 50000 from PhilHealth, the share is
            // 25000, the base 75000 and the discount 15000.
            const Cents base = c->second - share[rev];
            // Integer division drops the remainder; one of 3 or 4 fifths is rounded up again, so
            // 1003 gives 201 and 1002 gives 200.
            Cents disc = base / 5;
            if (base % 5 * 2 > 5 || (base % 5 * 2 == 5 && disc % 2 != 0))
                ++disc;
            if (disc == 0)
                continue;
            sum += disc;
            m_discounts.push_back({v.idNum, ref, rev, QString::fromUtf8(revenue(rev)->name), c->second, share[rev], disc,
                                   v.account});
        }
        // Without a discounted code no ledger line is posted.
        if (sum == 0)
            return;
        // The ledger gets one CF line for the whole sum; the split by code stays in m_discounts
        // under the same reference.
        Line l = make("CF", sum, when, ref, v);
        l.postingGroup = QStringLiteral("DC");
        v.lines.push_back(l);
    }

    // Discharge credits, discounts, corrections, deposits and patient payments.
    void settle(Visit &v)
    {
        // Runs once for a visit, after its charges are posted. The steps build on each other:
        // PhilHealth is taken from the charges, the discount deducts PhilHealth, and the payments
        // at the end go by the balance the earlier lines leave. Visits without a discharge date
        // leave half-way.
        const QDateTime dcr = v.dcrDate;
        const QDateTime base = dcr.isValid() ? dcr : m_now;
        // Out-patient "balance forward" registrations of old accounts.
        if (!v.inPatient && v.registered && m_rng.chance(4))
            v.lines.push_back(make("BF", Cents(m_rng.between(5, 60)) * 10000, v.admDate, QString(), v));

        if (v.phic && dcr.isValid()) {
            // Dividing by 400 before multiplying by 100 cuts off the centavos: 1234567 gives 3086
            // and then 308600.
            const Cents px = v.hospitalCharges() / 400 * 100; // a quarter, whole pesos
            Line l = make("PX", px, dcr, QStringLiteral("PHIC-%1").arg(v.idNum), v);
            l.accountNum = QStringLiteral("PHIC");
            v.lines.push_back(l);
            if (!v.doctors.empty()) {
                const QString doc = v.doctors.front();
                // Three tenths of what the first doctor is owed, again in whole pesos; further
                // doctors on the visit get no such line.
                Line f = make("PP", v.feeBalance(doc) * 3 / 10 / 100 * 100, dcr, l.refNum, v, doc);
                f.accountNum = QStringLiteral("PHIC");
                v.lines.push_back(f);
            }
        }
        if (v.inPatient && dcr.isValid() && m_rng.chance(4)) {
            // Package deal: the package price replaces the itemised charges.
            v.packageId = m_rng.chance(50) ? "PK01" : "PK02";
            const QString slip = nextSlip();
            Line k = make("PK", 0, dcr, slip, v);
            k.postingGroup = QStringLiteral("PK");
            k.packageCode = v.packageId;
            v.lines.push_back(k);
            // hospitalCharges does not change with the PhilHealth credit posted above, so this is
            // a tenth of the gross charges, entered as a negative amount.
            Line e = make("EP", -(v.hospitalCharges() / 10 / 100 * 100), dcr, slip, v);
            e.postingGroup = QStringLiteral("PK");
            e.packageCode = v.packageId;
            v.lines.push_back(e);
        }
        // Follows the PhilHealth lines because seniorDiscount subtracts them. The chance is tested
        // last, so it uses up a draw only for discharged personal patients of 60 or more.
        if (v.age >= 60 && v.account == QLatin1String("PERSONAL") && dcr.isValid() && m_rng.chance(70))
            seniorDiscount(v, dcr);
        // Hits the 7th, 27th and 47th visit settled, and so on, without using a draw.
        if (++m_settled % 20 == 7) {
            // A charge corrected afterwards (negated copy with the adjustment code).
            for (const Line &l : v.lines) {
                if (l.lgrp == QLatin1String("H") && l.revenueId != QLatin1String("RM")) {
                    // The copy keeps reference, item, side, group and quantity. Charge and
                    // correction differ in sign, AR code, time and remark, so both stay traceable
                    // under one slip.
                    Line c = l;
                    c.amount = -l.amount;
                    c.arCode = QStringLiteral("AA") + l.revenueId;
                    c.transDate = clampNow(l.transDate.addSecs(3 * 3600));
                    c.remarks = QStringLiteral("CORRECTION");
                    v.lines.push_back(c);
                    // The append may move the vector's storage, which leaves l and the loop's
                    // iterators invalid; the loop has to end here.
                    break;
                }
            }
        }
        if (v.inPatient && !dcr.isValid() && m_rng.chance(40)) {
            // Deposit on a current admission; part of it goes to the first doctor.
            Receipt r = receipt(v, Cents(m_rng.between(5, 30)) * 100000, v.admDate.addSecs(7200), "DP");
            v.lines.push_back(paymentLine("DP", r, v, r.amount));
            if (!v.doctors.empty() && m_rng.chance(50)) {
                // At most half the deposit, and no more than the doctor is owed, so neither side
                // is overdrawn.
                const Cents part = std::min(r.amount / 2, v.feeBalance(v.doctors.front()));
                if (part > 0) {
                    // receipt has just added to m_receipts, so its size is a number no earlier
                    // deposit used.
                    const QString rv = QStringLiteral("AP%1").arg(pad(m_receipts.size(), 6));
                    Line a = make("AF", part, clampNow(r.date.addSecs(3600)), rv, v);
                    v.lines.push_back(a);
                    // Reference, time and amount match the AF line: the pair moves part of the
                    // deposit from the hospital side to the doctor's fee.
                    Line f = make("FP", part, a.transDate, rv, v, v.doctors.front());
                    v.lines.push_back(f);
                }
            }
        }
        // What follows needs a final bill, so patients without a discharge date stop here.
        if (!dcr.isValid())
            return;

        const bool personal = v.account == QLatin1String("PERSONAL");
        // The other codes in kCompanies begin with C, H or P, so the letter E singles out the
        // employees.
        const bool employee = v.account.startsWith(QLatin1Char('E'));
        if (employee) {
            // Payroll deductions on the hospital bill, monthly.
            QDate d = dcr.date().addMonths(1);
            // The 15th of the month after discharge. Someone discharged on 20 March has deductions
            // on 15 April, 15 May and 15 June when the reference day is 30 June.
            d = QDate(d.year(), d.month(), 15);
            for (int i = 0; i < 4 && d < m_today; ++i, d = d.addMonths(1)) {
                // Read again in each round, because the line added before has lowered it. The min
                // below keeps the last deduction from overshooting, and the loop stops once
                // nothing is owed.
                const Cents bal = v.hospitalBalance();
                if (bal <= 0)
                    break;
                Line l = make("SD", std::min(bal, Cents(m_rng.between(5, 15)) * 10000), at(d, 10),
                              QStringLiteral("SD%1").arg(d.toString(QStringLiteral("yyMMdd"))), v);
                v.lines.push_back(l);
            }
            return;
        }
        if (!personal)
            return; // companies and HMOs pay through invoices

        // Of a hundred personal patients about 42 pay in full, 28 pay a part and 30 pay nothing.
        const int outcome = m_rng.between(1, 100);
        const QDateTime payDay = clampNow(dcr.addSecs(m_rng.between(1, 60) * 3600));
        if (outcome <= 42) {
            // Paid in full at discharge; a few overpaid and got a refund.
            const bool over = m_rng.chance(5);
            const Cents extra = over ? Cents(m_rng.between(5, 20)) * 10000 : 0;
            // The receipt exceeds the bill by extra, and the RV line of the same amount below
            // takes the surplus out again three days later.
            payInFull(v, payDay, extra);
            if (over) {
                const QString voucher = QStringLiteral("R%1").arg(pad(++m_refundVoucher, 8));
                Line l = make("RV", extra, clampNow(payDay.addDays(3)), voucher, v);
                v.lines.push_back(l);
                m_refunds.push_back({voucher, v.idNum, v.hospNum, extra, v.account, l.transDate});
            }
        } else if (outcome <= 70) {
            const Cents bal = v.hospitalBalance();
            if (bal > 0) {
                // Between 20 and 70 per cent of the balance in whole pesos: 35 per cent of 1234567
                // is 432098, cut to 432000.
                Receipt r = receipt(v, bal * m_rng.between(20, 70) / 100 / 100 * 100, payDay, "OR");
                if (r.amount > 0) {
                    v.lines.push_back(paymentLine("CP", r, v, r.amount));
                    allocate(r, v, "CP", QString(), r.amount);
                }
            }
        } else {
            // Unpaid; old ones are charged interest, some signed a promissory note.
            if (dcr.date() < m_today.addDays(-150) && m_rng.chance(25)) {
                // Two per cent of the full balance, fees included, posted once.
                const Cents interest = v.balance() * 2 / 100;
                if (interest > 0) {
                    Line l = make("IN", interest, at(m_today.addDays(-20), 9),
                                  QStringLiteral("INT%1").arg(m_today.addDays(-20).toString(QStringLiteral("yyyyMMdd"))), v);
                    v.lines.push_back(l);
                }
            }
            // Only the number is noted; collections writes the note from the visit's final state.
            if (v.registered && m_rng.chance(30))
                m_promissory.push_back(v.idNum);
            // Counting the old unpaid accounts alone spreads a fixed pattern over them: the 1st,
            // 6th and 11th get status 1, the 3rd, 10th and 17th status 2. A number that fits both
            // tests, such as 31, gets 1.
            if (v.registered && dcr.date() < m_today.addDays(-60)) {
                // Old unpaid accounts: some went to demand letters, a few are bad debts.
                ++m_oldUnpaid;
                if (m_oldUnpaid % 5 == 1)
                    v.status = QStringLiteral("1");
                else if (m_oldUnpaid % 7 == 3)
                    v.status = QStringLiteral("2");
            }
        }
    }

    Receipt receipt(const Visit &v, Cents amount, const QDateTime &when, const char *type)
    {
        // Stores one copy and returns another, so the amount must be final at the call: later
        // changes to the returned object do not reach m_receipts. payInvoice, whose amount grows
        // line by line, stores its receipt itself at the end.
        Receipt r;
        r.refNum = nextOR();
        r.date = clampNow(when);
        r.amount = amount;
        r.account = v.account;
        r.collector = QStringLiteral("CL0%1").arg(m_rng.between(1, 4));
        r.payor = v.hospNum;
        r.hospNum = v.hospNum;
        r.idNum = v.idNum;
        r.type = QString::fromLatin1(type);
        r.userId = QStringLiteral("1005");
        m_receipts.push_back(r);
        return r;
    }

    Line paymentLine(const char *rev, const Receipt &r, const Visit &v, Cents amount, const QString &doctor = QString())
    {
        // Takes date, number and account from the receipt, so that ledger and receipt agree. The
        // transaction code depends on the side, MM506 for P lines and HM801 for others; payInvoice
        // changes it on the withholding lines.
        Line l = make(QString::fromLatin1(rev), amount, r.date, r.refNum, v, doctor);
        l.accountNum = r.account;
        l.postingGroup = QStringLiteral("AR");
        l.transCode = l.drCr == QLatin1String("P") ? QStringLiteral("MM506") : QStringLiteral("HM801");
        l.userId = QStringLiteral("1003");
        return l;
    }

    void allocate(const Receipt &r, const Visit &v, const char *kind, const QString &doctor, Cents amount)
    {
        // The kind repeats the revenue code of the ledger line, and the receipt's number links the
        // two.
        Allocation a;
        a.orNumber = r.refNum;
        a.account = r.account;
        a.companyId = r.companyId;
        a.idNum = v.idNum;
        a.kind = QString::fromLatin1(kind);
        a.itemId = doctor;
        a.amount = amount;
        a.transCode = QStringLiteral("HA801");
        a.userId = QStringLiteral("1003");
        a.date = r.date;
        m_allocations.push_back(a);
    }

    void payInFull(Visit &v, const QDateTime &when, Cents extra)
    {
        const Cents hb = v.hospitalBalance();
        Cents total = std::max<Cents>(hb, 0) + extra;
        // The fees are gathered first, because the receipt needs its total before a payment line
        // can quote its number.
        std::vector<std::pair<QString, Cents>> fees;
        for (const QString &d : v.doctors) {
            const Cents f = v.feeBalance(d);
            if (f > 0) {
                fees.push_back({d, f});
                total += f;
            }
        }
        // When nothing is owed, no receipt number is used up.
        if (total <= 0)
            return;
        Receipt r = receipt(v, total, when, "OR");
        if (hb + extra > 0) {
            v.lines.push_back(paymentLine("CP", r, v, std::max<Cents>(hb, 0) + extra));
            allocate(r, v, "CP", QString(), std::max<Cents>(hb, 0) + extra);
        }
        for (const auto &[doc, fee] : fees) {
            v.lines.push_back(paymentLine("FP", r, v, fee, doc));
            allocate(r, v, "FP", doc, fee);
        }
    }

    // ---------------------------------------------------------- invoices and company payments
    void invoicing()
    {
        // Partition: a few company in-patients leave part of the hospital bill to the patient.
        for (Visit &v : m_visits) {
            if (v.inPatient && v.registered && v.dcrDate.isValid() && !v.account.startsWith(QLatin1Char('E'))
                && v.account != QLatin1String("PERSONAL") && m_rng.chance(12)) {
                v.multiple = true;
                const Cents hb = v.hospitalBalance();
                Cents fees = 0;
                for (const QString &d : v.doctors)
                    fees += v.feeBalance(d);
                // A fifth of the bill in whole pesos: 1234567 gives 246900 for the patient and
                // leaves 987667 for the company.
                const Cents excess = hb / 5 / 100 * 100;
                // Has to be filled before the invoices are made, because payerHospitalBalance
                // deducts the excess recorded here.
                m_partitions.push_back({v.idNum, v.account, hb - excess, fees, excess});
            }
        }

        // A map is walked by account and then by month, so invoice numbers rise in that order. It
        // holds addresses of elements of m_visits, which must keep its size while they are in use.
        std::map<std::pair<QString, QDate>, std::vector<Visit *>> groups; // by account and month
        for (Visit &v : m_visits) {
            if (!v.registered || !v.dcrDate.isValid() || v.account == QLatin1String("PERSONAL")
                || v.account.startsWith(QLatin1Char('E')))
                continue;
            // Discharges of the latest week stay unbilled.
            if (v.dcrDate.date() > m_today.addDays(-7))
                continue;
            if (m_rng.chance(10))
                continue; // discharged but not billed yet
            // Discharges are filed under the first of their month. A visit lands in one group at
            // most, hence on one valid invoice.
            groups[{v.account, QDate(v.dcrDate.date().year(), v.dcrDate.date().month(), 1)}].push_back(&v);
        }
        for (auto &[key, visits] : groups) {
            const QDate month = key.second;
            // The fifth of the following month, or the day before the reference day if that is
            // still to come. June discharges with the reference day 30 June are billed on 29 June.
            QDate day = month.addMonths(1).addDays(4);
            if (day >= m_today)
                day = m_today.addDays(-1);
            if (m_rng.chance(6)) {
                // Issued, then cancelled and issued again three days later.
                Invoice c = makeInvoice(key.first, at(day, 10), visits);
                // The cancelled invoice shows the same amounts as its replacement, since no
                // payment comes between, and it uses up a number of its own.
                c.status = QStringLiteral("C");
                m_invoices.push_back(c);
                day = std::min(day.addDays(3), m_today.addDays(-1));
            }
            // Issued at two in the afternoon, which keeps it later than a cancelled one made at
            // ten even if both fall on the same day.
            Invoice inv = makeInvoice(key.first, at(day, 14), visits);
            if (m_rng.chance(70)) {
                inv.receiver = QStringLiteral("%1 (ACCOUNTS PAYABLE)").arg(m_rng.chance(50) ? "J. MARQUEZ" : "R. TANGCO");
                inv.receivedDate = mdy(std::min(day.addDays(m_rng.between(2, 10)), m_today));
            }
            m_invoices.push_back(inv);
            // Invoices older than 40 days are paid in 70 of a hundred cases, 15 of these in part.
            // The payment follows 25 to 40 days after the invoice, so it lies in the past.
            const int pay = m_rng.between(1, 100);
            if (day < m_today.addDays(-40) && pay <= 70) {
                const bool partial = pay > 55;
                // Has to come after makeInvoice, because the payment lines lower the balances the
                // invoice is made from.
                payInvoice(inv, visits, at(std::min(day.addDays(m_rng.between(25, 40)), m_today), 11), partial);
            }
        }
    }

    Invoice makeInvoice(const QString &account, const QDateTime &when, const std::vector<Visit *> &visits)
    {
        Invoice inv;
        inv.number = pad(++m_invoiceNumber, 8);
        inv.date = when;
        inv.account = account;
        bool in = false, out = false;
        for (const Visit *v : visits) {
            InvoiceDetail d;
            d.idNum = v->idNum;
            d.account = account;
            d.company = companyName(account);
            // The amounts are taken at this moment; payments posted later do not change the
            // invoice.
            d.hospBill = payerHospitalBalance(*v);
            for (const QString &doc : v->doctors)
                d.profFee += v->feeBalance(doc);
            inv.total += d.hospBill + d.profFee;
            inv.details.push_back(d);
            (v->inPatient ? in : out) = true;
        }
        inv.patientType = in && out ? QStringLiteral("A") : (in ? QStringLiteral("I") : QStringLiteral("O"));
        return inv;
    }

    Cents payerHospitalBalance(const Visit &v) const
    {
        // What the account itself owes. A hospital balance of 1234567 less an excess of 246900
        // gives 987667. After the company has paid that, the balance is 246900 and the result 0,
        // so the patient's part is not claimed from the company.
        Cents hb = v.hospitalBalance();
        for (const Partition &p : m_partitions)
            if (p.idNum == v.idNum)
                hb -= p.excess;
        return hb;
    }

    void payInvoice(const Invoice &inv, const std::vector<Visit *> &visits, const QDateTime &when, bool partial)
    {
        // Company pays 98% of the hospital bill (2% withheld) and 90% of fees (10% withheld).
        Receipt r;
        r.refNum = nextOR();
        r.date = clampNow(when);
        r.account = inv.account;
        // Matches the id codeFiles writes for the company, since both come from the position in
        // kCompanies.
        r.companyId = QStringLiteral("CID%1").arg(companyIndex(inv.account), 3, 10, QLatin1Char('0'));
        r.collector = QStringLiteral("CL0%1").arg(m_rng.between(1, 4));
        r.checkNum = QStringLiteral("CHK%1").arg(pad(m_rng.between(0, 999999), 6));
        r.payor = companyName(inv.account);
        r.type = QStringLiteral("CP");
        r.userId = QStringLiteral("1005");
        // A partial payment covers the first half of the visits, rounded up: two of three, and the
        // whole of a single one.
        const size_t upto = partial ? (visits.size() + 1) / 2 : visits.size();
        for (size_t i = 0; i < upto; ++i) {
            Visit &v = *visits[i];
            const Cents hb = payerHospitalBalance(v);
            if (hb > 0) {
                // Payment and tax together clear the balance: 100000 splits into 2000 withheld and
                // 98000 paid. Subtracting the tax, rather than taking 98 per cent, keeps a cent
                // from being lost to rounding.
                const Cents wt = hb * 2 / 100;
                Line cp = paymentLine("CP", r, v, hb - wt);
                cp.remarks = QStringLiteral("INV %1").arg(inv.number);
                v.lines.push_back(cp);
                Line w = paymentLine("WT", r, v, wt);
                w.transCode.clear();
                v.lines.push_back(w);
                // The receipt grows by the money received and not by the tax withheld.
                r.amount += hb - wt;
                allocate(r, v, "CP", QString(), hb - wt);
                allocate(r, v, "WT", QString(), wt);
            }
            for (const QString &doc : v.doctors) {
                const Cents fee = v.feeBalance(doc);
                if (fee <= 0)
                    continue;
                // A fee of 500000 gives an FP line of 450000 and a 66 line of 50000, which
                // together close the doctor's balance. The FP line also records the tax and its
                // rate.
                const Cents tax = fee / 10;
                Line fp = paymentLine("FP", r, v, fee - tax, doc);
                fp.withholdingTax = tax;
                fp.withholdingRate = 1000;
                v.lines.push_back(fp);
                Line t = paymentLine("66", r, v, tax, doc);
                t.transCode = QStringLiteral("MM504");
                t.postingGroup = QStringLiteral("WT");
                v.lines.push_back(t);
                r.amount += fee - tax;
                // One allocation covers the whole fee, tax included, whereas the hospital part
                // above has separate ones for payment and tax.
                allocate(r, v, "FP", doc, fee);
            }
        }
        // If no visit had anything open, no receipt is stored, though its number is spent.
        if (r.amount > 0)
            m_receipts.push_back(r);
    }

    void extraReceipts()
    {
        // A company receipt not yet allocated, and a cancelled one.
        Receipt r;
        r.refNum = nextOR();
        r.date = at(m_today.addDays(-3), 10);
        r.amount = 7500000;
        r.account = QStringLiteral("C001");
        r.companyId = QStringLiteral("CID001");
        r.collector = QStringLiteral("CL01");
        r.checkNum = QStringLiteral("CHK778812");
        r.payor = companyName(r.account);
        r.type = QStringLiteral("CP");
        r.userId = QStringLiteral("1005");
        m_receipts.push_back(r);
        // The copy keeps the first receipt's date, collector and check number unless a field is
        // set again below.
        Receipt c = r;
        c.refNum = nextOR();
        c.amount = 1200000;
        c.account = QStringLiteral("H002");
        // CID010 and the CID001 above are written out by hand and have to match what companyIndex
        // gives for these accounts.
        c.companyId = QStringLiteral("CID010");
        c.payor = companyName(c.account);
        c.status = QStringLiteral("C");
        m_receipts.push_back(c);
    }

    QString companyName(const QString &code) const
    {
        for (const Company &c : kCompanies)
            if (code == QLatin1String(c.code))
                return QString::fromUtf8(c.name);
        // An unknown code is returned as it is, so a row still shows something to search for.
        return code;
    }
    int companyIndex(const QString &code) const
    {
        int i = 0;
        for (const Company &c : kCompanies) {
            if (code == QLatin1String(c.code))
                return i;
            ++i;
        }
        // An unknown code gives 0, the same as the first row, PERSONAL.
        return 0;
    }

    // ---------------------------------------------------------- writing
    void writeVisits()
    {
        // The visits are final by now and are only written out. The inserters are prepared before
        // the loop, so one statement serves all visits.
        Inserter pat(m_db, QStringLiteral("Patient_Data__tbPatient"),
                     {"IDNum", "HospNum", "AccountNum", "Company", "AdmDate", "dcrdate", "BillingDate", "RoomID",
                      "RoomRate", "AttendingDoctor", "AdmittingClerk", "billingclerk", "DischargeClerk", "Age",
                      "isMultiple", "isPHIC", "BadDebt", "isAdjust", "OPDIdnum", "ardate", "lastupdatedar"});
        Inserter pat2(m_db, QStringLiteral("Patient_Data__tbPatient2"),
                      {"IDNum", "CreditLine", "Remarks", "PackageID", "SeniorCitizen", "GuarantorName"});
        Inserter opd(m_db, QStringLiteral("Patient_Data__tbOutPatient"),
                     {"IDNum", "hospnum", "accountnum", "Company", "admdate", "dcrdate", "billingdate",
                      "AttendingDoctor", "AdmittingClerk", "BillingClerk", "DischargeClerk", "Age", "isMultiple",
                      "isPHIC", "BadDebt", "isAdjust", "PackageID", "SeniorCitizen", "Remarks", "Findings", "ardate",
                      "lastupdatedar"});
        Inserter zm(m_db, QStringLiteral("Billing__tbZevaMaster"),
                    {"IDNum", "HospNum", "PatientType", "AccountNum", "AdmissionDate", "DcrDate", "BillingDate",
                     "DueDate", "Age", "GuarantorName", "CreditLimit", "Card", "\"Check\"", "LOA", "RegisteredBy",
                     "RegisterDate", "AccountStatus", "Remarks", "lateCharges", "isAdjust"});
        Inserter in(m_db, QStringLiteral("Billing__tbbilldailybill"), lineColumns());
        Inserter out(m_db, QStringLiteral("Billing__tbbillopdailyout"), lineColumns());

        for (const Visit &v : m_visits) {
            const QString company = companyName(v.account);
            const QString doctor = v.doctors.empty() ? QString() : v.doctors.front();
            const QVariant dcr = tsOrNull(v.dcrDate);
            // Status 2 sets this flag and the legal remark, status 1 the remark about the demand
            // letter; other visits keep an empty remark.
            const int badDebt = v.status == QLatin1String("2") ? 1 : 0;
            const QString remarks = v.status == QLatin1String("1") ? QStringLiteral("DEMAND LETTER SENT")
                                  : badDebt ? QStringLiteral("ENDORSED TO LEGAL") : QString();
            if (v.inPatient) {
                // Billing and discharge dates are the same value. The last column, lastupdatedar,
                // goes in as NULL and is filled by cacheReceivables; ardate is given for
                // registered visits alone.
                pat({v.idNum, v.hospNum, v.account, company, ts(v.admDate), dcr, dcr, v.room, money(v.roomRate),
                     doctor, "2001", "2002", v.dcrDate.isValid() ? "2003" : "", v.age, v.multiple ? 1 : 0,
                     v.phic ? 1 : 0, badDebt, 0, v.opdIdnum.isEmpty() ? QVariant() : QVariant(v.opdIdnum),
                     v.registered ? dcr : QVariant(), QVariant()});
                pat2({v.idNum, money(v.account == QLatin1String("PERSONAL") ? 0 : 10000000), remarks,
                      v.packageId.isEmpty() ? QVariant() : QVariant(v.packageId), v.age >= 60 ? 1 : 0, QString()});
            } else {
                opd({v.idNum, v.hospNum, v.account, company, ts(v.admDate), dcr, dcr, doctor, "2001", "2002",
                     v.dcrDate.isValid() ? "2003" : "", v.age, 0, v.phic ? 1 : 0, badDebt, 0, QVariant(),
                     v.age >= 60 ? 1 : 0, remarks, QString(), v.registered ? dcr : QVariant(), QVariant()});
            }
            if (v.registered) {
                // One month after discharge, or after admission for someone still in the hospital.
                const QDate due = (v.dcrDate.isValid() ? v.dcrDate.date() : v.admDate.date()).addMonths(1);
                zm({v.idNum, v.hospNum, v.inPatient ? "I" : "O", v.account, ts(v.admDate), dcr, dcr,
                    ts(QDateTime(due, QTime(0, 0))), QString::number(v.age), QString(),
                    money(v.account == QLatin1String("PERSONAL") ? 0 : 10000000), money(0), money(0), money(0),
                    "1004", ts(v.admDate.addSecs(3600)), v.status, remarks, 0, 0});
            }
            // In-patient and out-patient lines go to two tables with the same columns. The signed
            // net amount is not among the values, yet cacheReceivables reads NetAmount from these
            // tables, so the database itself has to supply it.
            for (const Line &l : v.lines) {
                QVariantList row{v.idNum, v.hospNum, l.refNum, l.revenueId, l.itemId, l.description,
                                 money(l.quantity100), money(l.amount), l.drCr, l.lgrp, l.arCode, l.accountNum,
                                 l.roomId, ts(l.transDate), l.userId, l.transCode, l.postingGroup, l.remarks,
                                 l.packageCode, money(l.withholdingTax), money(l.withholdingRate),
                                 l.consolidatedFrom.isEmpty() ? QVariant() : QVariant(l.consolidatedFrom)};
                (v.inPatient ? in : out)(row);
            }
        }

        // The stored payers' split of partitioned visits.
        Inserter mc(m_db, QStringLiteral("Billing__tbZevaMultipleCompanyMaster"),
                    {"IDNum", "PrimaryAccount", "Account1", "PrimaryAccountAmount", "Account1Amount",
                     "HospBillPrimary", "HospBill1", "ProfFeePrimary", "ProfFee1", "UserID", "TransDate"});
        // The second payer is the patient, stored as PERSONAL, who bears the excess of the
        // hospital bill and no fees; the fees stay with the main account.
        for (const Partition &p : m_partitions)
            mc({p.idNum, p.primary, "PERSONAL", money(p.hospBill + p.profFee), money(p.excess), money(p.hospBill),
                money(p.excess), money(p.profFee), money(0), "1002", ts(m_now.addDays(-1))});

        Inserter im(m_db, QStringLiteral("Billing__tbZevaInvoiceMaster"),
                    {"InvoiceNumber", "InvoiceDate", "Sender", "Officer", "AccountNum", "PatientType", "Total",
                     "UserID", "BeginningBalance", "BalanceDate", "Receiver", "ReceivedDate", "ReceiptText", "Status",
                     "CancelledBy", "CancelDate"});
        Inserter idt(m_db, QStringLiteral("Billing__tbZevaInvoiceDetail"),
                     {"InvoiceNumber", "IDNum", "AccountNum", "Company", "HospBill", "ProfFee", "Amount"});
        // Puts the invoice number on the visit, which works because the rows of
        // Billing__tbZevaMaster were inserted above.
        Stmt stamp(m_db, QStringLiteral("UPDATE Billing__tbZevaMaster SET BSNum = ?, BSCompany = ? WHERE IDNum = ?"));
        for (const Invoice &inv : m_invoices) {
            const bool cancelled = inv.status == QLatin1String("C");
            im({inv.number, ts(inv.date), "LORNA S. DIZON", QStringLiteral("MS. OFFICER %1").arg(companyIndex(inv.account)),
                inv.account, inv.patientType, money(inv.total), "1002", money(0), QVariant(), inv.receiver,
                inv.receivedDate, inv.receivedDate.isEmpty() ? QString() : QStringLiteral("RECEIVED COMPLETE"),
                inv.status, cancelled ? "1001" : "", cancelled ? QVariant(ts(inv.date.addSecs(7200))) : QVariant()});
            for (const InvoiceDetail &d : inv.details) {
                idt({inv.number, d.idNum, d.account, d.company, money(d.hospBill), money(d.profFee),
                     money(d.hospBill + d.profFee)});
                // A cancelled invoice leaves no mark, so the visit shows the number of the one
                // that replaced it.
                if (!cancelled)
                    stamp.run({inv.number, d.company, d.idNum});
            }
        }
        Inserter er(m_db, QStringLiteral("Billing__tbEndorsementReprint"), {"InvoiceNumber", "UserID", "TransDate"});
        // With few patients there may be no invoice, and front on an empty vector is undefined.
        if (!m_invoices.empty())
            er({m_invoices.front().number, "1002", ts(m_now.addDays(-2))});

        Inserter dd(m_db, QStringLiteral("Billing__tbBillDiscountDetails"),
                    {"IDNum", "DiscountCode", "Description", "Discount", "Gross", "DiscountRefNum", "PhilHealth",
                     "RevenueID", "AccountNum", "Qualifier", "UserID", "TransDate"});
        // One row for each discounted revenue code; the rows under one reference add up to the CF
        // line in the ledger.
        for (const Discount &d : m_discounts)
            dd({d.idNum, "CF", d.description, money(d.discount), money(d.gross), d.refNum, money(d.phic), d.revenueId,
                d.account, "", "1002", ts(m_now.addDays(-1))});

        Inserter rv(m_db, QStringLiteral("Billing__tbBillRefundVoucher"),
                    {"VoucherNum", "IDNum", "HospNum", "RefundAmount", "RefundType", "DoctorCode", "AccountNum",
                     "WithholdingTax", "Recipient", "Relationship", "UserID", "TransDate"});
        for (const Refund &r : m_refunds)
            rv({r.voucher, r.idNum, r.hospNum, money(r.amount), "A", "", r.account, money(0), "PATIENT", "SELF",
                "1004", ts(r.date)});
    }

    static QStringList lineColumns()
    {
        // Shared by both ledger tables. writeVisits builds its rows in exactly this order, so a
        // new column needs its value at the same place there.
        return {"IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "DrCr",
                "LGRP", "ARCode", "AccountNum", "RoomID", "TransDate", "UserID", "TransCode", "PostingGroup",
                "Remarks", "PackageCode", "WithholdingTax", "WithholdingRate", "ConsolidatedFrom"};
    }

    void writeReceipts()
    {
        Inserter or_(m_db, QStringLiteral("Billing__tbCashORMaster"),
                     {"RefNum", "Transdate", "Amount", "AccountNum", "CompanyID", "CollectorID", "CheckNum",
                      "PayorName", "HospNum", "IDNum", "PaymentType", "Status", "UserID"});
        // Cancelled receipts are written too, with their status. The rental receipts are absent
        // here, because rentals writes its own.
        for (const Receipt &r : m_receipts)
            or_({r.refNum, ts(r.date), money(r.amount), r.account, r.companyId, r.collector, r.checkNum, r.payor,
                 r.hospNum, r.idNum, r.type, r.status, r.userId});
        // How the cashier was paid (doctors' fee disbursement): checks as
        // they were written, every third patient receipt by card.
        Inserter tender(m_db, QStringLiteral("Billing__tbCashORTender"),
                        {"RefNum", "TenderType", "TenderDate", "ClearingDays", "ChargePercent", "Remarks"});
        int patientReceipts = 0;
        for (const Receipt &r : m_receipts) {
            // A check number decides first. Otherwise the receipts of type OR are counted, and the
            // 3rd, 6th, 9th and so on get a card row with a charge of 2.50 per cent. The others,
            // and the deposits, get no tender row.
            if (!r.checkNum.isEmpty())
                tender({r.refNum, "CH", ts(r.date), 2, money(0), QStringLiteral("CHECK ") + r.checkNum});
            else if (r.type == QLatin1String("OR") && ++patientReceipts % 3 == 0)
                tender({r.refNum, "CD", ts(r.date), 3, money(250), patientReceipts % 2 ? "VISA" : "MASTERCARD"});
        }
        Inserter al(m_db, QStringLiteral("Billing__tbZevaAllocation"),
                    {"ORNumber", "AccountNum", "CompanyID", "IDNum", "Kind", "ItemID", "Amount", "TransCode", "UserID",
                     "TransDate"});
        for (const Allocation &a : m_allocations)
            al({a.orNumber, a.account, a.companyId, a.idNum, a.kind, a.itemId, money(a.amount), a.transCode,
                a.userId, ts(a.date)});
        Inserter ar(m_db, QStringLiteral("Billing__tbZEVAARTransdate"), {"refnum", "Transdate"});
        int n = 0;
        // Takes the first five standing company receipts; the count is tested last, so receipts of
        // another kind do not use up a place.
        for (const Receipt &r : m_receipts)
            if (r.type == QLatin1String("CP") && r.status.isEmpty() && n++ < 5)
                ar({r.refNum, ts(r.date)});
    }

    void collections()
    {
        Inserter cm(m_db, QStringLiteral("Billing__tbZevaCoMaker"),
                    {"code", "LastName", "FirstName", "MiddleName", "Barangay", "ZipCode", "TelNo", "Relationship",
                     "EmployerName", "EmployerAddress", "EmployerTelNo", "Remarks", "UserID"});
        // counters writes this 8 into CoMakerNum as a literal; change both together.
        const int comakers = 8;
        // Names are picked by fixed steps through the lists and not by chance, so these rows leave
        // the random sequence alone. 1 + i % 8 stays within the indexes 1 to 8, the companies C001
        // to C008.
        for (int i = 1; i <= comakers; ++i)
            cm({pad(i, 6), QString::fromLatin1(kLastNames[(i * 7) % count(kLastNames)]),
                QString::fromLatin1(kMaleNames[i % count(kMaleNames)]), "S", QString::fromUtf8(kBarangays[i % count(kBarangays)]),
                "4200", QStringLiteral("0917-222-%1").arg(1000 + i), i % 2 ? "BROTHER" : "EMPLOYER",
                QString::fromUtf8(kCompanies[1 + i % 8].name), "SAN ANSELMO, BATANGAS", "(043) 723-0000", "", "1004"});

        Inserter pn(m_db, QStringLiteral("Billing__tbZevaPromisory"),
                    {"IDNum", "PnNumber", "HospNum", "Amount", "DueDate", "PromisoryDate", "Remarks", "InterestRate",
                     "deduction", "HospBill", "ProfFee", "ARBalance", "loa", "MBF", "CreditCard", "ApprovedBy",
                     "AdmittingStaff", "BillingStaff", "ReceivableStaff", "Collateral", "Terms", "CoMakerName1",
                     "CoMakerAddress1", "CoMakerTel1", "MakerCode", "CoMakerCode", "TCT", "RCM", "CHM", "PostDated",
                     "Others"});
        Inserter nt(m_db, QStringLiteral("Billing__tbZevaNotice"),
                    {"IDNum", "Kind", "Address1", "Address2", "PayeeName", "DueDate", "NoticeDate", "AmountDue",
                     "AsOfDate", "Settlement", "UserID", "TransDate"});
        Inserter rd(m_db, QStringLiteral("Billing__tbZevaReminderDate"), {"IDNum", "FirstReminderDate", "SecondReminderdate"});
        int n = 0;
        for (const QString &id : m_promissory) {
            // The list comes from the unpaid branch of settle, which a visit without discharge
            // does not reach, so dcrDate is valid below.
            const Visit &v = visit(id);
            const Patient &p = patient(v.hospNum);
            const Cents bal = v.balance();
            const QDate signedOn = v.dcrDate.date().addDays(1);
            ++n;
            // The fee part is what the balance leaves after the hospital part. The two codes near
            // the end are neighbours in the range 1 to 8: note 1 gets 000002 and 000003, note 7
            // gets 000008 and 000001.
            pn({v.idNum, pad(n, 8), v.hospNum, money(bal), ts(QDateTime(signedOn.addMonths(3), QTime(0, 0))),
                ts(QDateTime(signedOn, QTime(9, 0))), "MONTHLY INSTALLMENT", money(200), money(0),
                money(v.hospitalBalance()), money(bal - v.hospitalBalance()), money(bal), money(0), money(0), money(0),
                "ROMEO D. FAJARDO", "ADMITTING", "LORNA S. DIZON", "CREDIT", "NONE", "3 MONTHS",
                QStringLiteral("%1 %2").arg(p.first, p.last), p.street, "0917-000-0000", pad(1 + n % comakers, 6),
                pad(1 + (n + 1) % comakers, 6), 0, 0, 0, n % 2, 0});
            const QString payee = QStringLiteral("%1 %2").arg(p.first, p.last);
            nt({v.idNum, "1", p.street + QLatin1Char(' ') + p.barangay, p.town + QStringLiteral(", ") + p.province,
                payee, ts(QDateTime(m_today.addDays(15), QTime(0, 0))), ts(QDateTime(m_today.addDays(-5), QTime(0, 0))),
                money(bal), ts(QDateTime(m_today.addDays(-5), QTime(0, 0))), "PLEASE SETTLE WITHIN 15 DAYS", "1004",
                ts(m_now.addDays(-5))});
            // Every third note has had its second reminder; the others hold NULL in that column.
            rd({v.idNum, ts(m_now.addDays(-5)), n % 3 == 0 ? QVariant(ts(m_now.addDays(-1))) : QVariant()});
        }

        // Statement footers of a few visits.
        Inserter ft(m_db, QStringLiteral("Billing__tbZevaSOAFooter"),
                    {"IDNum", "LineNo", "Footer", "UserID", "UserName", "TransDate"});
        int f = 0;
        for (const Visit &v : m_visits) {
            if (!v.registered || f >= 5)
                continue;
            ++f;
            ft({v.idNum, 1, "PLEASE PAY AT THE CASHIER'S OFFICE.", "1004", "LORNA S. DIZON", ts(m_now.addDays(-3))});
            ft({v.idNum, 2, "THANK YOU FOR CHOOSING OUR HOSPITAL.", "1004", "LORNA S. DIZON", ts(m_now.addDays(-3))});
        }

        // Special procedure specifications of operating-room lines.
        Inserter sp(m_db, QStringLiteral("Billing__tbZevaSpecialProcedure"),
                    {"IDNum", "RefNum", "RevenueID", "Specification", "Amount", "RequestNum", "UserID", "TransDate"});
        int s = 0;
        for (const Visit &v : m_visits) {
            for (const Line &l : v.lines) {
                // The amount test passes over the negated copy of a corrected charge. The break
                // allows one procedure for a visit, and s stops at twelve overall.
                if (l.revenueId == QLatin1String("OR") && l.amount > 0 && s < 12) {
                    sp({v.idNum, l.refNum, "OR", QStringLiteral("LAPAROSCOPIC PROCEDURE"), money(l.amount),
                        QStringLiteral("RQ%1").arg(pad(++s, 5)), l.userId, ts(l.transDate)});
                    break;
                }
            }
        }
        Inserter lc(m_db, QStringLiteral("Billing__tbZevaLateChargesLog"), {"IDNum", "EmployeeID", "Action", "TransDate"});
        // Opens one visit for late charges, the first that fits. The log row and the flag are
        // written together so that they agree.
        for (Visit &v : m_visits) {
            if (v.registered && v.dcrDate.isValid()) {
                lc({v.idNum, "1002", "OPEN", ts(m_now.addDays(-2))});
                exec(m_db, QStringLiteral("UPDATE Billing__tbZevaMaster SET lateCharges = 1 WHERE IDNum = '%1'").arg(v.idNum));
                break;
            }
        }
    }

    void rentals()
    {
        Inserter as(m_db, QStringLiteral("Billing__tbCashassessment"),
                    {"Refnum", "HospNum", "IDNum", "Name", "RevenueID", "PeriodDate", "Amount", "Quantity", "ORNumber",
                     "RecordStatus", "isPartial", "UserID", "TransDate"});
        Inserter log(m_db, QStringLiteral("Billing__tbBillRentalAssessLog"), {"ReportDate", "UserId", "AssessDate"});
        int ref = 0;
        // Bills the three months before that of the reference day, oldest first: for 30 June these
        // are March, April and May.
        for (int m = 3; m >= 1; --m) {
            const QDate first = QDate(m_today.year(), m_today.month(), 1).addMonths(-m);
            // The first of the next month less one day is the last day, whatever the length of the
            // month.
            const QDate end = first.addMonths(1).addDays(-1);
            log({ts(QDateTime(first, QTime(0, 0))), "1004", ts(QDateTime(end.addDays(1), QTime(9, 0)))});
            for (int d = 0; d < 4; ++d) {
                const Doctor &doc = kDoctors[d];
                const QString id = QString::fromLatin1(doc.id);
                const QString refNum = QStringLiteral("RA%1").arg(pad(++ref, 6));
                const QString name = doctorTitle(doc);
                // The two older months are paid by all four doctors, the latest by the first one
                // alone. A receipt number is drawn for paid assessments only.
                const bool paid = m > 1 || d == 0;
                const QString orNum = paid ? nextOR() : QString();
                const QVariant when = ts(QDateTime(end.addDays(1), QTime(9, 0)));
                const QVariant period = ts(QDateTime(end, QTime(0, 0)));
                // The second doctor in the oldest month uses 300 + 55 + 30 = 385 units. At 1250
                // cents that makes 481250, or 4,812.50, stored with a quantity of 385.
                const int watts = 300 + d * 55 + m * 10;
                as({refNum, "0" + id + "R", "0" + id + "B", name, "28", period, money(1500000), money(100), orNum,
                    paid ? "1" : "", 0, "1004", when});
                as({refNum, "0" + id + "R", "0" + id + "B", name, "WT", period, money(-75000), money(100), orNum,
                    paid ? "1" : "", 0, "1004", when});
                // In the latest month electricity stays open even for the doctor who paid the
                // rest, so his line has no receipt number and is marked partial.
                as({refNum, "0" + id + "R", "0" + id + "B", name, "13", period, money(Cents(watts) * 1250), money(Cents(watts) * 100),
                    m > 1 ? orNum : QString(), m > 1 ? "1" : "", m > 1 ? 0 : 1, "1004", when});
                as({refNum, "0" + id + "R", "0" + id + "B", name, "MC", period, money(50000), money(100), orNum,
                    paid ? "1" : "", 0, "1004", when});
                if (paid) {
                    Receipt r;
                    r.refNum = orNum;
                    r.date = at(end.addDays(5), 10);
                    // Must equal the lines that carry its number, which is why electricity is left
                    // out in the latest month. For the second doctor in the oldest month: 1500000
                    // - 75000 + 50000 + 481250 = 1956250.
                    r.amount = 1500000 - 75000 + 50000 + (m > 1 ? Cents(watts) * 1250 : 0);
                    r.account = QStringLiteral("PERSONAL");
                    r.collector = QStringLiteral("CL05");
                    r.payor = name;
                    r.hospNum = "0" + id + "R";
                    r.idNum = "0" + id + "B";
                    r.type = QStringLiteral("OR");
                    r.userId = QStringLiteral("1005");
                    // Written directly, because writeReceipts has already run and would not see an
                    // addition to m_receipts.
                    Inserter or_(m_db, QStringLiteral("Billing__tbCashORMaster"),
                                 {"RefNum", "Transdate", "Amount", "AccountNum", "CollectorID", "PayorName", "HospNum",
                                  "IDNum", "PaymentType", "Status", "UserID"});
                    or_({r.refNum, ts(r.date), money(r.amount), r.account, r.collector, r.payor, r.hospNum, r.idNum,
                         "RN", "", r.userId});
                }
            }
        }
    }

    void counters()
    {
        // Stores the last numbers used, so that numbering can go on after the demo rows instead of
        // repeating theirs. It has to follow the last step that draws one of these numbers.
        Stmt s(m_db, QStringLiteral("UPDATE Billing__tbZevaBSNum SET BSNum = ?, BSIPDNum = ?, BSOPDNum = ?"));
        s.run({m_invoiceNumber, 0, 0});
        // This table gets a new row, while the updates around it need a row that is already there.
        Stmt c(m_db, QStringLiteral("INSERT INTO Billing__tbBillChargeSlip (LastChargeSlipNumber) VALUES (?)"));
        c.run({m_chargeSlip});
        Stmt l(m_db, QStringLiteral("UPDATE Billing__tbZevaLastNumber SET ControlNum = ?, CoMakerNum = 8"));
        l.run({m_discountControl});
        Stmt r(m_db, QStringLiteral("UPDATE Billing__tbBillRefundVoucherNumber SET LastRVNum = ?"));
        r.run({m_refundVoucher});
        Stmt a(m_db, QStringLiteral("UPDATE Patient_Data__tbAdmLastNumber SET HospNum = ?, OPDNum = ?, "
                                    "TempIDNum = 0, AdmissionNum = ?"));
        a.run({1000000 + m_opt.patients, m_opdNumber, 2300000 + m_admissionNumber});
    }

    // The receivable records' cache, from the lines (as spZeva_UpdateReceivableInfo does).
    void cacheReceivables()
    {
        // A visit's lines lie in one of the two tables, chosen by the same type that PatientType
        // records.
        const char *tables[][2] = {{"Billing__tbbilldailybill", "I"}, {"Billing__tbbillopdailyout", "O"}};
        for (const auto &t : tables) {
            // The LGRP conditions split the lines without overlap, so apart from rounding Balance
            // is HospitalBill + ProfFee - Medicare - TotalPayment. TOTAL gives 0 for a visit
            // without lines, where SUM would give NULL. The PatientType condition is needed:
            // without it the second pass would overwrite the in-patients' sums with zeros.
            exec(m_db, QStringLiteral(
                "UPDATE Billing__tbZevaMaster SET "
                " HospitalBill = (SELECT ROUND(TOTAL(NetAmount), 4) FROM %1 L WHERE L.IDNum = Billing__tbZevaMaster.IDNum AND L.LGRP IN ('H','I')),"
                " ProfFee = (SELECT ROUND(TOTAL(NetAmount), 4) FROM %1 L WHERE L.IDNum = Billing__tbZevaMaster.IDNum AND L.LGRP = 'F'),"
                " Medicare = (SELECT ROUND(-TOTAL(NetAmount), 4) FROM %1 L WHERE L.IDNum = Billing__tbZevaMaster.IDNum AND L.LGRP = 'M'),"
                " TotalPayment = (SELECT ROUND(-TOTAL(NetAmount), 4) FROM %1 L WHERE L.IDNum = Billing__tbZevaMaster.IDNum AND L.LGRP NOT IN ('H','I','F','M')),"
                " Balance = (SELECT ROUND(TOTAL(NetAmount), 4) FROM %1 L WHERE L.IDNum = Billing__tbZevaMaster.IDNum),"
                " LastUpdateAR = (SELECT MAX(TransDate) FROM %1 L WHERE L.IDNum = Billing__tbZevaMaster.IDNum),"
                " ARClerk = '1003', UserName = 'MANALANG, JOSEPH R.'"
                " WHERE PatientType = '%2'").arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1])));
        }
        // Has to follow the update above, which sets LastUpdateAR. Visits without a row in
        // Billing__tbZevaMaster get NULL from the subquery.
        exec(m_db, QStringLiteral(
            "UPDATE Patient_Data__tbPatient SET lastupdatedar = (SELECT LastUpdateAR FROM Billing__tbZevaMaster M "
            "WHERE M.IDNum = Patient_Data__tbPatient.IDNum)"));
        exec(m_db, QStringLiteral(
            "UPDATE Patient_Data__tbOutPatient SET lastupdatedar = (SELECT LastUpdateAR FROM Billing__tbZevaMaster M "
            "WHERE M.IDNum = Patient_Data__tbOutPatient.IDNum)"));
    }

    const Visit &visit(const QString &id) const
    {
        // Returns a reference into m_visits, valid while the vector keeps its size. An unknown
        // number means the model contradicts itself, so it throws and fillDemoData undoes the
        // whole fill.
        for (const Visit &v : m_visits)
            if (v.idNum == id)
                return v;
        throw srv::SqlError(QStringLiteral("demo: no visit %1").arg(id));
    }
    const Patient &patient(const QString &hosp) const
    {
        for (const Patient &p : m_patients)
            if (p.hospNum == hosp)
                return p;
        throw srv::SqlError(QStringLiteral("demo: no patient %1").arg(hosp));
    }

    struct Partition {
        QString idNum, primary;
        // hospBill is already without the excess; the two together are the hospital balance at the
        // time of the split.
        Cents hospBill = 0, profFee = 0, excess = 0;
    };
    // Belongs to one revenue code of one visit: gross is the charge, phic its share of PhilHealth,
    // and discount a fifth of the difference.
    struct Discount {
        QString idNum, refNum, revenueId, description;
        Cents gross = 0, phic = 0, discount = 0;
        QString account;
    };
    struct Refund {
        QString voucher, idNum, hospNum;
        Cents amount = 0;
        QString account;
        QDateTime date;
    };

    sqlite3 *m_db;
    QHash<QString, QString> m_doctorTitles;
    DemoOptions m_opt;
    Rng m_rng;
    QDate m_today;
    QDateTime m_now;
    // Drives the rotation of clerks in make and is not stored.
    qint64 m_lineCount = 0;
    qint64 m_chargeSlip = 0;
    qint64 m_orNumber = 100000;
    qint64 m_admissionNumber = 0;
    qint64 m_opdNumber = 0;
    qint64 m_invoiceNumber = 0;
    qint64 m_discountControl = 0;
    qint64 m_refundVoucher = 0;
    int m_oldUnpaid = 0;
    int m_settled = 0;
    std::vector<Patient> m_patients;
    std::vector<Visit> m_visits;
    std::vector<Receipt> m_receipts;
    std::vector<Allocation> m_allocations;
    std::vector<Invoice> m_invoices;
    std::vector<Partition> m_partitions;
    std::vector<Discount> m_discounts;
    std::vector<Refund> m_refunds;
    // Visit numbers in the order they were settled; the notes are numbered in this order.
    std::vector<QString> m_promissory;
};

void ensureSodium()
{
    // sodium_init returns 0 the first time and 1 when it was done before; a negative value means
    // failure. It has to succeed before the random functions are used.
    if (sodium_init() < 0)
        throw srv::SqlError(QStringLiteral("libsodium could not be initialised"));
}

// A readable random password: 12 characters without look-alikes.
QString randomPassword()
{
    // sizeof counts the closing zero byte, hence the minus 1. randombytes_uniform picks the index
    // without the slight bias that taking a remainder would bring.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString s;
    for (int i = 0; i < 12; ++i)
        s += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return s;
}

} // namespace

QList<DemoUser> demoUsers()
{
    // Other code depends on these values: the ids recur in the generated rows, the position text
    // selects the rights in users, the department number selects the department name, and the last
    // field brings a second settings row.
    return {
        {"1001", "FAJARDO", "ROMEO", "D", "CREDIT AND COLLECTION MANAGER", "7", true},
        {"1002", "DIZON", "LORNA", "S", "RECEIVABLE CLERK", "7", false},
        {"1003", "MANALANG", "JOSEPH", "R", "RECEIVABLE CLERK", "7", false},
        {"1004", "CORTEZ", "EVELYN", "B", "BILLING CLERK", "2", false},
        {"1005", "SORIANO", "MARK", "A", "CASHIER", "47", false},
        {"1006", "LAUREL", "IRENE", "C", "REPORTS VIEWER", "7", false},
    };
}

void fillDemoData(sqlite3 *db, const DemoOptions &options)
{
    // A savepoint also works inside a transaction the caller has open, where BEGIN would fail.
    exec(db, QStringLiteral("SAVEPOINT demo_fill"));
    try {
        Generator(db, options).run();
        exec(db, QStringLiteral("RELEASE demo_fill"));
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so RELEASE
        // follows. The plain SQLite call is used because exec could throw and replace the error
        // being passed on.
        sqlite3_exec(db, "ROLLBACK TO demo_fill; RELEASE demo_fill", nullptr, nullptr, nullptr);
        throw;
    }
}

void fillDemoData(srv::Session &session, const DemoOptions &options)
{
    fillDemoData(session.handle(), options);
}

void setPassword(sqlite3 *db, const QString &who, const QString &password, HashCost cost)
{
    // The password goes through storedForm before hashing, so a later comparison has to apply the
    // same form.
    Stmt s(db, srv::passwordUpdateSql(who));
    // A null result is taken as no row updated, which turns an unknown user into an error instead
    // of a silent success.
    if (s.run({hashPassword(srv::storedForm(who, password), cost), who}).isNull())
        throw srv::SqlError(QStringLiteral("no user %1").arg(who));
}

QList<Credential> assignRandomPasswords(sqlite3 *db)
{
    ensureSodium();
    // Holds the plain passwords, since the caller cannot get them back from the hashes that are
    // stored. Ten entries result: six users, the settings password and three codes.
    QList<Credential> out;
    for (const DemoUser &u : demoUsers())
        out.append({u.employeeId, randomPassword()});
    out.append({QStringLiteral("settings"), randomPassword()});
    // The supervisor codes are typed into boxes that upper-case them.
    for (const QString &code : {srv::CommissionCodeOwner, srv::MaintenanceCodeOwner, srv::PackageCodeOwner})
        out.append({code, randomPassword().toUpper()});
    // The rows must be there already, or setPassword throws. The string in the list is also the
    // one that is hashed, so the supervisor codes are stored in the upper-case form their boxes
    // produce.
    for (const Credential &c : out)
        setPassword(db, c.who, c.password);
    return out;
}

} // namespace demo
