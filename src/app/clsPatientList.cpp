#include "app/clsPatientList.h"

#include "platform/db/SharedConnection.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

clsPatientList &PatientListRef::operator*() const
{
    static clsPatientList instance;
    return instance;
}

clsPatientList *PatientListRef::operator->() const
{
    return &**this;
}

void clsPatientList::Update_LogFile(const QString &EmployeeID, const QString &Remarks)
{
    db::Connection &c = SharedConnection();
    QString text;
    bool open = false;
    {
        // The newest open row (highest sequence) is the one the log
        // procedure writes to: read that row's remarks, whatever order the
        // rows were stored in.
        db::Recordset rs = c.execute(Statement("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = ? and LogOutDate is "
                                               "null Order By logsequence Desc;", {EmployeeID}));
        if (!rs.eof()) {
            open = true;
            text = rs.text(QStringLiteral("Remarks"));
        }
    }
    // Without an open row the old remarks are unknown: sending the remark
    // alone would replace nothing, sending "" would drop it, so skip.
    if (!open)
        return;
    text += Remarks;
    c.execute(ProcCall(QStringLiteral("Billing..sp_Billing_UpdateLogRemarks"), {EmployeeID, text}));
}
