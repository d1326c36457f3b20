/*
 * Builds one demo database as a template and gives each caller its own copy of that file, so
 * writes in one copy do not reach another. create() has to run before freshCopy(), which copies
 * whatever m_template names. The free functions work on a file path alone and open a session of
 * their own for each call.
 */
#include "tests/support/DemoFixture.h"

#include "tests/support/TestLooks.h"

#include <QFile>
#include <QtTest>

namespace fixture {

void DemoFixture::create()
{
    QVERIFY(m_dir.isValid());
    m_template = m_dir.filePath(QStringLiteral("template.db"));
    auto session = srv::Session::open(m_template);
    // Data and passwords go in under one transaction, so they are committed together at the end.
    session->beginTransaction();
    demo::DemoOptions options;
    options.patients = 25;
    demo::fillDemoData(*session, options);
    // Cheap hashes: checking them is the same code path, without spending
    // most of a test program's time in Argon2.
    const auto cheap = demo::HashCost::Minimal;
    demo::setPassword(session->handle(), ManagerCode, ManagerPassword, cheap);
    demo::setPassword(session->handle(), CashierCode, CashierPassword, cheap);
    demo::setPassword(session->handle(), ViewerCode, ViewerPassword, cheap);
    demo::setPassword(session->handle(), QStringLiteral("settings"), QStringLiteral("settings-pw"), cheap);
    session->commit();
}

QString DemoFixture::freshCopy()
{
    // The count rises before it is used, so the first copy is db1.db. A new name matters because
    // QFile::copy does not overwrite an existing file.
    const QString file = m_dir.filePath(QStringLiteral("db%1.db").arg(++m_count));
    if (!QFile::copy(m_template, file))
        qFatal("cannot copy the demo database");
    return file;
}

void exec(const QString &file, const QString &tsql)
{
    testsupport::query(*srv::Session::open(file), tsql);
}

QVariant scalar(const QString &file, const QString &tsql)
{
    // The session lasts only for this statement; r is a value of its own and is read after the
    // session is gone.
    const srv::ExecResult r = testsupport::query(*srv::Session::open(file), tsql);
    if (r.sets.empty() || r.sets.front().rows.empty())
        return {};
    return r.sets.front().rows.front().at(0);
}

std::unique_ptr<srv::Session> demoSession(const QString &file, quint32 seed, int patients)
{
    auto session = srv::Session::open(file);
    if (!session)
        return session;
    demo::DemoOptions o;
    o.seed = seed;
    o.patients = patients;
    // A fixed day keeps the data from depending on when the test runs.
    o.today = QDate(2024, 6, 30);
    demo::fillDemoData(*session, o);
    return session;
}

} // namespace fixture
