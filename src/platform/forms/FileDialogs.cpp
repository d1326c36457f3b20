#include "platform/forms/FileDialogs.h"

#include <QAbstractButton>
#include <QCompleter>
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
