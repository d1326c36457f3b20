/*
 * Lists a database's users and stores new passwords for them. listUsers and setPassword each open
 * their own session through openExisting and answer 0, or 1 after a failure. readNewPassword
 * touches no database: it only fetches the text, which the caller then hands to setPassword. On a
 * terminal it asks through askHidden, which shares the saved terminal settings and the echo flag
 * with the signal handler, so that a stopped run can put the echo back. Both ways of reading pass
 * through readLine and takeText.
 */
#include "tools/zevaadmin/Users.h"
#include "tools/zevaadmin/Admin.h"

#include "server/Server.h"
#include "server/core/Passwords.h"
#include "server/core/Postgres.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>

#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace admin {

namespace {

// Opens an existing database (a file that is missing would be created).
std::unique_ptr<srv::Session> openExisting(const QString &database, QTextStream &err)
{
    if (!databaseThere(database, err))
        return nullptr;
    try {
        auto session = srv::Session::open(database);
        session->setCommandTimeout(120000);
        return session;
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return nullptr;
    }
}

// The middle name is cut to its initial and blank parts are left out: "Ana", "Maria", "Cruz" gives
// "Ana M. Cruz".
QString fullName(const QString &first, const QString &middle, const QString &last)
{
    QStringList parts;
    for (const QString &p : {first.trimmed(), middle.trimmed().left(1), last.trimmed()})
        if (!p.isEmpty())
            parts << p;
    // Only with all three parts is the second one surely the initial. With two it may be the last
    // name, which must not get a full stop.
    if (parts.size() == 3)
        parts[1] += u'.';
    return parts.join(u' ');
}

// Looks only at how the value starts; a NULL reads as empty text and so counts as no password.
bool hashSet(const QVariant &hash)
{
    return hash.toString().startsWith(QLatin1String("$argon2"));
}

// Echo off on the terminal until this goes, also when the run is stopped.
termios g_saved;
// True while the quiet settings are in force; restoreEcho applies g_saved only then, so never
// before askHidden has filled it.
bool g_echoOff = false;

void restoreEcho()
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    g_echoOff = false;
}

// Puts the echo back, then raises the same signal with its default action, so the process still
// ends by that signal and its parent sees it.
void stopped(int signal)
{
    restoreEcho();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// One line of standard input without its line end; false at the end of input.
bool readLine(std::string &line)
{
    line.clear();
    // An int, not a char: EOF must stay apart from a byte of value 0xFF.
    for (int c; (c = std::getchar()) != EOF;) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // An empty line counts as read; setPassword is what refuses the empty password.
            return true;
        }
        line += char(c);
    }
    // A last line without a line end still counts: "abc" and then the end of input gives true, the
    // end alone gives false.
    return !line.empty();
}

// The line as text, wiped from LINE; false when it is not valid UTF-8 (what
// the log-in sends): stored as U+FFFD it would match other bytes, and the
// password as typed at the log-in would not.
bool takeText(std::string &line, QString &text)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8(QByteArrayView(line.data(), qsizetype(line.size())));
    // Asked only after the assignment above, because the decoding takes place when the result is
    // turned into a QString.
    const bool valid = !utf8.hasError();
    // Overwritten before clear(), which only sets the length to zero and would leave the bytes in
    // memory.
    sodium_memzero(line.data(), line.size());
    line.clear();
    if (!valid) {
        text.fill(QChar(0));
        text.clear();
    }
    return valid;
}

void notUtf8(QTextStream &err)
{
    err << "The password is not valid UTF-8; nothing was changed.\n";
}

// False when nothing was read; VALID false when what was read is not UTF-8.
bool askHidden(const char *prompt, QString &answer, bool &valid, QTextStream &err)
{
    termios quiet;
    // Fills g_saved before the handlers go in, since they restore from it. This also fails when
    // standard input is no terminal.
    if (tcgetattr(STDIN_FILENO, &g_saved) != 0)
        return false;
    quiet = g_saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // The Enter that ends the answer still shows as a new line, so the next text does not run on
    // behind the prompt.
    quiet.c_lflag |= ECHONL;
    auto previousInt = ::signal(SIGINT, stopped);
    auto previousTerm = ::signal(SIGTERM, stopped);
    // Echo off before the question, so nothing typed after it shows; what
    // was typed ahead (and shown) is dropped.
    g_echoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    if (!g_echoOff) {
        ::signal(SIGINT, previousInt);
        ::signal(SIGTERM, previousTerm);
        err << "Cannot turn the terminal's echo off; give the password on standard input instead.\n";
        return false;
    }
    // The prompt goes to ERR, which keeps OUT free of it, and is flushed because the stream would
    // otherwise hold it back while readLine waits.
    err << prompt;
    err.flush();
    std::string line;
    // The result is kept rather than returned at once: echo and handlers have to be put back at
    // the end of input too.
    const bool read = readLine(line);
    restoreEcho();
    ::signal(SIGINT, previousInt);
    ::signal(SIGTERM, previousTerm);
    valid = takeText(line, answer);
    return read;
}

} // namespace

