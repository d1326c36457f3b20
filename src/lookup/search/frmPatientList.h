#pragma once
// The patient name list: a modal picker of master-file patients whose names
// match a typed text; gives back the chosen patient's hospital number and
// names.

#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <array>

class frmPatientList : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString LastName MEMBER LastName)
    Q_PROPERTY(QString FirstName MEMBER FirstName)
    Q_PROPERTY(QString MiddleName MEMBER MiddleName)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
public:
    frmPatientList();

    // LastName is the search text when the window opens; after it closes the
    // four hold the chosen patient (HospNum "" when nothing was chosen).
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString HospNum;

    // The one-call form: shows the list for LastName; true when a patient
    // was chosen (the four properties then hold it).
    static bool SearchPatient(const QString &LastName);

    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QTreeWidget> lvwLookUp{this, "lvwLookUp"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void SetColumns();
    void Search();
    void FindOrRefocus();
    void Choose();
    void ColumnClick(int column);
    void EscapeKey();

    // Per column: true once sorted descending, so the next click ascends.
    std::array<bool, 8> m_descending{};
};
