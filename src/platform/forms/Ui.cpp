#include "platform/forms/Ui.h"

#include "platform/forms/FileDialogs.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppInfo.h"
#include "server/Server.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolTip>

namespace forms {

UiBackend::~UiBackend() = default;

// Qt centres a dialog on its parent's window.
QWidget *dialogOwner() { return openerWindow(); }

void ShowHint(QWidget *control, const QString &text)
{
    QApplication::beep();
    if (!control)
        return;
    // Under the box, where the eye already is; it goes at the next key.
    QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), text, control);
}

namespace {

QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

// While a message box or a common dialog is open: the pointer is an arrow
// even while the hourglass is on (the program waits for the user there).
// When it closes, the window it belongs to is active again: the platform
// has no active window until the window manager picks one, and it may pick
// the full-screen main window over the window in use.
class WhileAsked {
public:
    WhileAsked() : m_busy(isHourglass()), m_owner(dialogOwner())
    {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~WhileAsked()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
        if (m_owner && m_owner->isVisible())
            m_owner->activateWindow();
    }
    WhileAsked(const WhileAsked &) = delete;
    WhileAsked &operator=(const WhileAsked &) = delete;

private:
    bool m_busy;
    QPointer<QWidget> m_owner;
};

// Shows the real Qt dialogs.
class RealUi final : public UiBackend {
public:
    Answer message(const MessageRequest &r) override
    {
        QMessageBox box(dialogOwner());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.style.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        const QList<Answer> answers = answersOf(r.style.buttons);
        QHash<QAbstractButton *, Answer> byButton;
        for (Answer a : answers)
            byButton.insert(box.addButton(toStandard(a)), a);
        const Answer def = defaultAnswer(r.style);
        box.setDefaultButton(static_cast<QPushButton *>(box.button(toStandard(def))));
        // The close box answers Cancel where there is one (a Yes/No box has none).
        if (answers.contains(Answer::Cancel))
            box.setEscapeButton(box.button(QMessageBox::Cancel));
        else if (answers.size() == 1)
            box.setEscapeButton(box.button(toStandard(answers.first())));
        {
            WhileAsked asked;
            box.exec();
        }
        return byButton.value(box.clickedButton(), answers.contains(Answer::Cancel) ? Answer::Cancel : def);
    }

    // Never QFileDialog's static functions: see FileDialogs.h.
    QString saveFileName(const FileRequest &r) override { return chosen(r, QFileDialog::AcceptSave); }
    QString openFileName(const FileRequest &r) override { return chosen(r, QFileDialog::AcceptOpen); }

    static QString chosen(const FileRequest &r, QFileDialog::AcceptMode mode)
    {
        const auto dlg = newFileDialog(dialogOwner(), r, mode);
        WhileAsked asked;
        if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
            return QString();
        return dlg->selectedFiles().first();
    }

    bool printerDialog(PrinterDialog kind, const QString &title) override
    {
        if (kind == PrinterDialog::PageSetup) {
            QPageSetupDialog dlg(&printer(), dialogOwner());
            dlg.setWindowTitle(title);
            WhileAsked asked;
            return dlg.exec() == QDialog::Accepted;
        }
        // Qt proposes "Print to File" in the working folder (when it lies in
        // the home folder) under the printer's document name: make that the
        // user's documents folder for the dialog's life.
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString before = QDir::currentPath();
        const bool moved = !docs.isEmpty() && QFileInfo(docs).isDir() && QDir::setCurrent(docs);
        const auto dlg = newPrintDialog(printer(), dialogOwner());
        dlg->setWindowTitle(title);
        bool ok = false;
        {
            WhileAsked asked;
            ok = dlg->exec() == QDialog::Accepted;
        }
        if (moved)
            QDir::setCurrent(before);
        // The dialog checked the name already (newPrintDialog); once more
        // for a printer whose file name was set before it was shown.
        if (const QString refusal = ok ? srv::databaseTargetRefusal(printer().outputFileName()) : QString();
            !refusal.isEmpty()) {
            MsgBox(refusal, Icon::Exclamation);
            printer().setOutputFileName(QString());
            ok = false;
        }
        return ok;
    }
};

RealUi &realUi()
{
    static RealUi ui;
    return ui;
}

UiBackend *g_backend = nullptr;
bool g_hourglass = false;

} // namespace

UiBackend *setUiBackend(UiBackend *backend)
{
    UiBackend *old = g_backend;
    g_backend = backend;
    return old;
}

