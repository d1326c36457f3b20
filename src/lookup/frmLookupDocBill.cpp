#include "lookup/frmLookupDocBill.h"

#include "platform/runtime/ProcCall.h"

#include <QRegularExpression>

QString frmLookupDocBill::statement(const QString &search) const
{
    return ProcCall(QStringLiteral("Build_File..sp_Bui_SearchDoctorBill"), {QString::number(LookupType), search});
}

bool frmLookupDocBill::isValidCode(const QString &code) const
{
    // An item id is a whole number the 16-bit item code can hold.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d{1,5}\\s*$"));
    return digits.match(code).hasMatch() && code.trimmed().toInt() <= 32767;
}
