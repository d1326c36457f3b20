#pragma once
// The OB ultrasound share statement: frmERShare with the OB literals.

#include "app/ModAR.h"
#include "fees/frmERShare.h"

class frmOBShare : public frmERShare {
    Q_OBJECT
public:
    frmOBShare()
        : frmERShare(Literals{QStringLiteral("OB Share"), QStringLiteral("sp_ZEVA_UpdateOBShareNumber"),
                              QStringLiteral("sp_ZEVA_SaveOBShare"), QStringLiteral("OBShare.rpt"),
                              [](db::Connection &c) { return GetNewOBShareNum(c); }})
    {
    }
};
