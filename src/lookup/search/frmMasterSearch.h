#pragma once
// The master-file patient search: before a patient or account is
// registered, the user looks for the patient in the hospital's master file
// and takes that patient's hospital number instead of making a duplicate.

#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/ProcCall.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdint>
#include <functional>

class frmMasterSearch : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString LastName MEMBER LastName)
    Q_PROPERTY(QString FirstName MEMBER FirstName)
    Q_PROPERTY(QString MiddleName MEMBER MiddleName)
    Q_PROPERTY(QString HospNumber MEMBER HospNumber)
public:
    frmMasterSearch();

    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;       // "M" or "F" selects an option at load
    QString BirthDate; // fills the birth boxes at load when not blank
    std::int16_t ReturnColumn = 0;
    QString HospNumber; // the result: "" unless a row was chosen

    // Writes straight into the last-name box.
    void setSearchText(const QString &text);

    // "yyyy[.mm[.dd]]": the partial birth date the search sends.
    static QString ConvertToDate(const QString &Year, const QString &Month, const QString &Day);

    // The duplicate check before a patient is registered: shows the window
    // for these names (returning column 3, the hospital number) and gives
    // the hospital number of the patient the user recognised, or "".
    static QString FindExistingPatient(const QString &LastName, const QString &FirstName,
                                       const QString &MiddleName);

    // How the search command runs: the patient-search component's
    // ExecuteCommand (the shared connection when the component is not
    // ready); tests may put their own in place.
    using CommandRunner = std::function<db::Recordset(const QString &)>;
    static CommandRunner setCommandRunner(CommandRunner runner);
    // The name check of the last- and middle-name boxes: ValidateLastName
    // unless one is set here.
    using NameCheck = std::function<bool(const QString &Name, bool AcceptEmpty, bool IsLastName)>;
    static NameCheck setNameCheck(NameCheck check);

    // The command the Search button would send now.
    ProcCall SearchCommand();

    forms::Ctl<QGroupBox> fraGuide{this, "fraGuide"};
    forms::Ctl<QLabel> lblGuide{this, "lblGuide"};
    forms::Ctl<QTabWidget> tabSearch{this, "tabSearch"};
    forms::CtlArray<QGroupBox> fraSearcher{this, "fraSearcher"};
    forms::CtlArray<QLineEdit> txtName{this, "txtName"};
    forms::CtlArray<QRadioButton> Option1{this, "Option1"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtBirthYear{this, "txtBirthYear"};
    forms::Ctl<QComboBox> cboBirthMonth{this, "cboBirthMonth"};
    forms::Ctl<QComboBox> cboBirthDay{this, "cboBirthDay"};
    forms::CtlArray<QRadioButton> optAge{this, "optAge"};
    forms::CtlArray<QLineEdit> txtAge{this, "txtAge"};
    forms::Ctl<FlexGrid> grdPatient{this, "grdPatient"};
    forms::CtlArray<QPushButton> Command1{this, "Command1"};

    static const QString GuideText;

protected:
    void build() override;
    void Form_Load() override;

private:
    void Search();
    void NewSearch();
    void Choose();
    void tabSearch_Click(int tab);
    void CriterionChanged() { Command1(0)->setEnabled(true); }
    int ageValue(int index);

    QString m_searchKind = QStringLiteral("Name");
    QString m_sex; // the sex sent: Sex as set until an option is chosen
};
