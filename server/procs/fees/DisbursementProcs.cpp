// Doctors' fee disbursement: the card and check lists, the posting of a
// period (stamping the fee payments it pays out, the header and its key) and
// the unposting. A fee payment is one doctor's payment line (DrCr 'P', LGRP
// 'S') of the ledger; it is disbursed once: its DocNumber is set by exactly
// one posting and cleared only by the unposting of that posting. The fee
// payments of settled visits moved to the archive (their numbers kept) are
// listed and disbursed there as in the live tables.

#include "server/procs/fees/DisbursementProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

const QString kHeader = QStringLiteral("Billing__tbbillPostedDisbHeader");
const QString kDetail = QStringLiteral("Billing__tbbillPostedDisbDetail");
const QString kKey = QStringLiteral("Billing__tbZevaDoctorsPostingKey");

// One fee payment line with what the lists and the posting need of it.
struct FeeItem {
    bool inPatient = true;
    qint64 lineId = 0;
    QVariant transDate;
    QString doctor, doctorName, bankAccount, idNum, pxName;
    Money paid = 0; // the line's amount: what reached the hospital
    Money tax = 0;  // withheld on the doctor's behalf by the payer
    Money rate = 0; // the withholding rate in percent
    QString disbursementType;
    bool receivable = false;
    QString tender; // CA, CH, CD
    QVariant tenderDate;
    qint64 clearingDays = 0;
    Money chargePercent = 0;
    QString remarks;

    Money gross() const { return paid + tax; }
    // The bank's part of what came in through a card or a check: exact and
    // rounded once half away from zero, as the reports' Percent formula.
    Money charge() const { return moneyScaled(paid, chargePercent.raw(), 100 * kMoneyScale, 2); }
    Money net() const { return paid - charge(); }
};

using reportdays::dayAfterOf;
using reportdays::dayStartOf;

// Patient code, then yymmdd of the To date, then the transaction type: each
// tender of a period has its own document (out-patients' cash, check and
// card postings of one To date are three documents, each unposted alone).
QString docNumber(const QString &patient, const QVariant &toIso, const QString &type)
{
    const QString d = str(toIso);
    return patient + d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2) + type;
}

QVariant requiredDate(const ProcContext &ctx, const QVariantList &a, int i, const QString &what)
{
    const QVariant d = date(ctx, a, i, what);
    if (d.isNull())
        fail(ctx, QStringLiteral("the %1 is empty").arg(what));
    return d;
}

QString code(const ProcContext &ctx, const QVariantList &a, int i, const QStringList &allowed, const QString &what)
{
    const QString c = trimmed(a, i).toUpper();
    if (!allowed.contains(c))
        fail(ctx, QStringLiteral("'%1' is not a %2 (%3)").arg(trimmed(a, i), what, allowed.join(QStringLiteral(", "))));
    return c;
}

