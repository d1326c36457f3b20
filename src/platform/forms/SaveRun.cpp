#include "platform/forms/SaveRun.h"

#include "platform/db/Connection.h"
#include "platform/forms/Ui.h"

#include <exception>

namespace forms {

QString CurrentErrorText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

bool SaveInTransaction(db::Connection &conn, const SaveFailure &failure, const std::function<void()> &work)
{
    try {
        conn.transaction(work);
        return true;
    } catch (...) {
        const QString why = CurrentErrorText();
        setHourglass(false);
        MsgBox(why.isEmpty() ? failure.text : failure.text + QStringLiteral("\n\n") + why, Icon::Critical,
               failure.title);
        return false;
    }
}

} // namespace forms
