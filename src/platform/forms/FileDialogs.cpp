#include "platform/forms/FileDialogs.h"

#include "server/Server.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>

namespace forms {

QIcon NameOnlyIconProvider::icon(IconType type) const { return QFileIconProvider::icon(type); }

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    // isDir/isFile come from the directory listing (a stat), not a read.
    if (info.isDir())
        return QFileIconProvider::icon(Folder);
    return QFileIconProvider::icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QStringLiteral("Folder");
    static const QMimeDatabase mime;
    const QMimeType t = mime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (t.isDefault())
        return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + QStringLiteral(" File");
    return t.comment().isEmpty() ? t.name() : t.comment();
}

const NameOnlyIconProvider &nameOnlyIconProvider()
{
    static const NameOnlyIconProvider provider;
    return provider;
}

namespace {
void judgeByName(QFileSystemModel *model)
{
    model->setIconProvider(const_cast<NameOnlyIconProvider *>(&nameOnlyIconProvider()));
    model->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
}

// The checks Qt's dialog makes on the file it is to print to, made by name
// only (Qt's own open the file to see whether it can be written, and
// closing that handle on the database drops SQLite's locks): the database's
// files refused, a folder refused, an existing file replaced only when the
// user says so. Whether it can be written is found when it is written.
bool printFileAccepted(const QString &text)
{
    const QString path = QDir::isRelativePath(text) ? QDir::homePath() + QLatin1Char('/') + text : text;
    if (text.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Enter the name of the file to print to."), Icon::Exclamation);
        return false;
    }
    if (const QString refusal = srv::databaseTargetRefusal(path); !refusal.isEmpty()) {
        MsgBox(refusal, Icon::Exclamation);
        return false;
    }
    const QFileInfo at(path);
    if (at.isDir()) {
        MsgBox(QStringLiteral("%1 is a folder.\nPlease choose a different file name.").arg(text), Icon::Exclamation);
        return false;
    }
    if (at.exists() || at.isSymLink())
        return MsgBox(QStringLiteral("%1 already exists.\nDo you want to overwrite it?").arg(text),
                      MsgStyle(Buttons::YesNo, Icon::Question, 2))
            == Answer::Yes;
    return true;
}
} // namespace

std::unique_ptr<QFileDialog> newFileDialog(QWidget *owner, const FileRequest &r, QFileDialog::AcceptMode accept)
{
    auto dlg = std::make_unique<QFileDialog>(owner, r.title, QString(), qtFileFilter(r.filter));
    // The desktop's dialog runs in this process and reads what it lists.
    dlg->setOption(QFileDialog::DontUseNativeDialog);
    dlg->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dlg->setIconProvider(const_cast<NameOnlyIconProvider *>(&nameOnlyIconProvider()));
    dlg->setAcceptMode(accept);
    dlg->setFileMode(accept == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QFileInfo start(r.fileName);
    if (!r.fileName.isEmpty() && start.isDir()) {
        dlg->setDirectory(start.absoluteFilePath());
    } else if (!r.fileName.isEmpty()) {
        dlg->setDirectory(start.absolutePath());
        dlg->selectFile(start.fileName());
    }
    return dlg;
}

std::unique_ptr<QPrintDialog> newPrintDialog(QPrinter &printer, QWidget *owner)
{
    auto dlg = std::make_unique<QPrintDialog>(&printer, owner);
    // Its file name completes through a file system model of its own (on
    // the home folder from the start): that model judges by name too. The
    // listing it started is read on the event loop, after this.
    for (QFileSystemModel *model : dlg->findChildren<QFileSystemModel *>())
        judgeByName(model);
    auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *browse = dlg->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    auto *buttons = dlg->findChild<QDialogButtonBox *>();
    QPrintDialog *const d = dlg.get();
    // "Print" runs Qt's checks of the dialog's fields, which open the chosen
    // file: with a file chosen the program's checks (by name) run instead,
    // and the printing goes through the one writer.
    if (edit && buttons
        && QObject::disconnect(buttons, &QDialogButtonBox::accepted, d, nullptr)) {
        QObject::connect(buttons, &QDialogButtonBox::accepted, d, [d, edit] {
            if (!edit->isEnabled()) { // a printer: Qt's checks touch no file
                if (!QMetaObject::invokeMethod(d, "_q_checkFields"))
                    d->accept();
            } else if (printFileAccepted(edit->text())) {
                d->accept();
            }
        });
    } else {
        // A dialog made otherwise would open the file itself: no printing
        // to a file from it.
        dlg->setOption(QAbstractPrintDialog::PrintToFile, false);
    }
    if (edit && browse) {
        QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(browse, &QAbstractButton::clicked, dlg.get(), [edit] {
            const QString chosen = saveFileName(QStringLiteral("PDF file (*.pdf)|*.pdf|All files (*)|*"),
                                                QStringLiteral("Print To File"), edit->text());
            if (!chosen.isEmpty())
                edit->setText(QDir::toNativeSeparators(chosen));
        });
    }
    return dlg;
}

} // namespace forms
