#include "platform/forms/Ui.h"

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

// The real Qt dialogs (QtDialogs.cpp, above the file dialogs): the backend
// when none is installed.
UiBackend &qtDialogs();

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

UiBackend *g_backend = nullptr;
bool g_hourglass = false;

} // namespace

UiBackend *setUiBackend(UiBackend *backend)
{
    UiBackend *old = g_backend;
    g_backend = backend;
    return old;
}

UiBackend &uiBackend() { return g_backend ? *g_backend : qtDialogs(); }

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

Hourglass::~Hourglass()
{
    if (m_held)
        setHourglass(m_previous);
}

void Hourglass::release()
{
    if (m_held)
        setHourglass(m_previous);
    m_held = false;
}

void Hourglass::resume()
{
    setHourglass(true);
    m_held = true;
}

void Hourglass::clear() { setHourglass(false); }

HourglassPause::HourglassPause() : m_previous(isHourglass()) { setHourglass(false); }
HourglassPause::~HourglassPause() { setHourglass(m_previous); }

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
