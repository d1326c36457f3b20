#include "platform/components/login/frmLogin.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <sodium.h>

using namespace forms;

frmLogin::frmLogin()
{
    // Passwords keep every character typed: no case or apostrophe rules here.
    setKeyRules(EscCloses);
}

void frmLogin::build()
{
    setCaption(QStringLiteral("Log In"));
    setClientSize(4800, 2280);
    add<QLabel>(QStringLiteral("lblTitle"), 120, 120, 4560, 300);
    auto *l1 = add<QLabel>(QStringLiteral("lblUserCode"), 120, 600, 1500, 300);
    l1->setText(QStringLiteral("User Code"));
    add<QLineEdit>(QStringLiteral("txtUserCode"), 1680, 570, 3000, 315);
    auto *l2 = add<QLabel>(QStringLiteral("lblPassword"), 120, 1020, 1500, 300);
    l2->setText(QStringLiteral("Password"));
    auto *pw = add<QLineEdit>(QStringLiteral("txtPassword"), 1680, 990, 3000, 315);
    pw->setEchoMode(QLineEdit::Password);
    add<QPushButton>(QStringLiteral("cmdOK"), 2160, 1680, 1200, 375)->setText(QStringLiteral("&OK"));
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), 3480, 1680, 1200, 375);
    cancel->setText(QStringLiteral("&Cancel"));
    setCausesValidation(cancel, false);
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmLogin::Form_KeyPress(int &KeyAscii)
{
    // Enter in the user code moves to the password; in the password it logs in.
    if (KeyAscii == 13) {
        QWidget *focus = QApplication::focusWidget();
        if (focus == static_cast<QWidget *>(txtUserCode)) {
            KeyAscii = 0;
            txtPassword->setFocus();
            return;
        }
        if (focus == static_cast<QWidget *>(txtPassword)) {
            KeyAscii = 0;
            cmdOK_Click();
            return;
        }
    }
    Form::Form_KeyPress(KeyAscii);
}

void frmLogin::Form_Load()
{
    showDatabase(Database);
}

QStringList frmLogin::wrapToWidth(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    auto fits = [&](const QString &t) { return metrics.horizontalAdvance(t) <= width; };
    for (QString word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than the line (a long address) is broken where it must.
        while (!fits(word)) {
            qsizetype n = 1;
            while (n < word.size() && fits(word.left(n + 1)))
                ++n;
            lines << word.left(n);
            word = word.mid(n);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

void frmLogin::showDatabase(const QString &shown)
{
    QLabel *title = lblTitle;
    const QFontMetrics metrics(title->font());
    const QStringList lines = wrapToWidth(shown, metrics, title->width());
    title->setText(lines.join(QLatin1Char('\n')));
    const int extra = metrics.lineSpacing() * int(lines.size() - 1);
    if (extra <= 0)
        return;
    // The lines below the first push the rest of the window down.
    title->resize(title->width(), title->height() + extra);
    for (QWidget *w : window()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != title)
            w->move(w->x(), w->y() + extra);
    forms::resizeWindow(window(), window()->width(), window()->height() + extra);
}

// Overwrites the characters of TEXT where they are stored (every string
// sharing that storage sees the zeros), then empties it.
void frmLogin::wipe(QString &text)
{
    if (text.data_ptr().isMutable() && !text.isEmpty())
        sodium_memzero(const_cast<QChar *>(text.constData()), size_t(text.size()) * sizeof(QChar));
    text = QString();
}

void frmLogin::cmdOK_Click()
{
    if (!CheckLogin)
        return;
    QString why;
    // The box lets go of the typed password before the check: setText (not
    // clear) also drops its undo history, so Ctrl+Z cannot bring it back.
    QString typed = txtPassword->text();
    txtPassword->setText(QString());
    const bool ok = CheckLogin(txtUserCode->text().trimmed(), typed, &why);
    wipe(typed);
    if (ok) {
        unload();
        return;
    }
    MsgBox(why, Icon::Exclamation);
    txtPassword->setFocus();
}
