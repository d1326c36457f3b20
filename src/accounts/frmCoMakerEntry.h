#pragma once
// The co-makers' file: search as you type, add, edit, delete, and the
// patients whose promissory notes the selected co-maker signed.

#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>

class FlexGrid;

class frmCoMakerEntry : public forms::Form {
    Q_OBJECT
public:
    frmCoMakerEntry();

    forms::CtlArray<QLineEdit> txtFileValue{this, "txtFileValue"};
    forms::CtlArray<QPushButton> cmdFileValue{this, "cmdFileValue"};
    forms::Ctl<FlexGrid> mshFileValue{this, "mshFileValue"};
    forms::Ctl<FlexGrid> mshFlexPx{this, "mshFlexPx"};

    // The list command of the search text as sent (the benchmark times it).
    void LoadCoMakers();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ClearCoMakerFields();
    void FormatCoMakerGrids();
    void ShowSelectedCoMaker();
    void LoadCoMakerPatients();
    bool ZipLookup(bool emptyOnNone);
    void cmdFileValue_Click(int Index);
    void updateDeleteState();
};
