#include "platform/forms/BusyProgress.h"

#include "platform/db/WorkAside.h"
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/AppInfo.h"

#include <QApplication>
#include <QProgressDialog>

#include <memory>

namespace forms {

void withBusyProgress(const QString &text, const std::function<void()> &work)
{
    const Hourglass busy;
    std::unique_ptr<QProgressDialog> shown;
    // Without windows (a tool printing) nothing is shown.
    const bool windows = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    db::workAside(work, 1000, [&] {
        if (!windows)
            return;
        // No Stop: a read once sent runs to its end.
        shown = std::make_unique<QProgressDialog>(text, QString(), 0, 0, openerWindow());
        shown->setObjectName(QLatin1String(BusyProgressName));
        shown->setWindowTitle(AppTitle);
        shown->setWindowModality(Qt::ApplicationModal);
        shown->setMinimumDuration(0);
        shown->setAutoClose(false);
        shown->setAutoReset(false);
        shown->show();
    });
}

} // namespace forms
