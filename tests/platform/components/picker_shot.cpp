// Pictures of the code picker as the charge entry shows it for the exams of
// a section (long descriptions beside their prices), and of a search that
// finds nothing: picker_shot <folder>

#include "platform/components/picker/PickList.h"
#include "platform/components/picker/frmListPicker.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    components::PickList list;
    list.caption = QStringLiteral("Exams");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Price")};
    list.amountColumns = {2};
    list.rows = {{"LB101", "COMPLETE BLOOD COUNT WITH PLATELET COUNT", "400.00"},
                 {"LB902", "EXTRA COPY OF RESULT", "50.00"},
                 {"LB903", "EXTRA COPY OF RESULT (CERTIFIED TRUE COPY, WITH THE PATHOLOGIST'S SIGNATURE)", "150.00"},
                 {"LB220", "FASTING BLOOD SUGAR", "180.00"},
                 {"LB330", "LIPID PROFILE (CHOLESTEROL, TRIGLYCERIDES, HDL, LDL, VLDL)", "1,250.00"},
                 {"LB440", "URINALYSIS", "120.00"}};
    const auto grab = [&](const QString &name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name);
    };
    QTimer::singleShot(1200, [&] {
        grab(QStringLiteral("picker.png"));
        auto &f = forms::get<frmListPicker>();
        forms::setText(f.txtSearch, QStringLiteral("ZZ"));
        QTimer::singleShot(500, [&] {
            grab(QStringLiteral("picker-nothing.png"));
            forms::get<frmListPicker>().cmdCancel->click();
        });
    });
    components::pick(list);
    return 0;
}