// Undisbursed fee payments of one line table: in a period, or of one doctor
// and visit up to a day. Read through the TransDate or the IDNum index.
QList<FeeItem> feeItems(ProcContext &ctx, bool inPatient, const QString &from, const QString &before,
                        const QString &idNum = QString())
{
    QString where;
    QVariantList params;
    if (idNum.isEmpty()) {
        where = QStringLiteral("l.TransDate >= ? AND l.TransDate < ?");
        params = {from, before};
    } else {
        where = QStringLiteral("l.IDNum = ? AND l.TransDate < ?");
        params = {idNum, before};
    }
    const ResultSet rs = ctx.query(
        QStringLiteral(
            "SELECT l.LineID AS LineID, l.TransDate AS TransDate, l.ItemID AS ItemID, l.IDNum AS IDNum, "
            "l.Amount AS Amount, coalesce(l.WithholdingTax, 0) AS WTax, coalesce(l.WithholdingRate, 0) AS WRate, "
            "coalesce(l.DisbursementType, '') AS DisbType, "
            "coalesce(t.TenderType, CASE WHEN coalesce(r.CheckNum, '') <> '' THEN 'CH' ELSE 'CA' END) AS Tender, "
            "coalesce(t.TenderDate, r.Transdate, l.TransDate) AS TenderDate, coalesce(t.ClearingDays, 0) AS Days, "
            "coalesce(t.ChargePercent, 0) AS Pct, coalesce(t.Remarks, r.CheckNum, '') AS Remarks, "
            "CASE WHEN trim(coalesce(d.LastName, '')) = '' THEN '' ELSE %3 END AS DocName, "
            "coalesce(d.BankAccount, '') AS Bank, CASE WHEN m.HospNum IS NULL THEN '' ELSE %4 END AS PxName, "
            "CASE WHEN z.IDNum IS NULL THEN 0 ELSE 1 END AS Receivable "
            "FROM %1 l "
            "LEFT JOIN Billing__tbCashORMaster r ON r.RefNum = l.RefNum "
            "LEFT JOIN Billing__tbCashORTender t ON t.RefNum = l.RefNum "
            "LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = l.ItemID "
            "LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = l.HospNum "
            "LEFT JOIN Billing__tbZevaMaster z ON z.IDNum = l.IDNum "
            "WHERE %2 AND l.DrCr = 'P' AND l.LGRP = 'S' AND l.DocNumber IS NULL "
            "AND coalesce(l.ItemID, '') <> '' "
            "ORDER BY l.TransDate, l.LineID")
            .arg(idNum.isEmpty() ? periodLineTable(ctx, inPatient, from) : allLinesTable(ctx, inPatient), where,
                 lastFirstSql(u"d"), fullNameSql(u"m")),
        params);
    QList<FeeItem> out;
    for (const auto &r : rs.rows) {
        FeeItem f;
        f.inPatient = inPatient;
        f.lineId = r.at(0).toLongLong();
        f.transDate = r.at(1);
        f.doctor = str(r.at(2)).trimmed();
        f.idNum = str(r.at(3)).trimmed();
        f.paid = moneyFromColumn(r.at(4));
        f.tax = moneyFromColumn(r.at(5));
        f.rate = moneyFromColumn(r.at(6));
        f.disbursementType = str(r.at(7)).trimmed().toUpper();
        f.tender = str(r.at(8)).trimmed().toUpper();
        f.tenderDate = r.at(9);
        f.clearingDays = r.at(10).toLongLong();
        f.chargePercent = moneyFromColumn(r.at(11));
        f.remarks = str(r.at(12)).trimmed();
        // A doctor without a name on file is listed by his code.
        const QString doctorName = str(r.at(13));
        f.doctorName = doctorName.isEmpty() ? f.doctor : doctorName;
        f.bankAccount = str(r.at(14)).trimmed();
        f.pxName = str(r.at(15));
        f.receivable = r.at(16).toInt() != 0;
        out << f;
    }
    return out;
}

// The header of a document number: none, posted (a user stamped it) or
// still being posted in the caller's transaction.
enum class HeaderState { None, Pending, Posted };
HeaderState headerState(ProcContext &ctx, const QString &doc)
{
    const ResultSet rs =
        ctx.query(QStringLiteral("SELECT coalesce(UserID, '') FROM %1 WHERE DocNumber = ?").arg(kHeader), {doc});
    if (rs.rows.empty())
        return HeaderState::None;
    return str(rs.rows.front().at(0)).trimmed().isEmpty() ? HeaderState::Pending : HeaderState::Posted;
}

