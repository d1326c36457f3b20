#pragma once
// The program's file dialogs, made so that they never open a file they list.
//
// SQLite's locks on the database are POSIX record locks: when any other
// handle of this process on the database file (or its -wal or -shm file) is
// closed, every lock SQLite holds on it is gone. Another workstation closing
// the database then takes itself for the last user, checkpoints and deletes
// the -wal and -shm files, and this program goes on writing into deleted
// files. Qt's stock icon provider and the desktop's native dialogs open each
// file they list to tell its type; these judge a file by its name alone.

#include "platform/forms/Ui.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <memory>

class QPrintDialog;
class QPrinter;

namespace forms {

// Icons and type names from the file's name, never its content.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};
const NameOnlyIconProvider &nameOnlyIconProvider();

// A save (ACCEPT = AcceptSave) or open dialog for the request: Qt's own
// dialog (never the desktop's), the request's filter, opened at its file
// name or folder. Shown by the caller (exec, or show in tests).
std::unique_ptr<QFileDialog> newFileDialog(QWidget *owner, const FileRequest &request,
                                           QFileDialog::AcceptMode accept);

// The print dialog on PRINTER with its "print to file" parts tamed: the
// file name's completion judges files by name, its browse button asks
// through saveFileName, and "Print" checks the chosen file by name (the
// database's files refused, "overwrite?" asked) where Qt's own checks would
// open it. The file is written later, by report::printDocument.
std::unique_ptr<QPrintDialog> newPrintDialog(QPrinter &printer, QWidget *owner);

} // namespace forms
