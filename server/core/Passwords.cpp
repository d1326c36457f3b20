/*
 * Hashes passwords as self-describing Argon2id strings, checks typed text against them and writes
 * a hash to the row of its owner. storePassword joins the steps: storedForm picks the text to
 * hash, hashPassword hashes it, passwordUpdateSql picks table and column, and the row returned
 * tells whether anything was stored. Supervisor codes are trimmed and upper-cased before hashing,
 * so a typed code has to go through supervisorCode before passwordMatches can match it.
 */
#include "server/core/Passwords.h"

#include "server/Server.h"

#include <sodium.h>

#include <algorithm>

namespace srv {

namespace {

void ensureSodium()
{
    // sodium_init answers 1 when the library is already set up, so calling this before each hash
    // or check is harmless; only a negative answer is a failure.
    if (sodium_init() < 0)
        throw SqlError(QStringLiteral("libsodium could not be initialised"));
}

} // namespace

QString hashPassword(const QString &password, HashCost cost)
{
    ensureSodium();
    QByteArray clear = password.toUtf8();
    // The string written here carries the salt and the cost limits with the hash. That is why
    // passwordMatches needs no HashCost, and why hashing the same password twice gives two
    // different strings.
    char out[crypto_pwhash_STRBYTES];
    const bool minimal = cost == HashCost::Minimal;
    const int rc = crypto_pwhash_str(out, clear.constData(), quint64(clear.size()),
                                     minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before rc is looked at, so the throw below leaves no clear copy in this buffer either.
    sodium_memzero(clear.data(), size_t(clear.size()));
    if (rc != 0)
        throw SqlError(QStringLiteral("out of memory while hashing a password"));
    return QString::fromLatin1(out);
}

bool passwordMatches(const QString &hash, const QString &password)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    // STRBYTES counts the closing zero, so a real hash is shorter. An empty column or a text in
    // another format is simply no match, not an error.
    if (h.size() >= crypto_pwhash_STRBYTES || !h.startsWith("$argon2"))
        return false;
    QByteArray clear = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), clear.constData(), quint64(clear.size())) == 0;
    sodium_memzero(clear.data(), size_t(clear.size()));
    return ok;
}

bool isSupervisorCode(const QString &who)
{
    return who == CommissionCodeOwner || who == MaintenanceCodeOwner || who == PackageCodeOwner;
}

QString supervisorCode(const QString &typed, QString *why)
{
    QString reason;
    // Checked before trimming: a tab or a line end is no space a box takes.
    const bool control = std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    const QString code = typed.trimmed();
    if (control)
        reason = QStringLiteral("The code holds a control character, which no code box can take.");
    else if (code.isEmpty())
        reason = QStringLiteral("The code is empty once its leading and trailing spaces are dropped, and no code box "
                                "opens on an empty code.");
    else if (code.size() > SupervisorCodeLength)
        reason = QStringLiteral("The code is %1 characters long without its leading and trailing spaces; a code box "
                                "holds at most %2.")
                     .arg(code.size())
                     .arg(SupervisorCodeLength);
    // Also set on success, to an empty text, so a reason left from an earlier call does not
    // linger.
    if (why)
        *why = reason;
    return reason.isEmpty() ? code.toUpper() : QString();
}

QString storedForm(const QString &who, const QString &password)
{
    if (!isSupervisorCode(who))
        return password;
    QString why;
    const QString code = supervisorCode(password, &why);
    // Empty can only mean refused, since an accepted code has at least one character.
    if (code.isEmpty())
        throw SqlError(why);
    return code;
}

QString passwordUpdateSql(const QString &who)
{
    // The column is chosen from a fixed list, never from the text given; the
    // second parameter only makes the row-returning form the same for all.
    QString column;
    if (who == SettingsPasswordOwner)
        column = QStringLiteral("ReceivablePassword");
    else if (who == CommissionCodeOwner)
        column = QStringLiteral("CommissionPassword");
    else if (who == MaintenanceCodeOwner)
        column = QStringLiteral("MaintenancePassword");
    else if (who == PackageCodeOwner)
        column = QStringLiteral("ModifyPackagePassword");
    if (column.isEmpty())
        return QStringLiteral("UPDATE password__tbpasswordmain SET PasswordHash = ? WHERE employeeid = ? RETURNING 1 AS stored");
    // There is no key in the WHERE: each row of the settings table gets the hash.
    return QStringLiteral("UPDATE Patient_Data__tbHospitalInfo SET %1 = ? WHERE ? <> '' RETURNING 1 AS stored").arg(column);
}

void storePassword(Session &session, const QString &who, const QString &password, HashCost cost)
{
    const ResultSet stored = session.runQuery(passwordUpdateSql(who), {hashPassword(storedForm(who, password), cost), who});
    if (stored.rows.empty())
        throw SqlError(who == SettingsPasswordOwner || isSupervisorCode(who)
                           ? QStringLiteral("The database holds no hospital settings.")
                           : QStringLiteral("There is no user %1 in the database.").arg(who));
}

} // namespace srv
