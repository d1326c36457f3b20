/*
 * Takes a closing text from the user and prints the certification of one admission with it. The
 * caller fills the public fields, such as AdmissionNumber and PatientName, before showing the
 * window, as nothing here loads them. OK opens the report and its two subreports, reads their data
 * while the window is still up, then unloads it and shows the viewer.
 */
#include "ledger/frmCertification.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace forms;

QString frmCertification::DefaultText()
{
    return QStringLiteral("         This certification is issued for whatever purpose it may serve her/him best.\r\n");
}

void frmCertification::build()
{
    setCaption(QStringLiteral("Certification"));
    setClientSize(7200, 3900);
    addShadowedTitle(QStringLiteral("Certification"), 120, 120, 6900);
    auto *fra = add<QGroupBox>(QStringLiteral("fraText"), 120, 660, 6960, 2400);
    fra->setTitle(QStringLiteral("Additional Text"));
    add<QPlainTextEdit>(QStringLiteral("txtAdditionalText"), 120, 300, 6720, 1980, fra);
    addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK       "), 4080, 3240, 1440, 450);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel  "), 5640, 3240, 1440, 450);
    // Lets Cancel be pressed without first validating the box the user is leaving.
    setCausesValidation(cancel, false);
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

void frmCertification::Form_Load()
{
    setText(txtAdditionalText, DefaultText(), Events::Suppress);
    txtAdditionalText->selectAll();
    txtAdditionalText->setFocus();
}

void frmCertification::cmdOptions_Click(int Index)
{
    ReportRunner runner;
    if (Index == 1) {
        unload();
        return;
    }
    try {
        {
            Hourglass busy;
            // Runs before the parameter list below is built, which reads CollectionHead and
            // CollectionHeadTitle.
            LoadCollectionHead();
            runner.open(ReportFolder + QStringLiteral("\\Certification.rpt"),
                        {AdmissionNumber, PatientName, Address, AdmDate, dcrDate, Text(txtAdditionalText),
                         CollectionHead, CollectionHeadTitle, Sex});
            runner.openSubreport(QStringLiteral("HospitalBill"), {AdmissionNumber});
            runner.openSubreport(QStringLiteral("MedicalFee"), {AdmissionNumber});
        }
        // Read before the window goes: a read stopped leaves it as it was.
        if (!ReadOrTellStopped(runner, shellUser().SQLCONNECTION()))
            return;
        // The edited text is already among the report's parameters, so the window can go before
        // the viewer opens.
        unload();
        runner.show(false, QStringLiteral("Certification"), false, true);
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
