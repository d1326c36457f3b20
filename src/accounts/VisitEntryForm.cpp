/*
 * Keeps a window in step with the visit handed to it. The first load and every later hand-over go
 * the same way: the two numbers are copied to the shown ones, then the derived window's fill()
 * runs. Derived windows place the shared frames with addNameAndAddress and fill them with
 * showPatient.
 */
#include "accounts/VisitEntryForm.h"

#include "accounts/AccountsCommon.h"
#include "app/ModAR.h"
#include "app/ConfirmExit.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;
using namespace accounts;

// Writing either property through Qt's property system emits handOverChanged; a plain assignment
// to the member does not. The queued slot runs after the opener's code has returned to the event
// loop. Two changed numbers queue two calls, and the second finds nothing new and returns.
VisitEntryForm::VisitEntryForm()
{
    // The opener sets both numbers, then shows the window: the refill runs
    // once both are in.
    connect(this, &VisitEntryForm::handOverChanged, this, &VisitEntryForm::refillForHandOver, Qt::QueuedConnection);
}

void VisitEntryForm::Form_Load()
{
    m_shownHosp = HospNum;
    m_shownAdm = AdmissionNumber;
    fill();
}

void VisitEntryForm::refillForHandOver()
{
    if (!isLoaded() || (HospNum == m_shownHosp && AdmissionNumber == m_shownAdm))
        return;
    {
        Quiet q(this);
        // Every text box in the window is emptied, because fill() may leave some untouched:
        // showPatient skips the name when no hospital number is given.
        for (QLineEdit *e : window()->findChildren<QLineEdit *>())
            e->clear();
    }
    // These are set before fill(), which may rely on shownAdmission() naming the new visit.
    m_shownHosp = HospNum;
    m_shownAdm = AdmissionNumber;
    fill();
}

void VisitEntryForm::addNameAndAddress(int top)
{
    auto *fraName = add<QGroupBox>("fraName", "Patient's Name", 120, top, 9960, 1000);
    const char *nCaptions[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        add<QLabel>(QStringLiteral("lblName%1").arg(i), QString::fromLatin1(nCaptions[i]), 120 + i * 3280, 260, 1500,
                    240, fraName);
        addAt<QLineEdit>("txtPatientName", i, 120 + i * 3280, 520, 3150, 315, fraName);
    }
    auto *fraAddr = add<QGroupBox>("fraAddress", "Patient's Address", 120, top + 1100, 9960, 1000);
    // The positions are the txtAddress indexes that showPatient uses: 2 is the zip code and 3 the
    // town and province.
    const char *aCaptions[] = {"House/St.", "Barangay", "Zip Code", "Town/Prov."};
    const int aLeft[] = {120, 3200, 5480, 6400};
    const int aWidth[] = {3000, 2200, 850, 3440};
    for (int i = 0; i < 4; ++i) {
        add<QLabel>(QStringLiteral("lblA%1").arg(i), QString::fromLatin1(aCaptions[i]), aLeft[i], 260, 1200, 240,
                    fraAddr);
        addAt<QLineEdit>("txtAddress", i, aLeft[i], 520, aWidth[i], 315, fraAddr);
    }
}

void VisitEntryForm::showPatient(const clsPatient &p, const QString &hospNum)
{
    // The test is on the member HospNum, the number handed over, and not on the parameter hospNum,
    // which is the text to show.
    if (!HospNum.isEmpty()) {
        setText(txtHospNum, hospNum);
        setText(txtPatientName(0), p.LastName.trimmed());
        setText(txtPatientName(1), p.FirstName.trimmed());
        setText(txtPatientName(2), p.MiddleName.trimmed());
    }
    setText(txtAddress(0), p.Address.Housestreet.trimmed());
    setText(txtAddress(1), p.Address.Barangay.trimmed());
    setText(txtAddress(3), TownProvince(p.Address.Town, p.Address.Province));
    setText(txtAddress(2), p.Address.ZipCode);
}

void VisitEntryForm::confirmExit()
{
    if (ConfirmExitWithoutSaving())
        unload();
}