int listUsers(const QString &database, QTextStream &out, QTextStream &err)
{
    auto session = openExisting(database, err);
    if (!session)
        return 1;
    // Both queries finish before the first line is written, so a failing one leaves no half list
    // on OUT.
    srv::ResultSet users, settings;
    try {
        users = session->runQuery(QStringLiteral(
            "SELECT employeeid, lastname, firstname, middlename, Position, departmentid, isActive, "
            "CanEditUserSettings, PasswordHash FROM password__tbpasswordmain ORDER BY employeeid"));
        settings = session->runQuery(QStringLiteral("SELECT ReceivablePassword, CommissionPassword, MaintenancePassword, "
                                                    "ModifyPackagePassword FROM Patient_Data__tbHospitalInfo"));
    } catch (const srv::SqlError &e) {
        err << e.message() << "\n";
        return 1;
    }
    // The headings are a row like the others and so count towards the column widths.
    QList<QStringList> rows{{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Position"),
                             QStringLiteral("Dept"), QStringLiteral("Active"), QStringLiteral("Settings"),
                             QStringLiteral("Password")}};
    auto yesNo = [](const QVariant &v) { return v.toLongLong() != 0 ? QStringLiteral("yes") : QStringLiteral("no"); };
    for (const auto &r : users.rows)
        rows.append({r[0].toString().trimmed(), fullName(r[2].toString(), r[3].toString(), r[1].toString()),
                     r[4].toString().trimmed(), r[5].toString().trimmed(), yesNo(r[6]), yesNo(r[7]),
                     hashSet(r[8]) ? QStringLiteral("set") : QStringLiteral("none")});
    QList<qsizetype> widths(rows.front().size(), 0);
    for (const QStringList &row : std::as_const(rows))
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const QStringList &row : std::as_const(rows)) {
        QString line;
        // Each column is padded to its longest entry plus two spaces, the last one not at all: if
        // "Position" is the longest in its column, that column takes 10 characters.
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        out << line << "\n";
    }
    // In the order of the columns in the settings query, as the loop pairs them by index. Without
    // a settings row all four read "none".
    const char *const names[] = {"User-settings password", "Commission code", "Maintenance code", "Package code"};
    for (int i = 0; i < 4; ++i) {
        const bool set = !settings.rows.empty() && hashSet(settings.rows.front().value(i));
        out << names[i] << ": " << (set ? "set" : "none") << "\n";
    }
    return 0;
}

int setPassword(const QString &database, const QString &who, const QString &password, QTextStream &out,
                QTextStream &err)
{
    if (password.isEmpty()) {
        err << "An empty password is not allowed; nothing was changed.\n";
        return 1;
    }
    auto session = openExisting(database, err);
    if (!session)
        return 1;
    try {
        srv::storePassword(*session, who, password);
    } catch (const srv::SqlError &e) {
        // The message may or may not end in a full stop; one is added where it is missing, so the
        // sentence after it reads on properly.
        const QString why = e.message().trimmed();
        err << why << (why.endsWith(u'.') ? "" : ".") << " Nothing was changed.\n";
        return 1;
    }
    if (who == srv::SettingsPasswordOwner)
        out << "The user-settings password is set.\n";
    else if (srv::isSupervisorCode(who))
        out << "The " << who << " code is set.\n";
    else
        out << "The password of user " << who << " is set.\n";
    return 0;
}

bool readNewPassword(const QString &who, QString &password, QTextStream &err)
{
    password.clear();
    // Piped input is read once, without a prompt or a second asking; what follows the first line
    // is left unread.
    if (!isatty(STDIN_FILENO)) {
        std::string line;
        if (!readLine(line)) {
            err << "No password on standard input; nothing was changed.\n";
            return false;
        }
        if (!takeText(line, password)) {
            notUtf8(err);
            return false;
        }
        return true;
    }
    // Held in a variable because askHidden gets a bare pointer into it.
    const QByteArray prompt = (who == srv::SettingsPasswordOwner ? QStringLiteral("New user-settings password: ")
                               : srv::isSupervisorCode(who)     ? QStringLiteral("New %1 code: ").arg(who)
                                                                : QStringLiteral("New password for user %1: ").arg(who))
                                  .toUtf8();
    QString again;
    bool valid = true, validAgain = true;
    // The second question comes only if the first got an answer. Text that is not UTF-8 does not
    // stop it; that is judged after both.
    if (!askHidden(prompt.constData(), password, valid, err) || !askHidden("Type it again: ", again, validAgain, err)) {
        err << "No password typed; nothing was changed.\n";
        password.clear();
        return false;
    }
    // Must come before the comparison: an invalid answer comes back empty, so two invalid ones
    // would count as equal.
    if (!valid || !validAgain) {
        notUtf8(err);
        password.fill(QChar(0));
        password.clear();
        again.fill(QChar(0));
        return false;
    }
    const bool same = password == again;
    again.fill(QChar(0));
    if (!same) {
        err << "The two passwords differ; nothing was changed.\n";
        password.fill(QChar(0));
        password.clear();
        return false;
    }
    return true;
}

} // namespace admin
