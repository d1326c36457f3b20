// Shows the date-range window or the radiologist window on the date-range
// fixture and saves a picture of the screen (not a test):
// dateentry_shot <isic|aging|radio> <file.png>

#include "tests/support/WindowShot.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmReportDateEntry.h"
#include "reports/additional/frmReportRadioDateEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

// Puts one of two report windows on the test fixture in a preset state and hands it to
// showAndGrab(), whose result becomes the exit code. Fewer than two arguments end it with code 2.
// "radio" and "aging" pick their own setups, and any other word gets the ISIC window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("KQF"));
    registerAdditionalReportForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (which == QLatin1String("radio")) {
        auto &r = forms::get<frmReportRadioDateEntry>();
        r.ReportType = QStringLiteral("Radio Report");
        r.FormType = 4;
        r.load();
        // The choice comes after load(), because loading fills the list.
        forms::setListIndex(r.cboRadiologists, 2);
        return testsupport::showAndGrab(r, file);
    }
    auto &d = forms::get<frmReportDateEntry>();
    d.FormType = 4;
    if (which == QLatin1String("aging")) {
        d.ReportType = QStringLiteral("TRANSMITTAL AGING");
        d.load();
        // Shown after load(), because loading hides the cut-off box.
        forms::setVisible(d.chkCutOff, true);
    } else {
        d.ReportType = QStringLiteral("ISIC Report");
    }
    return testsupport::showAndGrab(d, file);
}
