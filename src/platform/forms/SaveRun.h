#pragma once
// A save from a window: its writes in one transaction, and a failure told
// the one way every window tells it. Nothing half-written, never reported
// as success.

#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace forms {

struct SaveFailure {
    // What did not happen, said to the user first ("Nothing was posted; ...").
    QString text;
    QString title = QStringLiteral("Error");
};

// Runs WORK in one transaction on CONN (joining one already open). When it
// throws, the transaction is rolled back, the busy pointer goes and the
// failure's text is shown with the server's message below it (critical
// icon); false is returned.
bool SaveInTransaction(db::Connection &conn, const SaveFailure &failure, const std::function<void()> &work);

// The message of the exception being handled ("" when it is none of ours).
QString CurrentErrorText();

} // namespace forms