// Marks the item as disbursed under DOC and records what it paid out.
void stamp(ProcContext &ctx, const FeeItem &f, const QString &doc, const QString &postingDate)
{
    // A settled visit's payment may lie in the archive, under its number.
    const long long n = stampLines(ctx, lineKind(f.inPatient), QStringLiteral("DocNumber = ?, DocPostingDate = ?"),
                                   {doc, postingDate}, QStringLiteral("LineID = ? AND DocNumber IS NULL"), {f.lineId});
    if (n != 1)
        fail(ctx, QStringLiteral("the fee payment of doctor '%1' on '%2' was disbursed meanwhile").arg(f.doctor, f.idNum));
    ctx.exec(QStringLiteral("INSERT INTO %1 (DocNumber, LineTable, LineID, DoctorID, IDNum, Amount, WithholdingTax, "
                            "NetAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(kDetail),
             {doc, f.inPatient ? QStringLiteral("I") : QStringLiteral("O"), f.lineId, f.doctor, f.idNum,
              moneyValue(f.gross()), moneyValue(f.tax), moneyValue(f.net())});
}

// sp_Bill_DoctorsReport_Card / _Check '<from>', '<to>', '<I|O>' (read-only):
// the undisbursed fee payments of the period paid by card (check), each
// with its LineID: the posting disburses exactly the lines listed.
void listTender(ProcContext &ctx, const QVariantList &a, const QString &tender)
{
    const bool card = tender == QLatin1String("CD");
    const QVariant from = requiredDate(ctx, a, 0, QStringLiteral("From date"));
    const QVariant to = requiredDate(ctx, a, 1, QStringLiteral("To date"));
    const bool inPatient = trimmed(a, 2).toUpper() != QLatin1String("O");
    const QString kind = card ? QStringLiteral("Card") : QStringLiteral("Check");
    ResultSet out;
    out.columns = {QStringLiteral("TransDate"),    QStringLiteral("BankAccount"),   QStringLiteral("ItemID"),
                   QStringLiteral("DoctorName"),   QStringLiteral("IDNum"),         QStringLiteral("PxName"),
                   QStringLiteral("Amount"),       QStringLiteral("WithholdingTax"), QStringLiteral("WTax"),
                   kind + QStringLiteral("Percentage"), QStringLiteral("NetAmount"), kind + QStringLiteral("Date"),
                   kind + QStringLiteral("Day"),   kind + QStringLiteral("Remarks"), QStringLiteral("LineID")};
    for (const FeeItem &f : feeItems(ctx, inPatient, dayStartOf(from), dayAfterOf(to))) {
        if (f.tender != tender)
            continue;
        out.rows.push_back({f.transDate, f.bankAccount, f.doctor, f.doctorName, f.idNum, f.pxName,
                            moneyValue(f.gross()), moneyValue(f.rate), moneyValue(f.tax),
                            moneyValue(f.chargePercent), moneyValue(f.net()), f.tenderDate, f.clearingDays,
                            f.remarks, f.lineId});
    }
    ctx.addResult(out);
}

// The patient groups of the final posting, all of cash payments: in-patients
// registered as receivable accounts, cash patients (in-patients who are
// not), receivable-patient payments tagged "AR" by the allocation (either
// line table), out-patients.
struct Group {
    const char *name, *patient, *type;
};
constexpr Group kGroups[] = {{"sp_ZEVA_PostDisbursement", "I", "CC"},
                             {"sp_ZEVA_PostDisbursement_Cash", "C", "CA"},
                             {"sp_ZEVA_PostDisbursement_AR", "A", "AR"},
                             {"sp_ZEVA_PostDisbursement_OP", "O", "CC"}};

// Whether the cash group of PATIENT has payments in the in-patient (or
// out-patient) line table: out-patients only the one, in-patients and cash
// patients only the other, AR patients both.
bool groupReads(const QString &patient, bool inPatient)
{
    if (patient == QLatin1String("O"))
        return !inPatient;
    if (patient == QLatin1String("I") || patient == QLatin1String("C"))
        return inPatient;
    return true;
}

bool inGroup(const FeeItem &f, const QString &patient)
{
    if (f.tender != QLatin1String("CA"))
        return false;
    const bool ar = f.disbursementType == QLatin1String("AR");
    if (patient == QLatin1String("A"))
        return ar;
    if (ar)
        return false;
    if (patient == QLatin1String("O"))
        return !f.inPatient;
    return f.inPatient && f.receivable == (patient == QLatin1String("I"));
}

struct PostingKey {
    QVariant from, to;
    QString employee, type, patient, doc;
};

PostingKey postingKey(const ProcContext &ctx, const QVariantList &a)
{
    PostingKey k;
    k.from = requiredDate(ctx, a, 0, QStringLiteral("From date"));
    k.to = requiredDate(ctx, a, 1, QStringLiteral("To date"));
    k.employee = trimmed(a, 2);
    k.type = code(ctx, a, 3,
                  {QStringLiteral("CA"), QStringLiteral("AR"), QStringLiteral("CC"), QStringLiteral("CH"),
                   QStringLiteral("CD")},
                  QStringLiteral("transaction type"));
    k.patient = code(ctx, a, 4, {QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("C"), QStringLiteral("A")},
                     QStringLiteral("patient group"));
    k.doc = docNumber(k.patient, k.to, k.type);
    return k;
}

// A posting's period ends in the dates a clerk can post to: a period end
// of 12/31/9999 would take the document number of the 1999 period. Its
// From date only bounds what is read.
void requirePostingPeriod(const ProcContext &ctx, const PostingKey &k)
{
    requirePostingDate(ctx, k.to, QStringLiteral("To date"));
}

// Who posted the key, and when; no row when it was never posted. A key of
// the same document number (another From date) counts as posted.
ResultSet postedBy(ProcContext &ctx, const PostingKey &k)
{
    ResultSet rs = ctx.query(QStringLiteral("SELECT UserId AS UserId, DatePosted AS DatePosted FROM %1 "
                                            "WHERE FromDate = ? AND ToDate = ? AND TypeCode = ? AND PatientCode = ? "
                                            "ORDER BY DatePosted")
                                 .arg(kKey),
                             {k.from, k.to, k.type, k.patient});
    if (rs.rows.empty())
        rs = ctx.query(QStringLiteral("SELECT UserID AS UserId, TransDate AS DatePosted FROM %1 "
                                      "WHERE DocNumber = ? AND UserID IS NOT NULL")
                           .arg(kHeader),
                       {k.doc});
    return rs;
}

// The posting's header (completing the one a stamping opened) and its key,
// once its fee payments are stamped under the key's document number.
void recordPosting(ProcContext &ctx, const PostingKey &k)
{
    const qint64 items =
        scalar(ctx, QStringLiteral("SELECT count(*) FROM %1 WHERE DocNumber = ?").arg(kDetail), {k.doc}).toLongLong();
    if (items == 0)
        fail(ctx, QStringLiteral("no fee payment was disbursed under %1; nothing was posted").arg(k.doc));
    const QString now = ctx.now();
    if (headerState(ctx, k.doc) == HeaderState::Pending)
        ctx.exec(QStringLiteral("UPDATE %1 SET UserID = ?, TypeCode = ?, TransDate = ? WHERE DocNumber = ?").arg(kHeader),
                 {k.employee, k.type, now, k.doc});
    else
        ctx.exec(QStringLiteral("INSERT INTO %1 (DocNumber, FromDate, ToDate, DoctorID, CopyCode, PatientCode, "
                                "TypeCode, UserID, TransDate) VALUES (?, ?, ?, '', '3', ?, ?, ?, ?)")
                     .arg(kHeader),
                 {k.doc, k.from, k.to, k.patient, k.type, k.employee, now});
    ctx.exec(QStringLiteral("INSERT INTO %1 (FromDate, ToDate, UserId, TypeCode, PatientCode, DatePosted) "
                            "VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(kKey),
             {k.from, k.to, k.employee, k.type, k.patient, now});
}

// Refused when the key or its document was posted before.
void refuseKeyPosted(ProcContext &ctx, const PostingKey &k)
{
    const ResultSet before = postedBy(ctx, k);
    if (!before.rows.empty())
        fail(ctx, QStringLiteral("%1 to %2 is already posted by %3 (disbursement %4)")
                       .arg(str(k.from).left(10), str(k.to).left(10), str(before.rows.front().at(0)), k.doc));
}

// The stampings below are whole postings: each stamps its fee payments and
// writes the header and the key in the same step, so no call can leave fee
// payments stamped under a document nobody can list or unpost. The older
// calls without the posting's key are refused.
void refuseStampingAlone(const ProcContext &ctx, const QVariantList &a, int needed, const QString &form)
{
    if (a.size() < needed)
        fail(ctx, QStringLiteral("fee payments are disbursed only with their posting record: call it as %1 %2; "
                                 "nothing was changed")
                      .arg(ctx.procedure(), form));
}

// sp_ZEVA_PostDisbursement[_Cash|_AR|_OP] '<from>','<to>','<doctor>','<copy>','<emp>','<type>':
// disburses the group's undisbursed cash payments of the period (of one
// doctor when given) and records the posting under the key (period, type,
// the group's patient code).
void postDisbursement(ProcContext &ctx, const QVariantList &a, const Group &g)
{
    refuseStampingAlone(ctx, a, 6, QStringLiteral("'<from>', '<to>', '<doctor>', '<copy>', '<employee>', '<type>'"));
    const QString doctor = trimmed(a, 2);
    const QString copy = code(ctx, a, 3, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                              QStringLiteral("copy code"));
    PostingKey k = postingKey(ctx, {a.value(0), a.value(1), a.value(4), a.value(5), QLatin1String(g.patient)});
    requirePostingPeriod(ctx, k);
    k.employee = requireUser(ctx, k.employee);
    refuseKeyPosted(ctx, k);
    if (headerState(ctx, k.doc) != HeaderState::None)
        fail(ctx, QStringLiteral("disbursement %1 is already posted").arg(k.doc));
    const QString patient = k.patient;
    int stamped = 0;
    for (const bool inPatient : {true, false}) {
        if (!groupReads(patient, inPatient))
            continue;
        for (const FeeItem &f : feeItems(ctx, inPatient, dayStartOf(k.from), dayAfterOf(k.to))) {
            if (!inGroup(f, patient) || (!doctor.isEmpty() && f.doctor.compare(doctor, Qt::CaseInsensitive) != 0))
                continue;
            stamp(ctx, f, k.doc, str(k.to));
            ++stamped;
        }
    }
    if (stamped == 0)
        fail(ctx, QStringLiteral("no undisbursed fee payment from %1 to %2%3; nothing was posted")
                       .arg(str(k.from).left(10), str(k.to).left(10),
                            doctor.isEmpty() ? QString() : QStringLiteral(" for doctor '%1'").arg(doctor)));
    ctx.exec(QStringLiteral("INSERT INTO %1 (DocNumber, FromDate, ToDate, DoctorID, CopyCode, PatientCode, TypeCode, "
                            "UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?)")
                 .arg(kHeader),
             {k.doc, k.from, k.to, doctor, copy, patient, k.type, ctx.now()});
    recordPosting(ctx, k);
}

// sp_ZEVA_Update_DocPostingDate(_Card) '<from>','<to>','<emp>','<I|O>','<line ids>':
// posts a check (card) list: disburses exactly the listed fee payments
// (their LineID, comma-separated, as the list gave them) and records the
// posting. A line that is not an undisbursed payment of the kind in the
// period refuses the whole list.
void postTenderList(ProcContext &ctx, const QVariantList &a, const QString &tender)
{
    const bool card = tender == QLatin1String("CD");
    refuseStampingAlone(ctx, a, 5, QStringLiteral("'<from>', '<to>', '<employee>', '<I|O>', '<line numbers>'"));
    const QString patient = code(ctx, a, 3, {QStringLiteral("I"), QStringLiteral("O")}, QStringLiteral("patient group"));
    PostingKey k = postingKey(ctx, {a.value(0), a.value(1), a.value(2), tender, patient});
    requirePostingPeriod(ctx, k);
    k.employee = requireUser(ctx, k.employee);
    QList<qint64> ids;
    for (const QString &part : str(a.value(4)).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id <= 0)
            fail(ctx, QStringLiteral("'%1' is not a line number").arg(part.trimmed()));
        if (!ids.contains(id))
            ids << id;
    }
    if (ids.isEmpty())
        fail(ctx, QStringLiteral("no line is listed; nothing was posted"));
    refuseKeyPosted(ctx, k);
    QHash<qint64, FeeItem> open;
    for (const FeeItem &f : feeItems(ctx, patient == QLatin1String("I"), dayStartOf(k.from), dayAfterOf(k.to)))
        if (f.tender == tender)
            open.insert(f.lineId, f);
    for (const qint64 id : ids) {
        const auto it = open.constFind(id);
        if (it == open.cend())
            fail(ctx, QStringLiteral("line %1 is not an undisbursed %2 payment from %3 to %4 (disbursed meanwhile?); "
                                      "nothing was posted")
                           .arg(id)
                           .arg(card ? QStringLiteral("card") : QStringLiteral("check"), str(k.from).left(10),
                                str(k.to).left(10)));
        stamp(ctx, *it, k.doc, str(k.to));
    }
    recordPosting(ctx, k);
}

// sp_Zeva_CheckDocPosted '<from>', '<to>', '<emp>', '<type>', '<patient>' (read-only).
void checkDocPosted(ProcContext &ctx, const QVariantList &a)
{
    ResultSet rs = postedBy(ctx, postingKey(ctx, a));
    rs.columns = {QStringLiteral("UserId"), QStringLiteral("DatePosted")};
    ctx.addResult(rs);
}

// sp_Zeva_DisbursementTotal '<from>', '<to>', '<emp>', '<type>', '<patient>'[, '<doctor>']
// (read-only): what the posting or unposting of the key would touch, for the
// question the window asks first. Posted: the document's fee payments.
// Otherwise the undisbursed payments of the period the posting would take:
// the group's cash payments (of the doctor when given), or every card
// (check) payment of the patient group.
void disbursementTotal(ProcContext &ctx, const QVariantList &a)
{
    const PostingKey k = postingKey(ctx, a.mid(0, 5));
    const QString doctor = trimmed(a, 5);
    const bool posted = !postedBy(ctx, k).rows.empty();
    qint64 items = 0;
    Money gross = 0, net = 0;
    if (posted) {
        const ResultSet rs = ctx.query(QStringLiteral("SELECT count(*), coalesce(sum(Amount), 0), "
                                                      "coalesce(sum(NetAmount), 0) FROM %1 WHERE DocNumber = ?")
                                           .arg(kDetail),
                                       {k.doc});
        items = rs.rows.front().at(0).toLongLong();
        gross = moneyFromColumn(rs.rows.front().at(1));
        net = moneyFromColumn(rs.rows.front().at(2));
    } else {
        const bool list = k.type == QLatin1String("CH") || k.type == QLatin1String("CD");
        for (const bool inPatient : {true, false}) {
            if (list ? inPatient != (k.patient == QLatin1String("I")) : !groupReads(k.patient, inPatient))
                continue;
            for (const FeeItem &f : feeItems(ctx, inPatient, dayStartOf(k.from), dayAfterOf(k.to))) {
                if (list ? f.tender != k.type : !inGroup(f, k.patient))
                    continue;
                if (!doctor.isEmpty() && f.doctor.compare(doctor, Qt::CaseInsensitive) != 0)
                    continue;
                ++items;
                gross += f.gross();
                net += f.net();
            }
        }
    }
    ctx.addResult(oneRow({QStringLiteral("DocNumber"), QStringLiteral("Posted"), QStringLiteral("Items"),
                          QStringLiteral("Amount"), QStringLiteral("NetAmount")},
                         {k.doc, posted ? 1 : 0, items, moneyValue(gross), moneyValue(net)}));
}

// sp_Zeva_PostDoctorsReport '<from>', '<to>', '<emp>', '<type>', '<patient>':
// records a posting whose fee payments are stamped under the key's
// document. The postings above record themselves, so this refuses unless a
// document was stamped some other way (and then never twice).
void postDoctorsReport(ProcContext &ctx, const QVariantList &a)
{
    PostingKey k = postingKey(ctx, a);
    requirePostingPeriod(ctx, k);
    k.employee = requireUser(ctx, k.employee);
    refuseKeyPosted(ctx, k);
    recordPosting(ctx, k);
}

// sp_Zeva_UnpostDisbursement(_AR) '<from>', '<to>', '<emp>', '<type>', '<patient>':
// takes back exactly what the posting of the key changed: the stamps of its
// fee payments, its detail rows, header and key. Any user may unpost.
void unpostDisbursement(ProcContext &ctx, const QVariantList &a)
{
    const PostingKey k = postingKey(ctx, a);
    const long long keys = ctx.exec(
        QStringLiteral("DELETE FROM %1 WHERE FromDate = ? AND ToDate = ? AND TypeCode = ? AND PatientCode = ?").arg(kKey),
        {k.from, k.to, k.type, k.patient});
    if (keys == 0)
        fail(ctx, QStringLiteral("nothing is posted for %1 to %2 (type %3, patient group %4); nothing was unposted")
                       .arg(str(k.from).left(10), str(k.to).left(10), k.type, k.patient));
    // A line keeps its number in the archive of its kind: its stamp is taken
    // back there too.
    for (const bool inPatient : {true, false})
        stampLines(ctx, lineKind(inPatient), QStringLiteral("DocNumber = NULL, DocPostingDate = NULL"), {},
                   QStringLiteral("LineID IN (SELECT LineID FROM %1 WHERE DocNumber = ? AND LineTable = ?) AND DocNumber = ?")
                       .arg(kDetail),
                   {k.doc, inPatient ? QStringLiteral("I") : QStringLiteral("O"), k.doc});
    ctx.exec(QStringLiteral("DELETE FROM %1 WHERE DocNumber = ?").arg(kDetail), {k.doc});
    ctx.exec(QStringLiteral("DELETE FROM %1 WHERE DocNumber = ?").arg(kHeader), {k.doc});
}

} // namespace

void registerDisbursementProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_Bill_DoctorsReport_Card"), 3, 3,
                      [](ProcContext &c, const QVariantList &a) { listTender(c, a, QStringLiteral("CD")); },
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Bill_DoctorsReport_Check"), 3, 3,
                      [](ProcContext &c, const QVariantList &a) { listTender(c, a, QStringLiteral("CH")); },
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_Update_DocPostingDate_Card"), 3, 5,
                      [](ProcContext &c, const QVariantList &a) { postTenderList(c, a, QStringLiteral("CD")); }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_Update_DocPostingDate"), 3, 5,
                      [](ProcContext &c, const QVariantList &a) { postTenderList(c, a, QStringLiteral("CH")); }, ProcAccess::Writes);
    for (const Group &g : kGroups)
        registerProcedure(db, QLatin1String(g.name), 4, 6,
                          [&g](ProcContext &c, const QVariantList &a) { postDisbursement(c, a, g); }, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_CheckDocPosted"), 5, 5, checkDocPosted, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_DisbursementTotal"), 5, 6, disbursementTotal, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_PostDoctorsReport"), 5, 5, postDoctorsReport, ProcAccess::Writes);
    // The two names unpost alike: the key says what was posted.
    registerProcedure(db, QStringLiteral("sp_Zeva_UnpostDisbursement"), 5, 5, unpostDisbursement, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_UnpostDisbursement_AR"), 5, 5, unpostDisbursement, ProcAccess::Writes);
}

} // namespace srv