UiBackend &uiBackend() { return g_backend ? *g_backend : realUi(); }

QList<Answer> answersOf(Buttons b)
{
    switch (b) {
    case Buttons::OK: return {Answer::OK};
    case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::OK};
}

Answer defaultAnswer(const MsgStyle &style)
{
    const QList<Answer> answers = answersOf(style.buttons);
    const int i = style.defaultButton - 1;
    return (i >= 0 && i < answers.size()) ? answers.at(i) : answers.first();
}

Answer MsgBox(const QString &text, MsgStyle style, const QString &title)
{
    MessageRequest r{text, title.isEmpty() ? AppTitle : title, style};
    return uiBackend().message(r);
}

namespace {
QString g_lastFolder;

// Where a file dialog opens: the folder of the last file chosen, else the
// user's documents folder; a bare file name is placed in that folder.
QString startPath(const QString &fileName)
{
    if (!fileName.isEmpty() && (QFileInfo(fileName).isAbsolute() || fileName.contains(QLatin1Char('/'))))
        return fileName;
    QString folder = lastFileFolder();
    return fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
}

QString remember(const QString &chosen)
{
    // Exporting over the database (or reading it for an import) would
    // destroy it, or at least drop SQLite's locks on it.
    if (const QString refusal = srv::databaseTargetRefusal(chosen); !refusal.isEmpty()) {
        MsgBox(refusal, Icon::Exclamation);
        return QString();
    }
    if (!chosen.isEmpty())
        setLastFileFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}
} // namespace

QString lastFileFolder()
{
    if (g_lastFolder.isEmpty() && !QCoreApplication::organizationName().isEmpty()) {
        const QString saved = QSettings().value(QStringLiteral("Dialogs/LastFolder")).toString();
        if (!saved.isEmpty() && QFileInfo(saved).isDir())
            g_lastFolder = saved;
    }
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir())
        return g_lastFolder;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

void setLastFileFolder(const QString &folder)
{
    g_lastFolder = folder;
    // Kept for the next run too (the program has its settings' name; tests do not).
    if (!folder.isEmpty() && !QCoreApplication::organizationName().isEmpty())
        QSettings().setValue(QStringLiteral("Dialogs/LastFolder"), folder);
}

QString saveFileName(const QString &filter, const QString &title, const QString &fileName)
{
    return remember(uiBackend().saveFileName(FileRequest{title, filter, startPath(fileName)}));
}

QString openFileName(const QString &filter, const QString &title, const QString &fileName)
{
    return remember(uiBackend().openFileName(FileRequest{title, filter, startPath(fileName)}));
}

bool printerSetup(const QString &title) { return uiBackend().printerDialog(PrinterDialog::PrinterSetup, title); }
bool pageSetup(const QString &title) { return uiBackend().printerDialog(PrinterDialog::PageSetup, title); }
bool printDialog(const QString &title) { return uiBackend().printerDialog(PrinterDialog::Print, title); }

QPrinter &printer()
{
    static QPrinter p(QPrinter::HighResolution);
    return p;
}

QString qtFileFilter(const QString &filter)
{
    if (filter.isEmpty())
        return QString();
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // Qt reads the patterns from the parentheses at the end of an entry;
        // a description that already ends in its own patterns stays as it is.
        QString own;
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            own = desc.mid(desc.lastIndexOf(QLatin1Char('(')) + 1).chopped(1).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        out << (own == patterns ? desc : QStringLiteral("%1 (%2)").arg(desc, patterns));
    }
    if (parts.size() % 2 == 1 && out.isEmpty())
        out << parts.first();
    return out.join(QStringLiteral(";;"));
}

void setHourglass(bool on)
{
    if (on == g_hourglass)
        return;
    g_hourglass = on;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool isHourglass() { return g_hourglass; }

Hourglass::Hourglass() : m_previous(isHourglass()) { setHourglass(true); }
Hourglass::~Hourglass() { setHourglass(m_previous); }

QString toString(Answer a)
{
    static const char *names[] = {"None", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return QString::fromLatin1(names[int(a)]);
}

QString toString(Icon i)
{
    static const char *names[] = {"None", "Critical", "Question", "Exclamation", "Information"};
    return QString::fromLatin1(names[int(i)]);
}

QString toString(Buttons b)
{
    static const char *names[] = {"OK", "OKCancel", "AbortRetryIgnore", "YesNoCancel", "YesNo", "RetryCancel"};
    return QString::fromLatin1(names[int(b)]);
}

} // namespace forms
