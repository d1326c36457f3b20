#pragma once
// The reports of the doctors' fee disbursement desk and the bank's
// remittance file: which template each view button opens for the window's
// choices, with what values and which export question. No widgets here, so
// the choices can be checked as a table.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include "platform/runtime/ProcCall.h"

namespace disbreports {

enum class Group { None, WTax, Day };
enum class Trans { Cash, Check, Card };

// What the report lists are made of that is not a choice of the window.
struct Common {
    QString from, to;  // "MM/dd/yyyy"
    QString doctor;    // the main tab's doctor field as typed
    QString company, address, user;
    QString client;    // ClientName
};

// The main tab's choices.
struct MainChoice {
    int mode = 1;
    QChar patient = QLatin1Char('I'); // I, O, C, A
    bool perDoctor = false;
    int copy = 3;        // 1 local, 2 bank, 3 all
    bool detailed = false;
    Group group = Group::None;
    Trans trans = Trans::Cash;
};

// The card or check tab's choices.
struct TabChoice {
    int mode = 1;
    bool outPatient = false;
    int copy = 3;
    Group group = Group::None;
};

enum class Ask { None, Report, File }; // no question, "Do you wish...", "Do you want..."

struct Plan {
    QString templ;         // file name in the report folder; empty: no report
    QVariantList params;
    Ask ask = Ask::None;
    QString why;           // when no report: what the user is told
};

Plan mainReport(const MainChoice &c, const Common &v);      // modes 1 and 2
Plan cardReport(const TabChoice &c, const Common &v);       // modes 1 and 2
Plan checkReport(const TabChoice &c, const Common &v);      // modes 1 and 2
Plan postedReport(const MainChoice &c, const Common &v);    // mode 5
Plan accountingReport(const MainChoice &c, const Common &v); // mode 6
Plan localCopyReport(const MainChoice &c, const Common &v); // mode 8

// The bank's remittance data: the preparing procedure and its layout.
struct Remittance {
    QString procedure; // "sp_Report_BankRemittance_Disk..."
    QString templ;
};
Remittance mainRemittance(QChar patient);
Remittance checkRemittance();
Remittance cardRemittance();
// The command that prepares the period's data under USER, whose rows the
// remittance templates read (another user's preparing leaves them alone).
ProcCall remittanceCommand(const Remittance &r, const QString &from, const QString &to, const QString &user);

// The file the bank loads, always under this name in the chosen folder.
inline constexpr char kRemittanceFile[] = "PAYROLL.dat";

// The main tab's file: empty lines dropped, one leading blank taken off each
// line, lines joined by CR LF (none after the last).
QByteArray RewriteExportText(const QByteArray &text);

// Writes BYTES to FOLDER/NAME in one step: readable and writable by its owner
// only, and either the whole file or (on failure) nothing new. NAME must be a
// plain file name. Throws std::runtime_error saying what went wrong.
QString writeFileSafely(const QString &folder, const QString &name, const QByteArray &bytes);

// The consolidated accounting report.
Plan consolidatedReport(bool detailed, bool groupByTax, const QString &remittance, const QString &from,
                        const QString &to, const QString &company);

} // namespace disbreports
