#pragma once
// The program's multiple-document main window: menu bar, toolbar, status
// bar, client rules, rights at every activation, log-out at unload.

#include "platform/forms/Form.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;

class frmMain : public forms::Form {
    Q_OBJECT
public:
    frmMain();

    forms::Ctl<QStatusBar> sbStatusBar{this, "sbStatusBar"};
    forms::Ctl<QToolBar> Toolbar1{this, "Toolbar1"};
    // The status bar's panels 1 (user and server), 2 (date), 3 (time).
    forms::CtlArray<QLabel> Panels{this, "Panels"};

    // Toolbar1's buttons by 1-based position, separators included (1..18);
    // nullptr outside the range.
    QAction *Button(int index);
    QAction *ButtonByKey(const QString &key);
    int ButtonCount();
    // The key of a toolbar button or of a drop-down item ("" for a separator).
    static QString Key(const QAction *button);

    // ImageList1: the toolbar's 23 images (32 x 32, silver mask).
    static QList<QIcon> ImageList1();

    // Runs the command of a menu item or of a toolbar key by the menu
    // item's name. The shell's own commands (User Settings, Printer Setup,
    // Exit) run here; every other command is handed to the dispatcher.
    void MenuClick(const QString &name);
    // The dispatcher of the program's commands outside the shell (the
    // command table in program/commands).
    virtual void RunCommand(const QString &name);

    // Toolbar dispatch by key (a click on a button face / a drop-down item).
    void Toolbar1_ButtonClick(const QString &key);
    void Toolbar1_ButtonMenuClick(const QString &key);

    void mnuUserSettings_Click();
    void mnuPrinterSetup_Click();
    void mnuExit_Click();

    // Shows the search list, loading it again when the user has closed it;
    // false when there is none (not registered).
    bool ShowSearchList();

    // Lays frmAging out for the summary of accounts (Reports commands).
    void InitializefrmAging();

protected:
    QWidget *createWindow() override;
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool &Cancel, forms::UnloadMode mode) override;
    void Form_Unload(bool &Cancel) override;

private:
    void buildMenus(QMainWindow *w);
    void buildToolbar(QMainWindow *w);
    void buildStatusBar(QMainWindow *w);
    void applyClientRules();
    void fillWindowMenu(QMenu *menu);
    void logOut();

    bool m_closing = false;
};

// The log-out written when the main window unloads: "Exit program;" on the
// user's open login row, then the row closed.
void WriteLogOut(const QString &employeeCode);
