#include "server/procs/receivables/ReceivableReportProcs.h"

#include "server/core/Parallel.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/AgingBuckets.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <numeric>

namespace srv {

using namespace store;
using reportdays::dayAfter;
using reportdays::dayStart;
using reportdays::noEnd;

namespace {

// The day of a stored date-time ("yyyy-MM-dd ..."), read by hand: a
// report reads hundreds of thousands of them.
QDate dateOfText(QStringView text)
{
    const QStringView s = text.trimmed();
    if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return QDate();
    auto digits = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

QDate dateOf(const QVariant &iso)
{
    if (iso.typeId() == QMetaType::QString)
        return dateOfText(*static_cast<const QString *>(iso.constData()));
    return dateOfText(str(iso));
}

// A cell's text read where it lies.
QDate dateOf(const Cell &iso)
{
    return iso.isText() ? dateOfText(iso.textView()) : dateOf(iso.toVariant());
}

struct AgingArgs {
    QString start, end;  // ISO bounds of the discharge dates (end exclusive)
    QDate asOf;          // the day the ages count to
    QString account, businessClass;
    bool withFees = false;
    QString lineBound;   // postings before it are counted
    bool byInvoice = false;
    QString patientType; // I, O or A
    // U open balances, D debit balances, C credit balances, P fully paid
    QChar balances = QLatin1Char('U');
};

// The columns agingVisits reads, in order.
enum AgingColumn {
    VIdNum, VHospNum, VAccountNum, VAdmDate, VDcrDate, VBalance, VFeePart, VDiagnosis, VCharged, VInvoiceNumber,
    VInvoiceDate
};

// Visits of one line table discharged in the period, with the balance and
// the fee part of their lines and (for the paid list) whether any charge
// was posted. The lines are totalled per visit first, walking the visits
// in (discharge date, visit) index order so no line is sorted, and read
// from the line table's index on (IDNum, TransDate, NetAmount, DrCr, LGRP)
// alone. The visits' columns come from their aging index alone (most visits
// are settled and never listed: their rows are not read). On the embedded
// server that index holds an in-patient's diagnosis too; PostgreSQL reads
// it from the visit's row. The patients' names are read once per patient
// afterwards (gatherAgingList).
// SPLIT: the visits with a stored split alone, of every account (their
// payers are sorted out afterwards).
// Each visit's archived lines are added to its live sums, searched through
// the archive's visit index beside the live lines (no second walk of the
// visits), and only when the archive of the kind holds a line: the
// statement asks that itself (archivedSumSql), so the reads of both kinds
// are the procedure's first read and can be read side by side.
ProcContext::Query agingVisits(const AgingArgs &a, bool inPatient, bool split = false)
{
    const QString visits = store::visitTable(inPatient);
    const QString diagnosis = inPatient ? QStringLiteral("p.Diagnosis") : QStringLiteral("''");
    const QString chargedLine = QStringLiteral("CASE WHEN %1.LGRP IN ('H', 'I', 'F') THEN 1 ELSE 0 END");
    const bool paidList = a.balances == QLatin1Char('P');
    QString charged = paidList ? QStringLiteral("max(%1)").arg(chargedLine.arg(QLatin1Char('l'))) : QStringLiteral("0");
    QString balance = QStringLiteral("coalesce(sum(l.NetAmount), 0)");
    // The fee part by DrCr (BillPart is 'P' exactly when DrCr is), which the
    // visit index holds; only the fee lines are added.
    QString feePart = QStringLiteral("coalesce(sum(l.NetAmount) FILTER (WHERE l.DrCr = 'P'), 0)");
    QVariantList params, balanceParams, feeParams, chargedParams;
    const QString visit = QStringLiteral("o.IDNum = p.IDNum AND o.TransDate < ?");
    auto addArchived = [&](QString &sum, QVariantList &sumParams, const QString &expression) {
        const LineQuery q = archivedSumSql(inPatient, expression, visit, {a.lineBound});
        sum += QStringLiteral(" + ") + q.sql;
        sumParams << q.params;
    };
    addArchived(balance, balanceParams, QStringLiteral("o.NetAmount"));
    addArchived(feePart, feeParams, QStringLiteral("CASE WHEN o.DrCr = 'P' THEN o.NetAmount ELSE 0 END"));
    if (paidList)
        addArchived(charged, chargedParams, chargedLine.arg(QLatin1Char('o')));
    params << balanceParams << feeParams << chargedParams; // in the order of the text
    // The hospital part is the balance less the fee part: BillPart is 'H'
    // or 'P', and the sums are exact.
    QString totals = QStringLiteral(
        "SELECT p.IDNum AS IDNum, p.HospNum AS HospNum, p.AccountNum AS AccountNum, p.AdmDate AS AdmDate, "
        "p.dcrdate AS DcrDate, %3 AS Balance, %4 AS FeePart, %6 AS Diagnosis, %2 AS Charged "
        "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
        "LEFT JOIN %5 l ON l.IDNum = p.IDNum AND l.TransDate < ? "
        "WHERE p.dcrdate >= ? AND p.dcrdate < ?")
                         .arg(visits, charged, balance, feePart, onLineHalf(QStringLiteral("{lines}"), inPatient, false),
                              diagnosis);
    params << a.lineBound << a.start << a.end;
    if (split)
        totals += QStringLiteral(" AND ") + splitVisitSql();
    if (!split && !a.account.isEmpty()) {
        totals += QStringLiteral(" AND p.AccountNum = ?");
        params << a.account;
    }
    if (!split && !a.businessClass.isEmpty()) {
        totals += QStringLiteral(" AND p.AccountNum IN (SELECT k.AccountNum FROM Build_File__tbCoCompany k WHERE k.Class = ?)");
        params << a.businessClass;
    }
    totals += QStringLiteral(" GROUP BY p.dcrdate, p.IDNum");
    // Most visits are settled: a visit whose balance and fee part are both 0
    // is never listed (agingRows decides on the exact sums), so it is not
    // sent; with the archive full most have no live line at all, and their
    // archived sums decide. The paid list and the split visits (their
    // payers' shares need not be 0) keep every one.
    if (!split && !paidList) {
        totals += QStringLiteral(" HAVING %1 <> 0 OR %2 <> 0").arg(balance, feePart);
        params << balanceParams << feeParams;
    }
    // Aged from the invoice: the newest one not cancelled that lists the visit.
    QString invoice;
    if (a.byInvoice)
        for (const char *column : {"InvoiceNumber", "InvoiceDate"})
            invoice += QStringLiteral(
                           ", (SELECT i.%1 FROM Billing__tbZevaInvoiceDetail d "
                           "JOIN Billing__tbZevaInvoiceMaster i ON i.InvoiceNumber = d.InvoiceNumber "
                           "WHERE d.IDNum = v.IDNum AND coalesce(i.Status, '') <> 'C' "
                           "ORDER BY i.InvoiceDate DESC, i.InvoiceNumber DESC LIMIT 1) AS %1")
                           .arg(QLatin1String(column));
    if (invoice.isEmpty())
        return {totals, params};
    const QString sql = QStringLiteral(
        "SELECT v.IDNum, v.HospNum, v.AccountNum, v.AdmDate, v.DcrDate, v.Balance, v.FeePart, v.Diagnosis, v.Charged%2 "
        "FROM (%1) AS v")
                            .arg(totals, invoice);
    return {sql, params};
}

// A text cell as the report reads it: NULL and numbers as text.
Cell textCell(Cell &&c)
{
    if (c.isText())
        return std::move(c);
    return Cell(str(c));
}

// A patient's name and address as the aging lists them, and the name in
// capitals with its first eight characters as two numbers for sorting.
struct AgingPatient {
    Cell name, address;
    QString upper;
    quint64 head[2] = {0, 0};
};

// Fills in the name in capitals and its head (a patient not found: the
// texts an outer join of no row gives).
void sortingName(AgingPatient &p)
{
    if (p.name.isNull())
        p.name = QStringLiteral(",");
    if (p.address.isNull())
        p.address = QStringLiteral("");
    p.upper = p.name.toString().toUpper();
    // The first eight characters of the name as two numbers settle most
    // comparisons of two visits of one account in a step or two (names of
    // one family share their first four).
    for (qsizetype k = 0; k < 8; ++k)
        p.head[k / 4] = p.head[k / 4] << 16 | (k < p.upper.size() ? p.upper.at(k).unicode() : 0u);
}

// A number as a key to read by: without its trailing blanks, which the
// stored number's comparison ignores (SQLite's collation, PostgreSQL's
// blank-padded column) but a text sent to PostgreSQL keeps, so '0002 '
// finds the patient 0002 on both engines and shares its reading.
QString keyText(const QString &held)
{
    qsizetype n = held.size();
    while (n > 0 && held.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == held.size() ? held : held.left(n);
}

// KEYS in lists of a few hundred, each list the VALUES table "k" (its
// column1) of SQL (at %1), for reads matched back by the key sent, so the
// match is the database's own.
constexpr size_t kKeyList = 500;
std::vector<ProcContext::Query> keyLists(const QString &sql, const std::vector<QString> &keys)
{
    std::vector<ProcContext::Query> lists;
    for (size_t from = 0; from < keys.size(); from += kKeyList) {
        const size_t count = std::min(kKeyList, keys.size() - from);
        QString list;
        list.reserve(int(count) * 5);
        QVariantList params;
        params.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            list += i ? QStringLiteral(", (?)") : QStringLiteral("(?)");
            params << keys[from + i];
        }
        lists.push_back({sql.arg(list), params});
    }
    return lists;
}

// Calls FOUND(position in KEYS, row) for each row of the lists keyLists made
// of KEYS (READ from FIRST on), by the key in the row's first column.
template <typename Found>
void matchKeys(const std::vector<QString> &keys, const std::vector<ResultSet> &read, size_t first, Found found)
{
    for (size_t chunk = 0; first + chunk < read.size() && chunk * kKeyList < keys.size(); ++chunk) {
        const size_t from = chunk * kKeyList, count = std::min(kKeyList, keys.size() - from);
        QHash<QString, size_t> at;
        at.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i)
            at.insert(keys[from + i], from + i);
        for (const auto &v : read[first + chunk].rows)
            if (const auto it = at.constFind(str(v.at(0))); it != at.constEnd())
                found(*it, v);
    }
}

// The names and addresses of the patients numbered as the visits hold them
// (see agingRows), each found through the patients' key.
QString agingPatientsSql()
{
    return QStringLiteral("SELECT k.column1 AS HospKey, %2 AS PatientName, "
                          "trim(coalesce(m.Housestreet, '') || ' ' || coalesce(m.Barangay, '') || ' ' || coalesce(m.Town, '')) AS Address "
                          "FROM (VALUES %1) AS k LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = k.column1")
        .arg(QStringLiteral("%1"), fullNameSql(u"m"));
}

// A visit whose patient number is NULL: the texts the outer join gives.
AgingPatient noPatient()
{
    AgingPatient p;
    sortingName(p);
    return p;
}

// A payer account's company and class, read once per account however many
// visits it has; ordered as the report lists it (by company name in
// capitals, then the account number).
struct AgingAccount {
    Cell company, businessClass;
    QString order;
    int rank = 0;
};

// A visit listed, as its piece read it; the report row is made from it once
// the rows are in order, so no cell is written twice.
struct AgingRow {
    int account = -1; // index into the accounts, once known
    Cell accountNum;  // as the visit holds it
    int patient = -1; // index into its piece's patients, then into all of them; -1 none
    QString idNum;
    Cell hospNum, admDate, dcrDate, diagnosis;
    Cell ageDate, ageDays; // NULL without a date to age from
    QString invoice;
    Money hosp, fee;
    aging::Bucket bucket{};
    bool inPatient = true;
};

// One piece's rows and the patient numbers they name, each once, exactly
// as the visits hold them.
struct AgingPiece {
    std::vector<AgingRow> rows;
    std::vector<QString> patients;
};

// One piece's visits listed: those with an open balance (or, for the paid
// list, charged and fully paid), their balance aged. Runs on
// the thread that read the piece, beside the reading of the others.
AgingPiece agingRows(const AgingArgs &a, bool inPatient, ResultSet &r)
{
    AgingPiece piece;
    std::vector<AgingRow> &rows = piece.rows;
    rows.reserve(r.rows.size());
    QHash<QString, int> patientOf;
    QDate lastDay; // the age date of the row before, kept as text once
    Cell lastDayText;
    for (auto v : r.rows) {
        const Money feePart = moneyFromColumn(v.at(VFeePart));
        const Money hosp = moneyFromColumn(v.at(VBalance)) - feePart;
        const Money fee = a.withFees ? feePart : Money(0);
        const Money balance = hosp + fee;
        // Fully paid: billed, and nothing left open.
        const bool listed = a.balances == QLatin1Char('P') ? balance == 0 && moneyFromColumn(v.at(VCharged)) != 0
                            : a.balances == QLatin1Char('D') ? balance > 0
                            : a.balances == QLatin1Char('C') ? balance < 0
                                                             : balance != 0;
        if (!listed)
            continue;
        AgingRow row;
        row.inPatient = inPatient;
        row.idNum = str(v.at(VIdNum)).trimmed();
        row.accountNum = v.at(VAccountNum);
        QDate agesFrom = dateOf(v.at(VDcrDate));
        if (a.byInvoice) {
            row.invoice = str(v.at(VInvoiceNumber)).trimmed();
            if (const QDate invoiced = dateOf(v.at(VInvoiceDate)); invoiced.isValid())
                agesFrom = invoiced;
        }
        if (agesFrom.isValid() && agesFrom != lastDay) {
            lastDay = agesFrom;
            lastDayText = dayStart(agesFrom);
        }
        row.bucket = aging::bucketOf(agesFrom, a.asOf);
        if (agesFrom.isValid()) {
            row.ageDate = lastDayText;
            row.ageDays = qlonglong(qMax<qint64>(0, agesFrom.daysTo(a.asOf)));
        }
        row.hosp = hosp;
        row.fee = fee;
        if (!v.at(VHospNum).isNull()) {
            const QString key = keyText(str(v.at(VHospNum)));
            auto it = patientOf.constFind(key);
            if (it == patientOf.constEnd()) {
                it = patientOf.insert(key, int(piece.patients.size()));
                piece.patients.push_back(key);
            }
            row.patient = *it;
        }
        row.hospNum = textCell(std::move(v[VHospNum]));
        row.admDate = std::move(v[VAdmDate]);
        row.dcrDate = std::move(v[VDcrDate]);
        row.diagnosis = textCell(std::move(v[VDiagnosis]));
        rows.push_back(std::move(row));
    }
    r.rows = {};
    return piece;
}

// The visits with a stored split, in agingVisits' columns, one row per payer
// of the account or business class asked for (every payer without one):
// the payer's balance and fee part as payerShares gives them up to the
// line bound, aged by invoice from the payer's own newest statement.
ResultSet splitAgingRows(ProcContext &ctx, const AgingArgs &a, bool inPatient)
{
    const auto [sql, params] = agingVisits(a, inPatient, true);
    ResultSet r = ctx.query(sql, params);
    ResultSet out;
    out.columns = r.columns;
    for (const auto &v : r.rows) {
        const Visit visit = listedVisit(v.at(VIdNum), inPatient, v.at(VHospNum), v.at(VAccountNum));
        for (const PayerShare &s : payersOf(ctx, visit, a.lineBound, a.account, a.businessClass)) {
            QVariantList row = v.toList();
            row[VAccountNum] = s.account;
            row[VBalance] = moneyValue(s.balance());
            row[VFeePart] = moneyValue(s.fee);
            if (a.byInvoice) {
                const PayerStatement i = newestOpenStatement(ctx, visit.idNum, s.account);
                row[VInvoiceNumber] = i.number;
                row[VInvoiceDate] = i.date;
            }
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

// The procedure's arguments as sent (see repAging), checked: a company's
// name or a business class code where the account goes is read as such.
AgingArgs agingArguments(ProcContext &ctx, const QVariantList &args)
{
    const QString proc = QStringLiteral("Billing..sp_Zeva_RepAging");
    AgingArgs a;
    const QVariant start = date(proc, args, 0, QStringLiteral("start date"));
    const QVariant end = date(proc, args, 1, QStringLiteral("end date"));
    if (end.isNull())
        fail(proc, QStringLiteral("no end date"));
    const QDate endDay = dateOf(end);
    a.start = start.isNull() ? dayStart(QDate(1900, 1, 1)) : dayStart(dateOf(start));
    a.end = dayAfter(endDay);
    a.asOf = endDay;
    a.account = trimmed(args, 2);
    // Report windows hand some templates a company's name, or a business
    // class code, where the account goes.
    if (!a.account.isEmpty()
        && scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {a.account}).isNull()) {
        const QVariant byName =
            scalar(ctx, QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany WHERE Company = ?"), {a.account});
        if (!byName.isNull()) {
            a.account = str(byName).trimmed();
        } else if (!scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoBusinessClass WHERE Code = ?"), {a.account})
                        .isNull()) {
            a.businessClass = a.account;
            a.account.clear();
        }
    }
    if (a.businessClass.isEmpty())
        a.businessClass = trimmed(args, 3);
    a.withFees = flag(proc, args, 4, QStringLiteral("with fees")) == 1;
    const bool cutOff = flag(proc, args, 5, QStringLiteral("with cut-off")) == 1;
    a.lineBound = cutOff ? a.end : noEnd();
    const QString basis = trimmed(args, 6).toUpper();
    if (!basis.isEmpty() && basis != QLatin1String("D") && basis != QLatin1String("I"))
        fail(proc, QStringLiteral("aging basis '%1' is not D or I").arg(basis));
    a.byInvoice = basis == QLatin1String("I");
    // The invoice reports' codes: 1 in-patients, 3 out-patients.
    const QString type = trimmed(args, 7);
    a.patientType = patientType(proc, type == QLatin1String("1")   ? QStringLiteral("I")
                                      : type == QLatin1String("3") ? QStringLiteral("O")
                                                                   : type);
    const QString balances = trimmed(args, 8).toUpper();
    if (!balances.isEmpty() && (balances.size() != 1 || !QStringLiteral("UDCP").contains(balances)))
        fail(proc, QStringLiteral("balances '%1' is not U, D, C or P").arg(balances));
    if (!balances.isEmpty())
        a.balances = balances.at(0);
    return a;
}

bool agesKind(const AgingArgs &a, bool inPatient)
{
    return inPatient ? a.patientType != QLatin1String("O") : a.patientType != QLatin1String("I");
}

// The read: the visits listed, as rows of their pieces, one piece per
// kind of visit. The in-patient and out-patient visits are read apart from
// each other, side by side where the engine can: each kind whole, as
// smaller pieces of one kind would each walk all its visits again to pick
// their own. Each piece becomes rows as soon as it is read, on the thread
// that read it. A visit with a stored split is listed once per payer, under
// the payer. Nothing is read before the pieces (the split visits are read
// with them, the archive asked inside each): reads run side by side only as
// a procedure's first read.
std::vector<AgingPiece> readAgingVisits(ProcContext &ctx, const AgingArgs &a)
{
    std::vector<ProcContext::Query> reads{splitVisitsQuery()};
    std::vector<bool> pieceInPatient{false};
    for (const bool inPatient : {false, true}) {
        if (!agesKind(a, inPatient))
            continue;
        reads.push_back(agingVisits(a, inPatient));
        pieceInPatient.push_back(inPatient);
    }
    // The split visits are the first read; a piece may be read beside it,
    // so the pieces keep those visits' rows until the list is known (their
    // patients' names are then read for nothing).
    QSet<QString> partitioned;
    std::vector<AgingPiece> pieceRows(reads.size());
    ctx.queryAll(reads, [&](size_t at, ResultSet &r) {
        if (at == 0)
            partitioned = splitVisitsOf(r);
        else
            pieceRows[at] = agingRows(a, pieceInPatient[at], r);
    });
    if (!partitioned.isEmpty()) {
        // Their payers' rows stand for them.
        for (AgingPiece &p : pieceRows)
            std::erase_if(p.rows, [&](const AgingRow &row) { return partitioned.contains(row.idNum); });
        for (const bool inPatient : {false, true}) {
            if (!agesKind(a, inPatient))
                continue;
            ResultSet r = splitAgingRows(ctx, a, inPatient);
            pieceRows.push_back(agingRows(a, inPatient, r));
        }
    }
    return pieceRows;
}

// The payer accounts' companies and classes, read once per account
// however many visits it has.
QString agingAccountsSql()
{
    return QStringLiteral("SELECT k.column1 AS AccountKey, c.Company, c.Class "
                          "FROM (VALUES %1) AS k JOIN Build_File__tbCoCompany c ON c.AccountNum = k.column1");
}

// A listed visit's place in the report's order: its account's rank, then
// the head of its patient's name (the rest of the order is settled by
// sortAgingList's comparison).
struct AgingSortKey {
    int rank;
    int row;
    quint64 head[2];
};

// The work: every piece's visits with their payer accounts and their
// patients (read once per patient), put in the report's order.
struct AgingList {
    std::vector<AgingRow *> rows; // where their pieces built them
    std::vector<AgingPatient> patients;
    std::vector<AgingAccount> accounts;
    std::vector<AgingSortKey> order;
};

// The pieces' rows gathered with their accounts and patients; the rows stay
// in their pieces (PIECES must outlive the list). The names of every
// patient and the companies of every account are read together (one round
// trip to a PostgreSQL server).
AgingList gatherAgingList(ProcContext &ctx, std::vector<AgingPiece> &pieces)
{
    AgingList list;
    size_t visits = 0;
    for (const auto &p : pieces)
        visits += p.rows.size();
    list.rows.reserve(visits);
    // Payer accounts by the number as the visits hold it (no number: one of
    // their own); patients likewise, each piece's list merged into one.
    QHash<QString, int> accountOf, patientOf;
    std::vector<QString> accountKeys, patientKeys;
    int noAccount = -1;
    for (auto &p : pieces) {
        std::vector<int> global(p.patients.size());
        for (size_t k = 0; k < p.patients.size(); ++k) {
            auto it = patientOf.constFind(p.patients[k]);
            if (it == patientOf.constEnd()) {
                it = patientOf.insert(p.patients[k], int(patientKeys.size()));
                patientKeys.push_back(p.patients[k]);
            }
            global[k] = *it;
        }
        for (AgingRow &row : p.rows) {
            if (row.accountNum.isNull()) {
                if (noAccount < 0) {
                    noAccount = int(list.accounts.size());
                    list.accounts.emplace_back();
                }
                row.account = noAccount;
            } else {
                const QString key = keyText(str(row.accountNum));
                auto it = accountOf.constFind(key);
                if (it == accountOf.constEnd()) {
                    it = accountOf.insert(key, int(list.accounts.size()));
                    list.accounts.emplace_back();
                    accountKeys.push_back(key);
                }
                row.account = *it;
            }
            if (row.patient >= 0)
                row.patient = global[size_t(row.patient)];
            list.rows.push_back(&row);
        }
    }
    std::vector<ProcContext::Query> reads = keyLists(agingPatientsSql(), patientKeys);
    const size_t firstAccounts = reads.size();
    for (auto &q : keyLists(agingAccountsSql(), accountKeys))
        reads.push_back(std::move(q));
    const std::vector<ResultSet> read = ctx.queryAll(reads);

    list.patients.resize(patientKeys.size());
    matchKeys(patientKeys, read, 0, [&](size_t at, RowView v) {
        list.patients[at].name = textCell(Cell(v.at(1)));
        list.patients[at].address = textCell(Cell(v.at(2)));
    });
    for (AgingPatient &p : list.patients)
        sortingName(p);
    // The visits without a patient number share one with no name.
    list.patients.push_back(noPatient());
    for (AgingRow *row : list.rows)
        if (row->patient < 0)
            row->patient = int(list.patients.size()) - 1;

    // An account not on file (or none) has no company or class.
    std::vector<RowView> company(accountKeys.size());
    matchKeys(accountKeys, read, firstAccounts, [&](size_t at, RowView v) {
        if (company[at].isEmpty())
            company[at] = v;
    });
    auto fill = [&](int index, const QString &key, RowView c) {
        AgingAccount &account = list.accounts[size_t(index)];
        account.company = c.isEmpty() ? QString() : str(c.at(1));
        account.businessClass = c.isEmpty() ? QString() : str(c.at(2));
        account.order = account.company.toString().toUpper() + QChar(1) + key;
    };
    for (size_t k = 0; k < accountKeys.size(); ++k)
        fill(accountOf.value(accountKeys[k]), accountKeys[k], company[k]);
    if (noAccount >= 0)
        fill(noAccount, QString(), RowView());
    return list;
}

// By company (in capitals) and account, then patient name (in capitals)
// and visit. The sort moves keys, not rows.
void sortAgingList(AgingList &list)
{
    std::vector<AgingAccount> &accounts = list.accounts;
    const std::vector<AgingPatient> &patients = list.patients;
    const std::vector<AgingRow *> &rows = list.rows;
    std::vector<int> byOrder(accounts.size());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::sort(byOrder.begin(), byOrder.end(),
              [&](int x, int y) { return accounts[x].order < accounts[y].order; });
    for (size_t i = 0; i < byOrder.size(); ++i)
        accounts[byOrder[i]].rank = i > 0 && accounts[byOrder[i]].order == accounts[byOrder[i - 1]].order
            ? accounts[byOrder[i - 1]].rank
            : int(i);
    std::vector<AgingSortKey> &keys = list.order;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.push_back({accounts[rows[i]->account].rank, int(i),
                        {patients[size_t(rows[i]->patient)].head[0], patients[size_t(rows[i]->patient)].head[1]}});
    auto before = [&](const AgingSortKey &x, const AgingSortKey &y) {
        if (x.rank != y.rank)
            return x.rank < y.rank;
        if (x.head[0] != y.head[0])
            return x.head[0] < y.head[0];
        if (x.head[1] != y.head[1])
            return x.head[1] < y.head[1];
        const AgingRow &rx = *rows[x.row], &ry = *rows[y.row];
        if (rx.patient != ry.patient)
            if (const int c = patients[size_t(rx.patient)].upper.compare(patients[size_t(ry.patient)].upper))
                return c < 0;
        if (const int c = rx.idNum.compare(ry.idNum))
            return c < 0;
        return x.row < y.row;
    };
    // A long list in two halves sorted side by side, then merged.
    const auto middle = keys.begin() + std::ptrdiff_t(keys.size() / 2);
    if (keys.size() >= 20000) {
        forEachAtOnce(2, [&](size_t half) {
            std::sort(half ? middle : keys.begin(), half ? keys.end() : middle, before);
        });
        std::inplace_merge(keys.begin(), middle, keys.end(), before);
    } else {
        std::sort(keys.begin(), keys.end(), before);
    }
}

// The shape: the report's rows in their order, each cell written once (the
// visits' own cells moved, not copied).
ResultSet agingReportRows(AgingList &list)
{
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                   QStringLiteral("Address"), QStringLiteral("PatientType"), QStringLiteral("AccountNum"),
                   QStringLiteral("Company"), QStringLiteral("Class"), QStringLiteral("AdmDate"),
                   QStringLiteral("DcrDate"), QStringLiteral("AgeDate"), QStringLiteral("AgeDays"),
                   QStringLiteral("InvoiceNumber"), QStringLiteral("HospitalBill"), QStringLiteral("ProfFee"),
                   QStringLiteral("Balance"), QStringLiteral("Diagnosis")};
    for (const char *c : aging::kBucketColumns)
        out.columns << QString::fromLatin1(c);
    const qsizetype columns = out.columns.size();
    Rows &cells = out.rows;
    cells.reserve(list.order.size(), qsizetype(list.order.size()) * columns);
    const Cell inPatientType(QStringLiteral("I")), outPatientType(QStringLiteral("O"));
    for (const AgingSortKey &k : list.order) {
        AgingRow &row = *list.rows[k.row];
        const AgingPatient &patient = list.patients[size_t(row.patient)];
        const AgingAccount &account = list.accounts[row.account];
        const Money balance = row.hosp + row.fee;
        cells.startRow(columns);
        cells.addCell(row.idNum);
        cells.addCell(std::move(row.hospNum));
        cells.addCell(patient.name);
        cells.addCell(patient.address);
        cells.addCell(row.inPatient ? inPatientType : outPatientType);
        cells.addCell(textCell(std::move(row.accountNum)));
        cells.addCell(account.company);
        cells.addCell(account.businessClass);
        cells.addCell(std::move(row.admDate));
        cells.addCell(std::move(row.dcrDate));
        cells.addCell(std::move(row.ageDate));
        cells.addCell(std::move(row.ageDays));
        cells.addCell(row.invoice);
        cells.addCell(moneyStoredCell(row.hosp));
        cells.addCell(moneyStoredCell(row.fee));
        cells.addCell(moneyStoredCell(balance));
        cells.addCell(std::move(row.diagnosis));
        for (const Money m : aging::spread(balance, row.bucket))
            cells.addCell(moneyStoredCell(m));
        Q_ASSERT(cells.cells().size() == qsizetype(cells.size()) * columns);
    }
    return out;
}

// sp_Zeva_RepAging '<start>', '<end>', '<account>', '<class>', '<with fees 0|1>',
//   '<with cut-off 0|1>'[, '<D|I>'[, '<I|O|A>'[, '<U|D|C|P>']]]
// One row per receivable visit discharged in the period with an open
// balance: the balance of its lines (posted up to the end of the period
// with the cut-off, all of them without), hospital part and fee part
// (the fees only counted with 1), and that balance placed in its aging
// class, counted from the discharge date ('D') or from the date of the
// newest invoice listing the visit ('I', the discharge date without one).
// 'D' or 'C' as the last argument keeps only the debit or only the credit
// balances; 'P' lists the fully paid visits instead.
void repAging(ProcContext &ctx, const QVariantList &args)
{
    const AgingArgs a = agingArguments(ctx, args);
    std::vector<AgingPiece> pieces = readAgingVisits(ctx, a);
    AgingList list = gatherAgingList(ctx, pieces);
    sortAgingList(list);
    ctx.addResult(agingReportRows(list));
}

// sp_Zeva_RepDiagnosisSummary '<start>', '<end>', '<third>', '<fourth>'[, <floor>]
// The rows of the summary of patients with diagnosis, which two windows
// open with different lists: the aging window's (start, end, address,
// business class, class name, balance floor) and the monthly window's
// (first day, last day, account, address). Only the first sends a floor,
// so a NULL floor means the third value is the account (empty: every
// account); otherwise the fourth is the class. Aging rows with the fees,
// lines posted up to the end of the period.
void repDiagnosisSummary(ProcContext &ctx, const QVariantList &args)
{
    const bool monthly = args.value(4).isNull();
    repAging(ctx, {args.value(0), args.value(1), monthly ? args.value(2) : QVariant(QString()),
                   monthly ? QVariant(QString()) : args.value(3), qlonglong(1), qlonglong(1)});
}

// sp_Zeva_InsertSummaryofAccounts '<report date>', '<remarks>': the remarks
// of one report date, kept under the day itself so any written form of the
// date finds them again.
void insertSummaryRemarks(ProcContext &ctx, const QVariantList &args)
{
    const QVariant day = date(ctx, args, 0, QStringLiteral("report date"));
    if (day.isNull())
        fail(ctx, QStringLiteral("no report date"));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaSummaryOfAccounts_Remarks (ReportDate, Remarks) VALUES (?, ?) "
                            "ON CONFLICT (ReportDate) DO UPDATE SET Remarks = excluded.Remarks"),
             {dayStart(dateOf(day)), text(args, 1)});
}

struct AccountSums {
    QString company;
    Money begin = 0, payments = 0, balance = 0;
};

// Per company account (one, or every account) of the receivable visits
// discharged by the day's end: the balance before the day, the payments of
// the day and the balance at its end, each a sum of the visits' lines; of a
// visit with a stored split, each payer's share (payerShares) under the
// payer.
std::map<QString, AccountSums> summaryOfAccounts(ProcContext &ctx, const QDate &day, const QString &account)
{
    const QString from = dayStart(day), until = dayAfter(day);
    std::map<QString, AccountSums> byAccount;
    for (const bool inPatient : {true, false}) {
        const QString visits = store::visitTable(inPatient);
        // Each visit's lines up to the day's end, live and archived, through
        // the visit index once: before the day, its payments, in all.
        VisitSums read;
        read.sql = QStringLiteral(
            "SELECT p.IDNum, max(p.AccountNum), max(c.Company), "
            "coalesce(sum(CASE WHEN l.TransDate < ? THEN l.NetAmount ELSE 0 END), 0) AS BeginBal, "
            "coalesce(sum(CASE WHEN l.TransDate >= ? AND l.LGRP = 'S' THEN l.NetAmount ELSE 0 END), 0) AS DayPayments, "
            "coalesce(sum(l.NetAmount), 0) AS EndBal "
            "FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
            "LEFT JOIN {lines} l ON l.IDNum = p.IDNum AND l.TransDate < ? "
            "LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = p.AccountNum "
            "WHERE p.dcrdate < ? AND %2")
                       .arg(visits, splitVisitSql(u"p", true));
        read.params = {from, from, until, until};
        if (!account.isEmpty()) {
            read.sql += QStringLiteral(" AND p.AccountNum = ?");
            read.params << account;
        }
        // Grouped in the order of the discharge-date index, so the visits are
        // walked through it.
        read.sql += QStringLiteral(" GROUP BY p.dcrdate, p.IDNum");
        read.sums = {3, 4, 5};
        for (const auto &v : readVisitSums(ctx, inPatient, read).rows) {
            AccountSums &s = byAccount[str(v.at(1)).trimmed()];
            s.company = str(v.at(2));
            s.begin += moneyFromColumn(v.at(3));
            s.payments -= moneyFromColumn(v.at(4));
            s.balance += moneyFromColumn(v.at(5));
        }
        const ResultSet split = ctx.query(
            QStringLiteral("SELECT p.IDNum FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "WHERE p.dcrdate < ? AND %2")
                .arg(visits, splitVisitSql(u"p")),
            {until});
        for (const auto &v : split.rows) {
            const Visit visit = listedVisit(v.at(0), inPatient);
            const QList<PayerShare> before = payersOf(ctx, visit, from, account);
            for (const PayerShare &end : payersOf(ctx, visit, until, account)) {
                AccountSums &s = byAccount[end.account];
                s.company = end.company;
                s.balance += end.balance();
                s.payments += end.settled;
                for (const PayerShare &b : before)
                    if (b.account == end.account) {
                        s.begin += b.balance();
                        s.payments -= b.settled;
                    }
            }
        }
    }
    for (auto it = byAccount.begin(); it != byAccount.end();) {
        const AccountSums &s = it->second;
        it = (s.begin == 0 && s.payments == 0 && s.balance == 0) ? byAccount.erase(it) : std::next(it);
    }
    return byAccount;
}

// sp_ZEVA_SummaryOfAccounts_Balance_DumpTable '<day>', '<day end>', '<account>', '<Emp>':
// replaces the user's rows with the summary of accounts of the day.
void summaryBalanceDump(ProcContext &ctx, const QVariantList &args)
{
    const QVariant day = date(ctx, args, 0, QStringLiteral("report date"));
    if (day.isNull())
        fail(ctx, QStringLiteral("no report date"));
    const QString emp = trimmed(args, 3);
    if (emp.isEmpty())
        fail(ctx, QStringLiteral("no user"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaWorkSummaryOfAccounts WHERE EmployeeID = ?"), {emp});
    for (const auto &[acct, s] : summaryOfAccounts(ctx, dateOf(day), trimmed(args, 2)))
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaWorkSummaryOfAccounts (EmployeeID, AccountNum, Company, "
                                "ReportDate, BeginningBalance, Payments, Balance) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {emp, acct, s.company, dayStart(dateOf(day)), moneyValue(s.begin), moneyValue(s.payments),
                  moneyValue(s.balance)});
}

// sp_Zeva_RepSummaryOfAccounts '<day>', '<account>': the same figures read
// straight, for the layouts without the working table.
void repSummaryOfAccounts(ProcContext &ctx, const QVariantList &args)
{
    const QVariant day = date(ctx, args, 0, QStringLiteral("report date"));
    if (day.isNull())
        fail(ctx, QStringLiteral("no report date"));
    ResultSet out;
    out.columns = {QStringLiteral("AccountNum"), QStringLiteral("Company"), QStringLiteral("BeginningBalance"),
                   QStringLiteral("Payments"), QStringLiteral("Balance")};
    for (const auto &[acct, s] : summaryOfAccounts(ctx, dateOf(day), trimmed(args, 1)))
        out.rows.push_back({acct, s.company, moneyValue(s.begin), moneyValue(s.payments), moneyValue(s.balance)});
    ctx.addResult(std::move(out));
}

// sp_BILLING_RepAgingRecompute_ByAccount '<start>', '<end>', '<account>':
// rewrites the cached totals of the account's receivable visits discharged
// in the period from their lines, so the aging reads no stale figure.
void recomputeAccountAging(ProcContext &ctx, const QVariantList &args)
{
    const QVariant start = date(ctx, args, 0, QStringLiteral("start date"));
    const QVariant end = date(ctx, args, 1, QStringLiteral("end date"));
    const QString account = trimmed(args, 2);
    const QString from = start.isNull() ? dayStart(QDate(1900, 1, 1)) : dayStart(dateOf(start));
    const QString to = end.isNull() ? noEnd() : dayAfter(dateOf(end));
    for (const bool inPatient : {true, false}) {
        const QString visits = store::visitTable(inPatient);
        const ResultSet r = ctx.query(
            QStringLiteral("SELECT p.IDNum FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                           "WHERE p.AccountNum = ? AND p.dcrdate >= ? AND p.dcrdate < ?")
                .arg(visits),
            {account, from, to});
        for (const auto &row : r.rows) {
            Visit visit;
            visit.idNum = str(row.at(0));
            visit.inPatient = inPatient;
            const Figures f = visitFigures(ctx, visit);
            ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Medicare = ?, "
                                    "TotalPayment = ?, Balance = ? WHERE IDNum = ?"),
                     {moneyValue(f.hospitalBill), moneyValue(f.profFee), moneyValue(f.medicare),
                      moneyValue(f.totalPayment), moneyValue(f.balance), visit.idNum});
        }
    }
}

} // namespace

void registerReceivableReportProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Zeva_RepAging"), 6, 9, repAging, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_InsertSummaryofAccounts"), 2, 2, insertSummaryRemarks, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_SummaryOfAccounts_Balance_DumpTable"), 4, 4, summaryBalanceDump, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepSummaryOfAccounts"), 2, 2, repSummaryOfAccounts, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_RepAgingRecompute_ByAccount"), 3, 3, recomputeAccountAging, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_RepDiagnosisSummary"), 4, 5, repDiagnosisSummary, ProcAccess::ReadOnly);
}

} // namespace srv
