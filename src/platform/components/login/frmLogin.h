#pragma once
// The login dialog of the login component: user code and password.

#include "platform/forms/Form.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

class frmLogin : public forms::Form {
    Q_OBJECT
public:
    frmLogin();

    // Set before showing: the database shown above the user code, and the
    // check of a user code and password (false with the reason why). The
    // dialog closes when the check passes.
    using Check = std::function<bool(const QString &userCode, const QString &password, QString *why)>;
    QString Database;
    Check CheckLogin;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLineEdit> txtUserCode{this, "txtUserCode"};
    forms::Ctl<QLineEdit> txtPassword{this, "txtPassword"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    // TEXT in lines no wider than WIDTH pixels: broken at spaces, and a
    // word wider than a line broken inside.
    static QStringList wrapToWidth(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;

    // Zeros a password's characters in memory and empties the text.
    static void wipe(QString &text);

private:
    void cmdOK_Click();
    // The database the log-in is for (a file's name, or a PostgreSQL
    // connection without its password) shown whole above the user code.
    void showDatabase(const QString &shown);
};
