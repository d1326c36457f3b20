/*
 * Shows the companies listed for an id in frmSearchCompany and resolves the chosen code in
 * tbCoCompany. A code not on file still counts as a choice: it is kept as AccountNum under the
 * name PERSONAL. The fields are written only after the window reports a valid choice.
 */
#include "lookup/clsMultipleCompany.h"

#include "lookup/frmSearchCompany.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

bool clsMultipleCompany::Validate(const QString &IDNum)
{
    auto &f = forms::get<frmSearchCompany>();
    f.SearchCaption = QStringLiteral("Companies");
    f.Criteria = QString();
    f.Query = ProcCall(QStringLiteral("billing..sp_Zeva_SearchMultipleCompany"), {IDNum});
    f.showModal();
    if (!f.Valid)
        return false;
    const QString code = f.ResultCode;
    db::Recordset rs = SharedConnection().execute(
        Statement("select * from BUILD_FILE..tbCoCompany where AccountNum = ?", {code}));
    if (rs.eof()) {
        AccountNum = code;
        Company = QStringLiteral("PERSONAL");
    } else {
        AccountNum = rs.text(QStringLiteral("AccountNum"));
        Company = rs.text(QStringLiteral("Company"));
    }
    return true;
}
