/*
 * Takes one assessment from the keyboard and posts it as a single stored-procedure call. The two
 * search buttons fill a code and its description through the lookup classes. Saving checks the
 * boxes from top to bottom, builds a Line whose numbers are derived from the doctor code and the
 * period, asks for confirmation, and posts through rentals::postAll. The entry is cleared only
 * after success, so a refused or failed one stays on screen to be corrected.
 */
#include "rentals/frmIndividualAssess.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "rentals/RentalPosting.h"
#include "rentals/clsDoctor.h"
#include "rentals/clsRevenue.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;
using namespace rentals;

void frmIndividualAssess::build()
{
    setCaption(QStringLiteral("Rental Assessment Entry"));
    setClientSize(7200, 4320);

    auto *occupant = add<QGroupBox>(QStringLiteral("fraOccupant"), 120, 60, 6960, 780);
    add<QLabel>(QStringLiteral("lblOccupant"), QStringLiteral("Occupant"), 120, 330, 1000, 285, occupant);
    add<QLineEdit>(QStringLiteral("txtDoctorID"), 1140, 300, 900, 315, occupant);
    auto *findDoctor = add<QPushButton>(QStringLiteral("cmdSearchDoctor"), QStringLiteral("..."), 2070, 300, 360, 315,
                                        occupant);
    // The occupant's name stays an ordinary text box: the search fills it, but what it holds at
    // saving is what gets posted.
    add<QLineEdit>(QStringLiteral("txtOccupant"), 2460, 300, 4380, 315, occupant);

    auto *revenue = add<QGroupBox>(QStringLiteral("fraRevenue"), 120, 900, 6960, 780);
    add<QLabel>(QStringLiteral("lblRevenue"), QStringLiteral("Revenue"), 120, 330, 1000, 285, revenue);
    add<QLineEdit>(QStringLiteral("txtRevenueID"), 1140, 300, 900, 315, revenue);
    auto *findRevenue = add<QPushButton>(QStringLiteral("cmdSearchRevenue"), QStringLiteral("..."), 2070, 300, 360,
                                         315, revenue);
    add<QLineEdit>(QStringLiteral("txtRevenueName"), 2460, 300, 4380, 315, revenue);

    add<QLabel>(QStringLiteral("lblPeriod"), QStringLiteral("Rental Period"), 240, 1860, 1300, 285);
    auto *period = add<QDateEdit>(QStringLiteral("dtpPeriod"), 1560, 1830, 1560, 330);
    period->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    period->setCalendarPopup(true);
    add<QLabel>(QStringLiteral("lblAmount"), QStringLiteral("Amount"), 240, 2310, 1300, 285);
    auto *amount = add<QLineEdit>(QStringLiteral("txtAmount"), 1560, 2280, 1560, 315);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add<QLabel>(QStringLiteral("lblElectricity"), QStringLiteral("Electricity:"), 3480, 1860, 1300, 285);
    add<QLabel>(QStringLiteral("lblWatts"), QStringLiteral("Watts"), 3480, 2310, 700, 285);
    auto *watts = add<QLineEdit>(QStringLiteral("txtQuantity"), 4200, 2280, 1200, 315);
    watts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *save = add<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("&Save "), 3960, 3600, 1440, 450);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5520, 3600, 1440, 450);
    onClick(findDoctor, [this] { cmdSearchDoctor_Click(); });
    onClick(findRevenue, [this] { cmdSearchRevenue_Click(); });
    onClick(save, [this] { cmdSave_Click(); });
    onClick(cancel, [this] { unload(); });
}

void frmIndividualAssess::Form_Load()
{
    ClearEntry();
}

void frmIndividualAssess::ClearEntry()
{
    // The watts are cleared to blank, which typedAmount reads as 0, so they may be left out.
    for (QLineEdit *t : {txtDoctorID.get(), txtOccupant.get(), txtRevenueID.get(), txtRevenueName.get(), txtQuantity.get()})
        t->clear();
    dtpPeriod->setDate(QDate::currentDate());
    // The starting 0 is refused by cmdSave_Click, so the clerk has to enter an amount.
    txtAmount->setText(QStringLiteral("0"));
    txtDoctorID->setFocus();
}

void frmIndividualAssess::cmdSearchDoctor_Click()
{
    clsDoctor d;
    // A search that returns false leaves both boxes as they were.
    if (d.SearchDoctor(txtDoctorID->text().trimmed())) {
        txtDoctorID->setText(d.code);
        txtOccupant->setText(d.Description);
    }
}

void frmIndividualAssess::cmdSearchRevenue_Click()
{
    clsRevenue r;
    if (r.SearchRevenue(txtRevenueID->text().trimmed())) {
        txtRevenueID->setText(r.code);
        txtRevenueName->setText(r.Description);
    }
}

void frmIndividualAssess::cmdSave_Click()
{
    const QString doctor = txtDoctorID->text().trimmed();
    const QString revenue = txtRevenueID->text().trimmed();
    // Shows the reason and puts the focus on the box to correct; it returns nothing, so each check
    // can leave the method with "return refuse(...)".
    auto refuse = [this](const QString &text, QWidget *box) {
        MsgBox(text, Icon::Exclamation);
        box->setFocus();
    };
    if (doctor.isEmpty() || txtOccupant->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please choose the occupant (doctor) of the assessment."), txtDoctorID);
    if (revenue.isEmpty())
        return refuse(QStringLiteral("Please choose the revenue code of the assessment."), txtRevenueID);
    // Only revenue code WT, in either case, may go below zero: "-500" passes under WT and is
    // refused under 28.
    const Currency::Typed amount = postedAmount(txtAmount->text(), QStringLiteral("Amount"),
                                                revenue.compare(QLatin1String("WT"), Qt::CaseInsensitive) == 0);
    if (!amount.ok())
        return refuse(amount.message, txtAmount);
    // This also catches a blank box, which reads as 0 without a parsing error.
    if (amount.value.isZero())
        return refuse(QStringLiteral("Please enter the amount of the assessment."), txtAmount);
    // Watts are a quantity, not money posted in cents, so typedAmount allows four decimal places
    // where the amount has two.
    const Currency::Typed watts = typedAmount(txtQuantity->text(), QStringLiteral("Watts"));
    if (!watts.ok())
        return refuse(watts.message, txtQuantity);

    const QDate period = dtpPeriod->date();
    // Doctor 12 with a period in December 2024 gives hospital number 012R, admission number 012B
    // and reference 121224R. The watts are always set here, so the quantity is sent even when it
    // is 0.
    const Line l{u'0' + doctor + u'R', u'0' + doctor + u'B', txtOccupant->text().trimmed(),
                 referenceNumber(doctor, period), revenue, period, amount.value, watts.value};
    // The question comes after all the checks, so the clerk confirms only an entry that can be
    // sent; any answer but Yes keeps the boxes filled.
    if (MsgBox(QStringLiteral("Please check entries before saving. Proceed?"), Buttons::YesNo) != Answer::Yes)
        return;
    QString error;
    {
        Hourglass busy;
        // A single command still goes through postAll, which turns a server exception into the
        // text tested below.
        error = postAll({saveCommand(QStringLiteral("Billing..sp_Zeva_SaveBill"), l)});
    }
    if (!error.isEmpty()) {
        MsgBox(QStringLiteral("The assessment was not saved.\n") + error, Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("Data was successfully saved."), Icon::Information, QStringLiteral("Information"));
    ClearEntry();
}
