/*
 * Both saves share one path: the quiet overload runs the transaction and turns an exception into
 * false plus its text, and the other adds the message box.
 */
#include "platform/forms/SaveRun.h"

#include "platform/db/Connection.h"
#include "platform/forms/Ui.h"

#include <exception>

namespace forms {

QString CurrentErrorText()
{
    // Rethrows to learn the type, so call it only inside a catch block; with no exception in
    // flight the program terminates.
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

bool SaveInTransaction(db::Connection &conn, QString *why, const std::function<void()> &work)
{
    try {
        conn.transaction(work);
        return true;
    } catch (...) {
        if (why)
            *why = CurrentErrorText();
        return false;
    }
}

bool SaveInTransaction(db::Connection &conn, const SaveFailure &failure, const std::function<void()> &work)
{
    QString why;
    if (SaveInTransaction(conn, &why, work))
        return true;
    Hourglass::clear();
    QString text = failure.text;
    // With an empty text the separator is dropped too.
    if (failure.withServerText && !why.isEmpty())
        text = text.isEmpty() ? why : text + failure.separator + why;
    MsgBox(text, failure.icon, failure.title);
    return false;
}

} // namespace forms
