#pragma once
// A company code box's "..." button (txtAccount(0), its name box
// txtAccount(1), the button cmdFind): the check runs at once, and the
// program-wide browse flag ends with it whatever way the check leaves (a
// hospital number taken as typed, a list closed), so the next window's check
// looks up what is typed there instead of listing everything. The fixture
// has company C001 "ACME CORPORATION".

#include "app/AppGlobals.h"
#include "platform/components/picker/PickList.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QtTest>

namespace testsupport {

inline void companyFindRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("company code") << "C001" << "C001" << "ACME CORPORATION" << "";
    QTest::newRow("hospital number") << "12345" << "12345" << "" << "";
    QTest::newRow("list closed") << "" << "" << "" << "Account Code does not exist...";
}

// Presses WINDOW's "..." with the row's text typed; nothing is picked from a list.
template <class Window> void checkCompanyFind(Window &window)
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    forms::ScriptedUi ui;
    const auto before = components::setPickHandler([](const components::PickList &) { return -1; });
    forms::setText(window.txtAccount(0), typed);
    window.cmdFind->click();
    components::setPickHandler(before);
    QVERIFY(!BrowseLookup);
    QCOMPARE(forms::Text(window.txtAccount(0)), code);
    QCOMPARE(forms::Text(window.txtAccount(1)), name);
    QCOMPARE(ui.texts().join(QLatin1Char('\n')), message);
}

} // namespace testsupport
