/*
 * Keeps the report name and the radio choice that the print handler combines.
 */
#pragma once
// The company list report: active companies, inactive ones, or both.

#include "platform/forms/Form.h"

#include <QPushButton>
#include <QRadioButton>

class frmReports : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString WhatReport MEMBER WhatReport)
public:
    frmReports();

    // Serves both as window title and as the key that cmdPrint_Click compares.
    QString WhatReport;

    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QRadioButton> optActive{this, "optActive"};
    forms::Ctl<QRadioButton> optInactive{this, "optInactive"};
    forms::Ctl<QPushButton> cmdPrint{this, "cmdPrint"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};

    // The three getters read the same buttons but return different code sets for them.
    QString GetReportType();
    QString GetRevenueType();
    QString GetRoomType();

protected:
    void build() override;
    void Form_Load() override;

private:
    void cmdPrint_Click();
};
