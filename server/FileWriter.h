#pragma once
// The one way the program and its tools write a file a user names (an
// export of any format, a print to file, the bank's files, a backup).
//
// The target's folder is opened once and everything after goes through that
// handle: the file is made in a scratch folder of its own there (owner-only,
// a fresh random name, locked while the writer lives) under the target's
// name (O_EXCL, O_NOFOLLOW, so it is new and no link), its identity checked
// against the database's files, written, and renamed onto the target's name
// in the target's folder. A writer killed meanwhile leaves its scratch
// folder; the next writer of the same name removes it (nobody holds its lock). The name is looked at again (no link followed) right before the
// rename: the database, its -wal, -shm, -journal or -wait, a link or a folder found
// there is refused, and so is a name of the database's files whatever lies
// there. Nothing is ever truncated or opened by the target's name, so a name
// swapped for a link while the file is written leads nowhere, and no
// descriptor of the database's files is opened (closing one would drop
// SQLite's locks).
//
// A library that writes only to a name (the PDF printer, the Excel writer,
// SQLite itself) is given scratchName(), the scratch folder's file by name;
// at commit that file is checked the same way and renamed onto the target.

#include <QFile>
#include <QString>

#include <memory>
#include <stdexcept>

namespace srv {

// A write refused or failed; message() is the text to show. Nothing was
// written to the target, and nothing is left of the attempt.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct WriteOptions {
    // Readable by its owner only (0600), also when it replaces a file;
    // otherwise a new file is 0666 less the umask and a replaced one keeps
    // its mode.
    bool ownerOnly = false;
    // An existing file of that name is replaced (the user was asked);
    // otherwise it is refused.
    bool replace = true;
    // A database file to keep clear of besides those open in this process
    // (the admin tool's database); empty for none.
    QString database;
    // What the failure messages call the file: "Cannot write <what> <path>: ...".
    QString what = QStringLiteral("the file");
    // A writer killed while it wrote leaves its scratch folder; the next
    // writer of the same name removes it. With this set,
    // those of every name in the folder (backups named by the day):
    // only a folder this user's writer made, nobody's now, holding nothing
    // but the files of its name.
    bool clearEveryName = false;
};

class FileWriter {
public:
    // Opens the target's folder and checks the target; throws FileError.
    // A target that is a symbolic link is written where the link leads.
    explicit FileWriter(const QString &target, const WriteOptions &options = {});
    ~FileWriter(); // whatever was not committed is removed
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // The scratch folder's file, open for writing (made on first use).
    QFile &device();
    void write(const QByteArray &bytes);
    // Forgets what was written so far (a writer that starts over).
    void restart();
    // A name for a library that writes only to a name (made on first use);
    // not together with device().
    QString scratchName();
    // Flushes and syncs the file, checks the target's name again and puts
    // the file there; throws FileError and leaves the target as it was.
    void commit();

    QString target() const { return m_target; }

private:
    struct State;
    std::unique_ptr<State> d;
    QString m_target;
};

// The whole file in one step.
void writeFile(const QString &target, const QByteArray &bytes, const WriteOptions &options = {});

} // namespace srv
