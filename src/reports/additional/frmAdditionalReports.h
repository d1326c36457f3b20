#pragma once
// The additional-reports window: a menu bar of three "Reports" menus and
// nothing else. Each command is a row of the additional-reports command
// table of the program's top, found and run through app/TopServices.h: the
// window it opens, what it sets there, and whether this window unloads once
// that window has closed.

#include "platform/forms/Form.h"

#include <QStringList>

class frmAdditionalReports : public forms::Form {
    Q_OBJECT
public:
    frmAdditionalReports();

    // Menus and commands a client does not see (ClientName compared whole).
    static QStringList HiddenFor(const QString &client);
    // Every menu and command as "depth|name|caption|H" lines (H: hidden at
    // design), in the order of the menu bar.
    static QStringList MenuLines();

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void runCommand(const QString &name);
};
