/*
 * Supplies the texts, stored procedure, grid name and report template that turn the ER share
 * reprint window into the one for OB shares.
 */
#pragma once
// The OB ultrasound share reprint: frmERShareReprinting with the OB literals.

#include "fees/frmERShareReprinting.h"

class frmOBShareReprinting : public frmERShareReprinting {
    Q_OBJECT
public:
    // Literals is filled by position and each entry is a string, so two swapped entries would
    // still compile.
    frmOBShareReprinting()
        : frmERShareReprinting(Literals{QStringLiteral("OB Share Reprinting"), QStringLiteral("Company/OB Share#"),
                                        QStringLiteral("List Of OB Share #"), QStringLiteral("grdOBShare"),
                                        QStringLiteral("sp_ZEVA_LoadOBShare"), QStringLiteral("OB SHARE DATE"),
                                        QStringLiteral("OB SHARE #"), QStringLiteral("OB Share Number does not exist..."),
                                        QStringLiteral("Please select OB Share number from the grid!"),
                                        QStringLiteral("OBShare.rpt"), QStringLiteral("OB Share")})
    {
    }
};
