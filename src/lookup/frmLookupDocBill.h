#pragma once
// Picker of one doctor's professional-fee items (caption "Professional
// Fee"). LookupType is the doctor's id; Select returns the item id.

#include "lookup/LookupGridForm.h"

class frmLookupDocBill : public LookupGridForm {
    Q_OBJECT
public:
    QString DoctorID; // stored only; the list uses LookupType

protected:
    QString statement(const QString &search) const override;
    int codeColumn() const override { return 2; }
    bool isValidCode(const QString &code) const override;
    QString windowCaption() const override { return QStringLiteral("Professional Fee"); }
};
