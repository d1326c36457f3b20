// A picture of the log-in window as a user meets it, the user code typed and
// the password box waiting: login_shot <file.png> [database shown]

#include "platform/components/login/clsCurrentUser.h"
#include "platform/components/login/frmLogin.h"
#include "platform/forms/Controls.h"
#include "tests/support/WindowShot.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    auto &f = forms::get<frmLogin>();
    f.Database = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("zeva-demo.db");
    f.load();
    forms::setText(f.txtUserCode, QStringLiteral("1002"));
    forms::setText(f.txtPassword, QStringLiteral("password"));
    QTimer::singleShot(0, [&] { f.txtPassword->setFocus(); });
    return testsupport::showAndGrab(f, QString::fromLocal8Bit(argv[1]));
}
