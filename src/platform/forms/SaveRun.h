#pragma once
// A save from a window: its writes in one transaction, and a failure told
// the one way every window tells it. Nothing half-written, never reported
// as success.

#include "platform/forms/Ui.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace forms {

struct SaveFailure {
    // What did not happen, said to the user first ("Nothing was posted; ...");
    // empty: the server's message alone.
    QString text;
    QString title = QStringLiteral("Error");
    Icon icon = Icon::Critical;
    // The server's message below the text; false: the text alone.
    bool withServerText = true;
    // Between the text and the server's message.
    QString separator = QStringLiteral("\n\n");
};

// Runs WORK in one transaction on CONN (joining one already open). When it
// throws, the transaction is rolled back, the busy pointer goes and the
// failure's text is shown with the server's message below it (the icon and
// title of FAILURE); false is returned.
bool SaveInTransaction(db::Connection &conn, const SaveFailure &failure, const std::function<void()> &work);

// The same save for a window that tells its failure in words of its own
// (after other checks, or through its caller): nothing is shown and the
// busy pointer is left as it is; on failure WHY (when given) receives the
// server's message ("" when the work stopped with none) and false is
// returned.
bool SaveInTransaction(db::Connection &conn, QString *why, const std::function<void()> &work);

// The message of the exception being handled ("" when it is none of ours).
QString CurrentErrorText();

} // namespace forms
