#pragma once
// Picker of doctors (LookupType 1), revenue codes (2) and doctor
// categories (3): a name and a code per row; Select returns the code.

#include "lookup/LookupGridForm.h"

class frmLookUpNew : public LookupGridForm {
    Q_OBJECT
public:
    // The statement of a look-up type for a search text ("" for an
    // unknown type).
    static QString lookupStatement(int lookupType, const QString &search);

protected:
    QString statement(const QString &search) const override { return lookupStatement(LookupType, search); }
    int codeColumn() const override { return 1; }
    QString windowCaption() const override
    {
        return LookupType == 1 ? QStringLiteral("Rental Account") : QString();
    }
};
