#pragma once
// The radiologist window: the date-range window with a radiologist box
// (filled from radiology..spRadio_SearchRadiologists at each showing) and
// one more report, the radiologist's patient list ("Radio Report").

#include "reports/additional/DateEntryWindow.h"

class QComboBox;

class frmReportRadioDateEntry : public DateEntryWindow {
    Q_OBJECT
public:
    frmReportRadioDateEntry();

    forms::Ctl<QComboBox> cboRadiologists{this, "cboRadiologists"};

    dateentry::Inputs inputs() override;

protected:
    void build() override;
    void Form_Load() override;
};
