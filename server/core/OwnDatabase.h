#pragma once
// Whether a database file that is there belongs to this program, told
// without SQLite writing anything: opening another program's file
// read-write would play back its hot journal or checkpoint and delete its
// log, changing a file that is not ours.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace srv {

// The application id in the header of every database file this program
// makes ("ZEVA"): the header alone then tells the file is ours.
constexpr std::uint32_t OwnApplicationId = 0x5A455641;

// Empty when FILE (a file that is there) is a database of this program;
// else why it is not, as the refusal says it ("it is empty", "it holds
// tables of its own: ..."). Reads the header directly; a database of ours
// made before the mark is recognised by its tables, read through a
// connection that opens no log, journal or lock file and writes nothing.
QString whyNotOwnDatabase(const QString &file);

// Throws SqlError with the refusal when FILE is not a database of this
// program; the file was only read.
void requireOwnDatabase(const QString &file);

// The URI that opens FILE for reading only; IMMUTABLE, as it stands on
// disk, without a lock, a log or a shared-memory file (SQLite's
// "immutable"), which nothing then makes beside it.
QByteArray readOnlyUri(const QString &file, bool immutable);

// Empty when this process may write FILE (a file that is there) and keep its
// log and shared-memory files (-wal, -shm) beside it; else why it can only
// read it. Asked of the file system, without opening the file.
QString whyReadOnly(const QString &file);

// Throws SqlError saying that FILE can only be read (WHY) and what to do.
[[noreturn]] void refuseReadOnly(const QString &file, const QString &why);

} // namespace srv
