/*
 * Finds an item by running the caller's exact query and falls back on the search list when that
 * gives no code. The caller must set sqlQuery, SQLQuerySearch and HelpCaption before
 * Help_FindItem. The other methods each make one stored procedure call for a rate, a section check
 * or a fee update.
 */
#include "lookup/clsHELP.h"

#include "lookup/frmHelpSearch.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

namespace {
const QString RateFormat = QStringLiteral("######0.00");
} // namespace

bool clsHELP::Help_FindItem(const QString &strItem, const QString &strRevenueID)
{
    // Emptied first, so a cancelled list leaves no values of an earlier item. strItem only fills
    // the list's search text; the exact query must already name the item.
    ItemCode.clear();
    ItemDescription.clear();
    ItemAmount.clear();
    db::Recordset rs = SharedConnection().execute(db::HandWritten(sqlQuery));
    // A first row without a code names no item: the list is shown instead.
    if (!rs.eof() && !rs.isNull(QStringLiteral("code"))) {
        ItemCode = rs.text(QStringLiteral("code"));
        ItemDescription = rs.text(QStringLiteral("Description"));
        // RateF is read only when a revenue id is given, so a query without that column works with
        // an empty id. An item from the list gets its rate through GetAmount instead.
        if (!strRevenueID.isEmpty())
            ItemAmount = Format(rs.value(QStringLiteral("RateF")), RateFormat);
        return true;
    }
    auto &f = forms::get<frmHelpSearch>();
    f.GetCaption = HelpCaption;
    f.SQL_Command = SQLQuerySearch;
    f.SearchString = strItem;
    f.showModal();
    if (!f.isSelectOk)
        return false;
    ItemCode = f.code;
    ItemDescription = f.Description;
    if (!strRevenueID.isEmpty())
        ItemAmount = GetAmount(strRevenueID, ItemCode);
    return true;
}

QString clsHELP::GetAmount(const QString &strRevID, const QString &strCode)
{
    QString result = QStringLiteral("0.00");
    db::Recordset rs = SharedConnection().execute(
        ProcCall(QStringLiteral("Build_file.dbo.Help_SearchExams"), {QStringLiteral("1"), strRevID, strCode}));
    // A missing row and a null rate both give "0.00"; a rate of 1250.5 gives "1250.50".
    if (!rs.eof() && !rs.isNull(QStringLiteral("RateE")))
        result = Format(rs.value(QStringLiteral("RateE")), RateFormat);
    return result;
}

bool clsHELP::SectionExists(const QString &strGRevenueID, const QString &strGSectionID)
{
    // The section goes before the revenue id here, the reverse of this method's own parameters.
    db::Recordset rs = SharedConnection().execute(
        ProcCall(QStringLiteral("Build_file.dbo.Help_SearchSection"), {QStringLiteral("1"), strGSectionID, strGRevenueID})
            .tail(QStringLiteral(" ")));
    return !rs.eof();
}

bool clsHELP::Update_ProfFee(const QString &strRevenueID, const QString &strExamID, double fltProfFeeA,
                             double fltProfFeeB, double fltProfFeeC, double fltProfFeeD,
                             double fltProfFeeE)
{
    ProcCall call(QStringLiteral("Build_file..sp_Update_ProfFee"), {strRevenueID, strExamID}, QStringLiteral(",  "));
    // Fifteen significant digits drop binary rounding noise: 0.1 + 0.2 is sent as 0.3. The decimal
    // point does not depend on the locale.
    for (double fee : {fltProfFeeA, fltProfFeeB, fltProfFeeC, fltProfFeeD, fltProfFeeE})
        call.arg(QString::number(fee, 'g', 15));
    // The call as always sent, a blank after its last value.
    call.tail(QStringLiteral(" "));
    try {
        SharedConnection().execute(call);
    } catch (const db::Error &e) {
        forms::MsgBox(QStringLiteral("ERROR") + e.message());
        return false;
    }
    return true;
}
