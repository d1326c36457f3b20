/*
 * Prints the ledger of one company account, from the unpaid or the fully paid template. build()
 * lays out and wires the controls, Form_Load() reveals the period boxes for client "HQTNB", and
 * optOptions_Click() turns the entries into a ReportRun for RunReport. The date boxes are built
 * for every client because the OK path reads them even while they are hidden.
 */
#include "reports/receivables/frmSubsidiary.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

frmSubsidiary::frmSubsidiary() { setKeyRules(EscCloses); }

void frmSubsidiary::build()
{
    const QString title = QStringLiteral("Subsidiary Ledger");
    setCaption(title);
    setClientSize(7200, 3600);
    addShadowedTitle(title, 120, 60, 6960);
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Enter Company"), 240, 720, 1400, 285);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1680, 690, 1300, 315);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 3040, 690, 3540, 315)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6640, 690, 420, 315);
    setCausesValidation(find, false);
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("Unpaid"), 1680, 1140, 1300, 285)->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Fully Paid"), 3040, 1140, 1500, 285);
    addAt<QLabel>(QStringLiteral("Label1"), 2, QStringLiteral("From"), 240, 1590, 1400, 285)->setVisible(false);
    auto *from = add<QDateEdit>(QStringLiteral("dtStartDate"), 1680, 1560, 1700, 315);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("To"), 3600, 1590, 500, 285)->setVisible(false);
    auto *to = add<QDateEdit>(QStringLiteral("dtEndDate"), 4140, 1560, 1700, 315);
    for (QDateEdit *d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        d->setVisible(false);
    }
    // These dates stand until someone changes them, so where the boxes remain hidden the period
    // check at OK works on 07/01/2010 to 07/31/2010.
    from->setDate(QDate(2010, 7, 1));
    to->setDate(QDate(2010, 7, 31));
    add<QLabel>(QStringLiteral("Label3"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 2460, 4080, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4320, 2460, 1260, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 5700, 2460, 1260, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Cancel is exempt from validation so that the window can be left while the account box holds
    // a code that fails its check.
    setCausesValidation(cancel, false);

    ConnectCompanyCode(*this, txtAccount, cmdFind);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmSubsidiary::Form_Load()
{
    if (ClientName == QLatin1String("HQTNB")) {
        // The label indexes do not follow the screen order: Label1(2) is "From" and Label1(1) is
        // "To".
        for (QWidget *w : std::initializer_list<QWidget *>{Label1(2), Label1(1), dtStartDate, dtEndDate})
            setVisible(w, true);
    }
}

void frmSubsidiary::optOptions_Click(int Index)
{
    // Cancel always closes; the period is checked for the report only.
    if (Index == 1) {
        unload();
        return;
    }
    if (!CheckReportPeriod(dtStartDate->date(), dtEndDate->date()))
        return;
    const bool unpaid = Ticked(optOption(0));
    const bool hqtnb = ClientName == QLatin1String("HQTNB");
    const QString A = Text(txtAccount(0)).trimmed();
    ReportRun run;
    run.closesWindow = false;
    run.templateName = unpaid ? QStringLiteral("SubsidiaryledgerUnpaid.rpt") : QStringLiteral("SubsidiaryledgerFullPaid.rpt");
    run.caption = QStringLiteral("SUBSIDIARY LEDGER ");
    // The lambda captures run and the other locals by reference, so it must not be called once
    // this function has returned.
    run.fill = [&] {
        const AccountInfo acct = AccountName(A);
        // Starting from an empty list keeps a second call from appending the values twice.
        run.params.clear();
        // The two dates go in front, so the account is the third of seven values for "HQTNB" and
        // the first of five otherwise. Adding or moving a value shifts the positions for both.
        if (hqtnb)
            run.params << dtStartDate->date().toString(QStringLiteral("MM/dd/yyyy"))
                       << dtEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
        // Both ledgers name the account they list.
        run.params << A << Company << Address1 << acct.name << acct.address;
    };
    RunReport(*this, run);
}
