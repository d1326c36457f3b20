#include "platform/forms/Ui.h"

#include "app/AppInfo.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace forms {

UiBackend::~UiBackend() = default;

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

// Shows the real Qt dialogs.
class RealUi final : public UiBackend {
public:
    Answer message(const MessageRequest &r) override
    {
        QMessageBox box(QApplication::activeWindow());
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
        // The pointer is an arrow over the box even while the hourglass is on.
        const bool busy = isHourglass();
        if (busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        if (busy)
            QApplication::restoreOverrideCursor();
        return byButton.value(box.clickedButton(), answers.contains(Answer::Cancel) ? Answer::Cancel : def);
    }

    QString saveFileName(const FileRequest &r) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, r.fileName,
                                            qtFileFilter(r.filter));
    }

    QString openFileName(const FileRequest &r) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, r.fileName,
                                            qtFileFilter(r.filter));
    }

    bool printerDialog(PrinterDialog kind, const QString &title) override
    {
        if (kind == PrinterDialog::PageSetup) {
            QPageSetupDialog dlg(&printer(), QApplication::activeWindow());
            dlg.setWindowTitle(title);
            return dlg.exec() == QDialog::Accepted;
        }
        QPrintDialog dlg(&printer(), QApplication::activeWindow());
        dlg.setWindowTitle(title);
        return dlg.exec() == QDialog::Accepted;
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

QString saveFileName(const QString &filter, const QString &title, const QString &fileName)
{
    return uiBackend().saveFileName(FileRequest{title, filter, fileName});
}

QString openFileName(const QString &filter, const QString &title, const QString &fileName)
{
    return uiBackend().openFileName(FileRequest{title, filter, fileName});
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
