/*
 * Totals a visit's bill and looks up codes in the database, through three helpers that clsBilling
 * owns. The helpers hold a pointer to clsBilling's connection member, not connections of their
 * own, so one InitConnection call serves them all and has to come before the first query. Queries
 * reach the connection through need, which throws when none is set. The pickers and validators
 * copy the row found into their public members; on false the members keep what an earlier call
 * left there, so callers must test the result before reading them.
 */
#include "platform/components/billing/clsBilling.h"

#include "platform/components/patientsearch/DataSource.h"
#include "platform/components/patientsearch/clsPatientSearch.h"
#include "platform/components/picker/PickList.h"
#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QFileInfo>

using components::PickColumn;
using components::pickRow;

namespace {

QString q(const QString &text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

// Both the pointer and the shared_ptr behind it are tested, as the latter stays empty until
// InitConnection has run. The returned reference does not keep the connection alive, so use it at
// once and do not store it.
db::Connection &need(const billing::ConnectionRef *c)
{
    if (!c || !*c)
        throw db::Error(QStringLiteral("The billing component has no connection."));
    return **c;
}

// A column that is null or missing from the row comes back as an empty string, not as an error, so
// a misspelt name goes unnoticed.
QString field(const QVariantMap &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toString();
}

} // namespace

namespace billing {

// --- clsAR -----------------------------------------------------------------

// The visit's lines, live and archived, summed by the server.
Currency clsAR::sum(const QString &IDNum, const QString &part)
{
    // When the procedure returns no row the result is a default Currency, not an error.
    db::Recordset rs = need(m_connection)
                           .execute(ProcCall(QStringLiteral("Billing..spZeva_VisitLineTotal"), {IDNum.trimmed(), part}));
    return rs.eof() ? Currency() : Currency::fromVariant(rs.value(QStringLiteral("Total")));
}

Currency clsAR::HospitalBill(const QString &IDNum)
{
    return sum(IDNum, QStringLiteral("H"));
}

Currency clsAR::MedicalFee(const QString &IDNum)
{
    return sum(IDNum, QStringLiteral("F"));
}

Currency clsAR::OpenHospitalBill(const QString &IDNum)
{
    return sum(IDNum, QStringLiteral("OH"));
}

Currency clsAR::OpenMedicalFee(const QString &IDNum)
{
    return sum(IDNum, QStringLiteral("OF"));
}

// --- clsSearch -------------------------------------------------------------

db::Connection &clsSearch::connection()
{
    return need(m_connection);
}

bool clsSearch::SearchCompany(const QString &Code)
{
    // pickRow gets the full list together with the search text, so the matching is its job and not
    // the query's. AccountType is shown to help the choice but not kept.
    const auto r = pickRow(connection(),
                           QStringLiteral("Select AccountNum, Company, AccountType From Build_File..tbCoCompany "
                                          "Order By Company"),
                           QStringLiteral("Companies"),
                           {{QStringLiteral("AccountNum"), QStringLiteral("Account #")},
                            {QStringLiteral("Company"), QStringLiteral("Company")},
                            {QStringLiteral("AccountType"), QStringLiteral("Type")}},
                           Code);
    if (!r)
        return false;
    CompanyCode = field(*r, "AccountNum");
    CompanyName = field(*r, "Company");
    return true;
}

bool clsSearch::SearchBusinessClass(const QString &Text)
{
    const auto r = pickRow(connection(),
                           QStringLiteral("Select Code, Classification From Build_File..tbCoBusinessClass "
                                          "Order By Classification"),
                           QStringLiteral("Business Classes"),
                           {{QStringLiteral("Code"), QStringLiteral("Code")},
                            {QStringLiteral("Classification"), QStringLiteral("Classification")}},
                           Text);
    if (!r)
        return false;
    BusinessClassCode = field(*r, "Code");
    BusinessClass = field(*r, "Classification");
    return true;
}

bool clsSearch::SearchSectionHead(const QString &Text)
{
    const auto r = pickRow(connection(),
                           QStringLiteral("Select code, Name, Title From Build_File..tbCoSectionHead Order By Name"),
                           QStringLiteral("Section Heads"),
                           {{QStringLiteral("code"), QStringLiteral("Code")}, {QStringLiteral("Name"), QStringLiteral("Name")},
                            {QStringLiteral("Title"), QStringLiteral("Title")}},
                           Text);
    if (!r)
        return false;
    // ResultCode is also written by SearchGuarantor, which leaves SectionHead and SectionHeadTitle
    // alone, so read the three together before another search runs.
    ResultCode = field(*r, "code");
    SectionHead = field(*r, "Name");
    SectionHeadTitle = field(*r, "Title");
    return true;
}

bool clsSearch::SearchBarangay(const QString &Text)
{
    // A barangay's zone is its town; the collector is the one whose area it is.
    const auto r = pickRow(
        connection(),
        QStringLiteral("Select Distinct m.Barangay, m.Town, c.CollectorID From Patient_Data..tbMaster m "
                       "Left Join Billing..tbCashCollector c On c.Area = m.Town "
                       "Where isnull(m.Barangay, '') <> '' Order By m.Barangay, m.Town"),
        QStringLiteral("Barangays"),
        {{QStringLiteral("Barangay"), QStringLiteral("Barangay")}, {QStringLiteral("Town"), QStringLiteral("Zone")},
         {QStringLiteral("CollectorID"), QStringLiteral("Collector")}},
        Text);
    if (!r)
        return false;
    // The left join keeps barangays whose town has no collector, and CollectorID is then empty. A
    // town with two collectors gives two rows for the same barangay. CollectorName is not set here
    // and may still belong to an earlier SearchCollector.
    Zone = field(*r, "Town");
    Barangay = field(*r, "Barangay");
    CollectorID = field(*r, "CollectorID");
    return true;
}

bool clsSearch::SearchCollector(const QString &Code)
{
    const auto r = pickRow(connection(),
                           QStringLiteral("Select CollectorID, CollectorName, Area From Billing..tbCashCollector "
                                          "Order By CollectorName"),
                           QStringLiteral("Collectors"),
                           {{QStringLiteral("CollectorID"), QStringLiteral("Code")},
                            {QStringLiteral("CollectorName"), QStringLiteral("Name")},
                            {QStringLiteral("Area"), QStringLiteral("Area")}},
                           Code);
    if (!r)
        return false;
    CollectorID = field(*r, "CollectorID");
    CollectorName = field(*r, "CollectorName");
    return true;
}

bool clsSearch::SearchCoMaker(const QString &SearchText)
{
    // The rows come from a stored procedure, which must return columns named code and Name for the
    // picker and the copies below.
    const auto r = pickRow(
        connection(), ProcCall(QStringLiteral("Billing..sp_ZEVA_CoMakerList")), QStringLiteral("Co-Makers"),
        {{QStringLiteral("code"), QStringLiteral("Code")}, {QStringLiteral("Name"), QStringLiteral("Name")}}, SearchText);
    if (!r)
        return false;
    CoMakerCode = field(*r, "code");
    CoMakerDesc = field(*r, "Name");
    return true;
}

bool clsSearch::SearchGuarantor(const QString &Text)
{
    const auto r = pickRow(connection(),
                           QStringLiteral("Select GuarantorID, Name, Address From Patient_Data..tbPatientGuarantor "
                                          "Order By Name"),
                           QStringLiteral("Guarantors"),
                           {{QStringLiteral("GuarantorID"), QStringLiteral("Code")},
                            {QStringLiteral("Name"), QStringLiteral("Name")},
                            {QStringLiteral("Address"), QStringLiteral("Address")}},
                           Text);
    if (!r)
        return false;
    ResultCode = field(*r, "GuarantorID");
    return true;
}

bool clsSearch::SearchApprovedBy(const QString &Code)
{
    // isnull keeps one missing name part from turning the whole joined name into null. With no
    // first name and the last name Smith the server returns " Smith", and the trim below drops the
    // leading space.
    const auto r = pickRow(
        connection(),
        QStringLiteral("Select employeeid, isnull(firstname, '') + ' ' + isnull(lastname, '') as Name, Position "
                       "From password..tbpasswordmain Where isActive = 1 Order By lastname, firstname"),
        QStringLiteral("Approved By"),
        {{QStringLiteral("employeeid"), QStringLiteral("Code")}, {QStringLiteral("Name"), QStringLiteral("Name")},
         {QStringLiteral("Position"), QStringLiteral("Position")}},
        Code);
    if (!r)
        return false;
    ApprovedBy = field(*r, "employeeid");
    ApproveByName = field(*r, "Name").trimmed();
    return true;
}

bool clsSearch::SearchOPDForConsolidation(const QString &HospNum)
{
    // Visits already named as OPDIdnum by a tbPatient row are left out. The Is Not Null filter is
    // needed because a single null in the subquery makes Not In true for no row, which would empty
    // the list. The hospital number narrows the query itself, so the picker gets no search text.
    const auto r = pickRow(
        connection(),
        QStringLiteral("Select IDNum, convert(varchar(10), admdate, 101) as AdmDate, accountnum "
                       "From Patient_Data..tbOutPatient Where hospnum = %1 And IDNum Not In "
                       "(Select OPDIdnum From Patient_Data..tbPatient Where OPDIdnum Is Not Null) Order By admdate")
            .arg(q(HospNum.trimmed())),
        QStringLiteral("Out-Patient Visits"),
        {{QStringLiteral("IDNum"), QStringLiteral("OPD #")}, {QStringLiteral("AdmDate"), QStringLiteral("Date")},
         {QStringLiteral("accountnum"), QStringLiteral("Acct #")}},
        QString());
    if (!r)
        return false;
    IDNum = field(*r, "IDNum");
    return true;
}

// --- clsRevenueCode ----------------------------------------------------------

bool clsRevenueCode::ValidateRevenue(const QString &Code)
{
    const QString code = Code.trimmed();
    // A blank code is refused before need is called, so it gives false even without a connection
    // instead of throwing.
    if (code.isEmpty())
        return false;
    // A null isActive counts as active; only a stored 0 hides the code.
    db::Recordset rs = need(m_connection).execute(
        Statement("Select * From Build_File..tbCoRevenueCode Where RevenueID = ? And isnull(isActive, 1) <> 0", {code}));
    if (rs.eof())
        return false;
    RevenueID = rs.text(QStringLiteral("RevenueID"));
    Revenue = rs.text(QStringLiteral("Revenue"));
    if (Revenue.isEmpty())
        Revenue = rs.text(QStringLiteral("ItemName"));
    WithItems = rs.text(QStringLiteral("WithItems"));
    SearchInventory = rs.value(QStringLiteral("SearchInventory")).toInt() != 0;
    LocationID = rs.text(QStringLiteral("LocationID"));
    DrCr = rs.text(QStringLiteral("DrCr"));
    LGRP = rs.text(QStringLiteral("LGRP"));
    ARCode = rs.text(QStringLiteral("ARCode"));
    ARAdjustCode = rs.text(QStringLiteral("ARAdjustCode"));
    return true;
}

bool clsRevenueCode::ValidateZEVARevenue(const QString &Code)
{
    // Applies the same check as ValidateRevenue and fills the same members, as does
    // ValidateBillingRevenue, so a rule added there holds for all three names.
    return ValidateRevenue(Code);
}

bool clsRevenueCode::ValidateBillingRevenue(const QString &Code)
{
    return ValidateRevenue(Code);
}

db::Command clsRevenueCode::PostedTransactionsCommand(const QString &PatientType, const QString &Code, const QString &IDNum)
{
    // The procedure takes the visit before the code, the reverse of this method's parameters; all
    // are strings, so a swap would still compile. The command is only built here, not run, so no
    // connection is needed.
    return ProcCall(QStringLiteral("Billing..spZeva_PostedLinesOfCode"),
                    {PatientType.trimmed(), IDNum.trimmed(), Code.trimmed()});
}

bool clsRevenueCode::ValidatePostedTransactions(const QString &PatientType, const QString &Code, const QString &IDNum,
                                                const QString &refNum, const QString &itemId)
{
    // refNum and itemId are inputs and differ only in case from the members RefNum and ItemID,
    // which receive the line found. Unlike the first three arguments they are passed untrimmed.
    db::Recordset rs = need(m_connection)
                           .execute(ProcCall(QStringLiteral("Billing..spZeva_PostedLineStanding"),
                                             {PatientType.trimmed(), IDNum.trimmed(), Code.trimmed(), refNum, itemId}));
    if (rs.eof())
        return false;
    ItemID = rs.text(QStringLiteral("ItemID"));
    Quantity = Currency::fromVariant(rs.value(QStringLiteral("Quantity")));
    Amount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    RefNum = rs.text(QStringLiteral("RefNum"));
    AccountNum = rs.text(QStringLiteral("AccountNum"));
    return true;
}

} // namespace billing

// Members are initialised in declaration order, so the helpers are built before m_connection and
// may only store its address here. That address lies inside this very object, which is why copying
// is deleted in the class.
clsBilling::clsBilling() : clsAR(&m_connection), clsSearch(&m_connection), clsRevenueCode(&m_connection)
{
}

void clsBilling::InitConnection(const QString &ConnectionString)
{
    const QString file = DataSourceOf(ConnectionString);
    // The check comes before any assignment, so a failed call leaves the present connection in
    // place.
    if (!DataSourceExists(file))
        throw db::Error(QStringLiteral("The billing component cannot reach the database (%1).").arg(ConnectionString));
    const auto &shared = SharedConnectionPtr();
    // The data sources are compared, not the connection strings, so two different strings that
    // name the same source still lead to the shared connection. The helpers see the new value at
    // once, since they hold the member's address.
    if (shared && SameDataSource(DataSourceOf(shared->connectionString()), file))
        m_connection = shared;
    else
        m_connection = db::Connection::open(file);
}
