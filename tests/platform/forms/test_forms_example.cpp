// The example window of docs/forms.md, written as a window author would,
// and driven as a caller and a test would.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/AppInfo.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Shows a small report window with a date range and two buttons, then drives it the way a caller
// and a user would. The handles look their controls up by name, so the names in build() must match
// the ones given to the handles. A load copies ReportType into the title, so a caller sets it
// before anything touches a control. The test registers its script first; showModal() then runs
// the script, whose last click unloads the window.
class frmReportPeriod : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmReportPeriod() { setKeyRules(forms::EntryKeys | forms::EscCloses); }

    QString ReportType;
    int printed = 0;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QDateEdit> dtpFrom{this, "dtpFrom"};
    forms::Ctl<QDateEdit> dtpTo{this, "dtpTo"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOptions_Click(int Index);
};

using namespace forms;

void frmReportPeriod::build()
{
    setCaption("Report Period");
    setClientSize(5400, 2400);
    add<QLabel>("lblTitle", "", 120, 120, 5000, 300);
    add<QDateEdit>("dtpFrom", 1200, 600, 1800, 315);
    add<QDateEdit>("dtpTo", 1200, 1000, 1800, 315);
    addAt<QPushButton>("optOptions", 0, "&OK", 1200, 1600, 1200, 375);
    auto *cancel = addAt<QPushButton>("optOptions", 1, "&Cancel", 2500, 1600, 1200, 375);
    setCausesValidation(cancel, false);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmReportPeriod::Form_Load()
{
    // The title is a copy taken at load time; a ReportType stored later shows at the next load.
    setCaption(lblTitle, ReportType);
    dtpFrom->setDate(QDate(2024, 1, 1));
    dtpTo->setDate(QDate(2024, 1, 31));
}

void frmReportPeriod::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    Hourglass busy;
    // Equal dates pass. 1 February against 31 January is refused, and 15 January goes through.
    if (dtpFrom->date() > dtpTo->date()) {
        MsgBox("Invalid Report Period...");
        return;
    }
    ++printed;
}

class TestFormsExample : public QObject {
    Q_OBJECT
private slots:
    void init() { resetForms(); }

    void callerAndTest()
    {
        ScriptedUi ui;
        ModalScript modal;
        modal.on("frmReportPeriod", [](Form &w) {
            auto &f = static_cast<frmReportPeriod &>(w);
            QCOMPARE(Caption(f.lblTitle), QStringLiteral("AGING"));
            f.dtpFrom->setDate(QDate(2024, 2, 1)); // after the end
            f.optOptions(0)->click();
            f.dtpFrom->setDate(QDate(2024, 1, 15));
            f.optOptions(0)->click();
            f.optOptions(1)->click();
        });
        auto &f = get<frmReportPeriod>();
        f.ReportType = "AGING";
        setVisible(f.lblTitle, true); // loads now, with "AGING"
        f.setProperty("ReportType", "IGNORED"); // stored after the load
        f.showModal();
        // Two clicks on OK but one print: the first stopped at the message.
        QCOMPARE(f.printed, 1);
        QCOMPARE(ui.texts(), QStringList{"Invalid Report Period..."});
        QCOMPARE(ui.last().title, AppTitle);
        // This check has to come before the caption is read, because reading a control loads the
        // window again.
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.ReportType, QStringLiteral("IGNORED"));
        QCOMPARE(Caption(f.lblTitle), QStringLiteral("IGNORED")); // the next load sees it
    }
};

QTEST_MAIN(TestFormsExample)
#include "test_forms_example.moc"
