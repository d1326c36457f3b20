#pragma once
// Picks the year and quarter of the quarterly withholding-tax report. The
// opener reads Valid and, when true, Year (always four digits) and Quarter.

#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSelectQuarter : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(bool Valid READ Valid)
    Q_PROPERTY(QString Year READ Year)
    Q_PROPERTY(short Quarter READ Quarter)
public:
    frmSelectQuarter();

    bool Valid() const { return m_valid; }
    QString Year() const { return m_year; }
    short Quarter() const { return m_quarter; }

    // The year a typed text stands for, four digits; empty when it is none.
    // One or two digits take the century the workstation's dates use
    // (00-29 this century, 30-99 the last).
    static QString FourDigitYear(const QString &typed);
    // The quarter proposed on DAY: the one before DAY's.
    static void Proposal(const QDate &day, int &year, int &quarter);

    forms::Ctl<QLineEdit> txtYear{this, "txtYear"};
    forms::CtlArray<QRadioButton> optQuarter{this, "optQuarter"};
    forms::CtlArray<QPushButton> cmdOption{this, "cmdOption"};

protected:
    void build() override;
    void Form_Load() override;

private:
    bool m_valid = false;
    QString m_year;
    short m_quarter = 0;
};
