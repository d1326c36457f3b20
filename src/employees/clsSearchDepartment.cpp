/*
 * Finds a department by querying the server directly, and falls back on the modal list when the
 * answer is not exactly one row. Both ways fill the same two members, which keep their earlier
 * values when the user cancels the list.
 */
#include "employees/clsSearchDepartment.h"

#include "employees/frmARSearcher.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/ProcCall.h"

bool clsSearchDepartment::SearchDepartment(const QString &SearchText)
{
    db::Recordset rs = SharedConnection().execute(
        ProcCall(QStringLiteral("BILLING..sp_ZEVA_SearchDepartment"), {QStringLiteral("0"), SearchText}, QStringLiteral(",")));
    if (rs.recordCount() == 1) {
        m_code = rs.text(QStringLiteral("code"));
        m_description = rs.text(QStringLiteral("Description"));
        return true;
    }
    // None, or several that the code alone cannot tell apart: the list.
    auto &list = forms::get<frmARSearcher>();
    // These three must be set before showModal(), since the list reads them while loading.
    list.SearchCaption = QStringLiteral("List of Departments");
    list.Criteria = SearchText;
    list.Query = QStringLiteral("BILLING..sp_ZEVA_SearchDepartment '1','##'");
    list.showModal();
    if (!list.Valid)
        return false;
    m_code = list.ResultCode;
    m_description = list.Description;
    return true;
}
