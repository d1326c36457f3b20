// Pictures of the referral, revocation and share windows on the May 2024
// hospital, as a clerk sees them (not a test): fees_share_shot <folder>.
// The referral window over May, the revocation after one, the ER share
// window with a class chosen, and the reprint window listing the class's
// statements (and the OB twins).

#include "tests/fees/shares/ShareFixture.h"

#include "fees/FeeForms.h"
#include "fees/frmERShare.h"
#include "fees/frmERShareReprinting.h"
#include "fees/frmOBShare.h"
#include "fees/frmOBShareReprinting.h"
#include "fees/frmReportDocNumRevoke.h"
#include "fees/frmReportPeriodDocReferral.h"
#include "platform/components/picker/PickList.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Grabs the form's own window into NAME.png in the folder, then unloads the form, so a caller must
// finish setting it up first and not use it afterwards.
void shoot(forms::Form &f, const QDir &out, const QString &name)
{
    // Showing and filling a form queues layout and paint events, and handling those can queue
    // more; several passes let them settle before the grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    f.window()->grab().save(out.filePath(name + QStringLiteral(".png")));
    f.unload();
}

} // namespace

// Returns 2 without a folder argument, 1 when the hospital can't be opened, and 0 at the end. The
// database lives in a temporary folder that is deleted when main returns.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    if (!sharefixture::openHospital(dir.filePath(QStringLiteral("shot.db")),
                                    {sharefixture::Fixture, sharefixture::Numbers}))
        return 1;
    forms::ScriptedUi ui;
    registerReferralShareForms();
    // Recorded directly so that the reprint windows below have statements to list: the ER one
    // under class CORP, the OB one with no class.
    SharedConnection().execute("BILLING..sp_ZEVA_SaveERShare '05/11/2024', '05/20/2024', '00000002', 'CORP', 'DIAZ, JUAN M.'");
    SharedConnection().execute("BILLING..sp_ZEVA_SaveOBShare '05/01/2024', '05/31/2024', '00000001', '', 'DIAZ, JUAN M.'");

    auto &p = forms::get<frmReportPeriodDocReferral>();
    p.ReportType = QStringLiteral("DOCTOR REFERRAL DISCOUNT");
    p.show();
    p.dtpPeriod(0)->setDate(QDate(2024, 5, 1));
    p.dtpPeriod(1)->setDate(QDate(2024, 5, 31));
    // Detailed puts the "Post Transaction " button in the picture in place of "Ok".
    forms::setValue(p.optDetailed.get(), 1);
    shoot(p, out, QStringLiteral("frmReportPeriodDocReferral"));

    auto &r = forms::get<frmReportDocNumRevoke>();
    r.ReportType = QStringLiteral("REVOKE DOCTOR NUM");
    r.show();
    forms::setText(r.txtDocNum, QStringLiteral("1"));
    // The answer is queued before the click, because the click itself asks whether to revoke.
    ui.answer(forms::Answer::Yes);
    r.cmdOK->click();
    shoot(r, out, QStringLiteral("frmReportDocNumRevoke"));

    for (forms::Form *f : {static_cast<forms::Form *>(&forms::get<frmERShare>()),
                           static_cast<forms::Form *>(&forms::get<frmOBShare>())}) {
        // static_cast checks nothing at run time: this works because frmOBShare is also a
        // frmERShare, and a form of another type must not join the list.
        auto &s = static_cast<frmERShare &>(*f);
        s.show();
        forms::setText(s.txtAccount(0), QStringLiteral("CORP"));
        // Runs the class check, which fills in the class name beside the code.
        s.cmdFind->click();
        forms::setText(s.txtCollector(0), QStringLiteral("SH1"));
        s.cmdBuild(0)->click();
        // Only focused, since a click would issue the statement and close the window before its
        // picture is taken.
        forms::SetFocus(s.optOptions(0));
        shoot(s, out, s.name());
    }

    for (forms::Form *f : {static_cast<forms::Form *>(&forms::get<frmERShareReprinting>()),
                           static_cast<forms::Form *>(&forms::get<frmOBShareReprinting>())}) {
        auto &s = static_cast<frmERShareReprinting &>(*f);
        s.show();
        // The OB statement was saved without a class, so it is looked up by number: "1" finds
        // 00000001.
        forms::setText(s.txtAccount(0), f->name() == QLatin1String("frmERShareReprinting") ? QStringLiteral("CORP")
                                                                                            : QStringLiteral("1"));
        if (f->name() == QLatin1String("frmERShareReprinting"))
            s.cmdFind->click();
        else
            s.LoadShare();
        shoot(s, out, s.name());
    }
    return 0;
}
