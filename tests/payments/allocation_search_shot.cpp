// The whole screen with the allocation picker (not a test):
// allocation_search_shot <folder>
//   found.png     receipt OR1001 highlighted, never clicked: the search by
//                 hospital number 2001 lists its admission
//   nomatch.png   a last name that matches no patient: the message naming
//                 the account, the criterion and the receipt; the list keeps
//                 its headings
#include "../partition/PartitionFixture.h"

#include "payments/PaymentForms.h"
#include "payments/frmShowAllocation.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    partitionfixture::Database db;
    db.fresh();
    EmployeeCode = QStringLiteral("E100");
    registerPaymentForms();
    const auto grab = [&out](const char *file) {
        QApplication::processEvents();
        QApplication::primaryScreen()->grabWindow(0).save(out.filePath(QString::fromLatin1(file)));
    };

    auto &picker = forms::get<frmShowAllocation>();
    picker.FormType = QStringLiteral("P");
    picker.show();
    QTimer::singleShot(600, [&] {
        QTreeWidget *list = picker.lvwLookUp;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QLatin1String("OR1001"))
                list->setCurrentItem(list->topLevelItem(i));
        forms::setListIndex(picker.cboSearch.get(), forms::FindItem(picker.cboSearch.get(), QStringLiteral("Hospital #")));
        forms::setText(picker.txtLastName.get(), QStringLiteral("2001"));
        picker.cmdFind(0)->click();
        grab("found.png");
        forms::setListIndex(picker.cboSearch.get(), forms::FindItem(picker.cboSearch.get(), QStringLiteral("Last Name")));
        forms::setText(picker.txtLastName.get(), QStringLiteral("ZZZ"));
        QTimer::singleShot(700, [&] {
            grab("nomatch.png");
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
            QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        });
        picker.cmdFind(0)->click(); // the message stays up until closed above
    });
    return app.exec();
}
