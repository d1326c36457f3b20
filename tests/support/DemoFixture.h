#pragma once
// A small demo hospital made once per test program and copied fresh for
// each test, with known passwords for two users.

#include "demo/DemoData.h"
#include "server/Server.h"

#include <QTemporaryDir>
#include <memory>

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
    void create();
    // A new copy of the template for one test.
    QString freshCopy();
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_template;
    int m_count = 0;
};

// A server session on a new demo hospital of PATIENTS patients (seeded, as
// of 30 June 2024) in FILE: for tests that read the demo data directly.
std::unique_ptr<srv::Session> demoSession(const QString &file, quint32 seed, int patients);

// Runs T-SQL on a database file outside the program's connection.
void exec(const QString &file, const QString &tsql);
QVariant scalar(const QString &file, const QString &tsql);

} // namespace fixture
