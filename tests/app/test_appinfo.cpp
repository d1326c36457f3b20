/*
 * Checks that AppTitle holds more than blanks.
 */
#include "app/AppInfo.h"

#include <QtTest>

class TestAppInfo : public QObject {
    Q_OBJECT
private slots:
    void titleIsSet() { QVERIFY(!AppTitle.trimmed().isEmpty()); }
};

QTEST_GUILESS_MAIN(TestAppInfo)
#include "test_appinfo.moc"
