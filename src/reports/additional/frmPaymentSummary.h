#pragma once
// The payment summary of one company account or of all of them, and the
// four over-all collection reports (detailed, summary, by year, by month)
// over a period preset and checked by its period kind: "1" yearly,
// "2" monthly, "3" weekly, "4" daily, "5" a year without rule.

#include "platform/forms/Form.h"

#include <QDate>
#include <QString>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPaymentSummary : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmPaymentSummary();

    QString ReportType; // shown as stored; compared upper-cased at load and at OK
    // The kind last preset ("" until then); kept from one showing to the next.
    QString PeriodKind;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLabel> Lable1{this, "Lable1"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QGroupBox> fraOptions{this, "fraOptions"};
    forms::Ctl<QCheckBox> chkCurrent{this, "chkCurrent"};
    forms::Ctl<QCheckBox> chkPrevious{this, "chkPrevious"};
    forms::Ctl<QCheckBox> chkPF{this, "chkPF"};
    forms::Ctl<QGroupBox> fraDate{this, "fraDate"};
    forms::CtlArray<QRadioButton> optDate{this, "optDate"};
    forms::Ctl<QDateEdit> dtpBeginningDate{this, "dtpBeginningDate"};
    forms::Ctl<QDateEdit> dtpEndingDate{this, "dtpEndingDate"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    struct Period {
        QDate begin, end;
    };
    // The period a kind presets on TODAY (the workstation's date); CURDATE is
    // the server's date at start-up: when it lies in today's month the
    // period ends today, else at the end of the year or month. No value for
    // a kind that presets nothing.
    static std::optional<Period> PresetFor(const QString &kind, const QDate &today, const QDate &curDate);
    // The rule of a kind for BEGIN to END: empty when the period passes,
    // else the message of the first rule it breaks. An unknown kind (also
    // "") fails with no message: REFUSED tells the two failures apart.
    static QString PeriodRefusal(const QString &kind, const QDate &begin, const QDate &end, const QDate &today,
                                 bool *refused = nullptr);

    // What OK prints for a selector (upper-cased ReportType) and the
    // confinement filters: template, caption, group tree. False for a
    // selector the window does not know.
    struct Choice {
        QString templateName, caption;
        bool groupTree = false;
        bool overAll = false; // checks the period and closes before the viewer
    };
    static std::optional<Choice> ChoiceFor(const QString &selector, bool current, bool previous);

    // Presets both pickers for KIND and stores it.
    void SetPeriodDates(const QString &Kind);
    // Checks the pickers against KIND's rule; shows the first failing
    // rule's message (none for an unknown kind).
    bool ValidatePeriod(const QString &Kind);

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOption_Click(int Index);
    void optOptions_Click(int Index);
};
