/*
 * Declares the window that shows those findings; the caller sets AdmissionNumber and the form
 * fills its controls from it while loading.
 */
#pragma once
// ER findings: the recorded findings of one out-patient consultation,
// read-only.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

class frmERFile : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
public:
    frmERFile() = default;

    // Form_Load reads this, so it has to be set first; a later change alone does not refresh the
    // boxes.
    QString AdmissionNumber;

    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QTextEdit> txtFindings{this, "txtFindings"};
    forms::Ctl<QPushButton> cmdClose{this, "cmdClose"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void LoadFindings();
};
