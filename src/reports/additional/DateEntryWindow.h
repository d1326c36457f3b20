#pragma once
// What the date-range window and its radiologist twin share: the two
// pickers preset by FormType, the title pair, OK / Cancel, the hand-back of
// the range to the window that opened it without a report type, and the
// running of a row of their report table (DateEntryReports.h).

#include "platform/forms/Form.h"
#include "reports/additional/DateEntryReports.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPushButton;

class DateEntryWindow : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(short FormType MEMBER FormType)
    Q_PROPERTY(bool CloseForm MEMBER CloseForm)
    Q_PROPERTY(QObject *Opener MEMBER Opener)
    Q_PROPERTY(bool Cancelled MEMBER Cancelled)
    Q_PROPERTY(QString StartDate READ StartDate)
    Q_PROPERTY(QString EndDate READ EndDate)
public:
    // Compared exactly as stored. Emptied when the window closes, so an
    // opener that stores none (the statement options' range dialog) always
    // gets the hand-back, never the report of an earlier command.
    QString ReportType;
    short FormType = 1; // the pickers' preset (Presets())
    bool CloseForm = false; // true after Cancel
    // The window the range is handed back to (its StartDate and EndDate
    // properties); emptied when the window closes.
    QObject *Opener = nullptr;
    // True unless this showing ended with the hand-back: an opener that
    // waits for the range prints nothing when the window was cancelled or
    // closed.
    bool Cancelled = true;

    QString StartDate() const; // "MM/dd/yyyy" of the last hand-back, empty before
    QString EndDate() const;

    forms::Ctl<QDateEdit> dtStartDate{this, "dtStartDate"};
    forms::Ctl<QDateEdit> dtEndDate{this, "dtEndDate"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // What OK reads from the window and the program.
    virtual dateentry::Inputs inputs();

protected:
    // The title pair, the pickers and the buttons at BUTTONS in a window of
    // HEIGHT twips; the window's own controls go between.
    void buildCommon(int height, int buttons);
    // A shorter window with the buttons at BUTTONS, where controls are hidden.
    void placeButtons(int height, int buttons);
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;
    void ok();

private:
    QDate m_start, m_end;
};
