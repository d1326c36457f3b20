// Shows the aging options window on the receivable fixture and saves a
// picture of the screen (not a test): aging_options_shot <file.png>

#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/additional/frmAgingOptions.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("BTQ"));
    registerAgingOptionsForms();
    const QString file = QString::fromLocal8Bit(argv[1]);
    auto &f = forms::get<frmAgingOptions>();
    forms::setText(f.txtFirstCompany, QStringLiteral("C001"));
    QTimer::singleShot(900, [&] {
        QApplication::primaryScreen()->grabWindow(0).save(file);
        forms::unloadAll();
        app.quit();
    });
    f.show();
    return app.exec();
}
