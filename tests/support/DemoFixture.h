#pragma once
// A small demo hospital made once per test program and copied fresh for
// each test, with known passwords for two users.

#include "server/Server.h"
#include "tools/demodata/DemoData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace fixture {

inline const QString ManagerCode = QStringLiteral("1001");
inline const QString ManagerPassword = QStringLiteral("Tamarind-1001");
inline const QString CashierCode = QStringLiteral("1005"); // another department
inline const QString CashierPassword = QStringLiteral("Cashier-1005");
inline const QString ViewerCode = QStringLiteral("1006");
inline const QString ViewerPassword = QStringLiteral("Vi'ewer-1006");

class DemoFixture {
public:
    // Builds the template database; call from initTestCase.
    void create()
    {
        QVERIFY(m_dir.isValid());
        m_template = m_dir.filePath(QStringLiteral("template.db"));
        auto session = srv::Session::open(m_template);
        session->beginTransaction();
        demo::DemoOptions options;
        options.patients = 25;
        demo::fillDemoData(*session, options);
        demo::setPassword(session->handle(), ManagerCode, ManagerPassword);
        demo::setPassword(session->handle(), CashierCode, CashierPassword);
        demo::setPassword(session->handle(), ViewerCode, ViewerPassword);
        demo::setPassword(session->handle(), QStringLiteral("settings"), QStringLiteral("settings-pw"));
        session->commit();
    }

    // A new copy of the template for one test.
    QString freshCopy()
    {
        const QString file = m_dir.filePath(QStringLiteral("db%1.db").arg(++m_count));
        if (!QFile::copy(m_template, file))
            qFatal("cannot copy the demo database");
        return file;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_template;
    int m_count = 0;
};

// Runs T-SQL on a database file outside the program's connection.
inline void exec(const QString &file, const QString &tsql)
{
    auto session = srv::Session::open(file);
    session->execute(tsql);
}

inline QVariant scalar(const QString &file, const QString &tsql)
{
    auto session = srv::Session::open(file);
    const srv::ExecResult r = session->execute(tsql);
    if (r.sets.empty() || r.sets.front().rows.empty())
        return {};
    return r.sets.front().rows.front().at(0);
}

} // namespace fixture
