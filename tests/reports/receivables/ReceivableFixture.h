#pragma once
// The receivable report fixture (reports/golden/aging_fixture.sql, the data
// of the templates' golden files) on a fresh database opened as the
// program's shared connection, and a catcher of what a report window hands
// to the viewer.

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "app/ReportViewerBase.h"
#include "platform/components/picker/PickList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "tests/support/LastReport.h"
#include "tests/support/Testing.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/FixtureFile.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WindowCase.h"
#include "tests/support/TestLooks.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace receivablefixture {

// After each case: no window left, no user, the shared connection closed.
inline void closeDatabase()
{
    forms::resetForms();
    setShellUser(nullptr);
    SharedConnectionPtr().reset();
}

// The statements of a fixture file (the aging fixture by default), split at
// its "GO" lines.
inline QStringList fixtureStatements(const QString &path = QStringLiteral(AGING_FIXTURE))
{
    return testsupport::fixtureFileStatements(path);
}

class Database {
public:
    // A new file with the fixture (and MORE fixture files after it), opened
    // as the shared connection.
    void fresh(const QStringList &more = {})
    {
        QVERIFY(m_dir.isValid());
        QStringList statements = fixtureStatements();
        for (const QString &path : more)
            statements += fixtureStatements(path);
        QVERIFY(!statements.isEmpty());
        QString file;
        auto c = testsupport::openFixtureDatabase(
            m_dir.filePath(QStringLiteral("aging%1.db").arg(++m_count)), statements.join(QChar(0)).toUtf8(),
            [&](const std::shared_ptr<db::Connection> &on) {
                for (const QString &s : statements)
                    testsupport::query(*on, s);
            },
            file);
        c->clearCommandLog();
        SharedConnectionPtr() = c;
        m_file = file;
    }
    QStringList commands() const
    {
        QStringList out;
        for (const auto &e : SharedConnectionPtr()->commandLog())
            out << e.sql;
        return out;
    }
    QStringList sent(const QString &text) const
    {
        QStringList out;
        for (const QString &c : commands())
            if (c.contains(text, Qt::CaseInsensitive))
                out << c;
        return out;
    }
    void clearCommands() { SharedConnectionPtr()->clearCommandLog(); }
    QString file() const { return m_file; }

private:
    QTemporaryDir m_dir;
    QString m_file;
    int m_count = 0;
};

// What reached the modal viewer: its caption, the template, the values,
// whether its group tree shows.
struct Printed {
    bool shown = false;
    bool groupTree = false;
    QString title, file, csv;
    QStringList values;
    QString templateName() const { return QFileInfo(file).fileName(); }
};

// Answers the modal viewer of MODAL, keeping what reached it in P.
inline void catchViewer(forms::ModalScript &modal, Printed &p, bool withCsv = false)
{
    modal.on(QStringLiteral("frmReportViewervbModal"), [&p, withCsv](forms::Form &w) {
        p.shown = true;
        p.title = w.caption();
        if (auto *viewer = qobject_cast<ReportViewerBase *>(&w))
            p.groupTree = viewer->ShowGroupTree;
        if (testsupport::LastReport()) {
            p.file = testsupport::LastReport()->fileName();
            for (int i = 0; i < testsupport::LastReport()->parameterCount(); ++i)
                p.values << testsupport::LastReport()->parameterValue(i).toString();
            if (withCsv)
                p.csv = QString::fromUtf8(report::csvText(*testsupport::LastReportDocument()));
        }
        w.unload();
    });
}

// Clicks BUTTON and answers the viewer the report window opens.
template <class Click>
Printed print(Click click, bool withCsv = false)
{
    forms::ModalScript modal;
    Printed p;
    catchViewer(modal, p, withCsv);
    click();
    return p;
}

// The cells of one CSV line (quotes and doubled quotes undone).
inline QStringList csvCells(const QString &line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (quoted) {
            if (ch == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            cells << cell;
            cell.clear();
        } else {
            cell += ch;
        }
    }
    cells << cell;
    return cells;
}

// The signed-in user of the tests.
class StubUser : public ShellUser {
public:
    QString employeename() const override { return QStringLiteral("Rosa L. Bautista"); }
    QString employeecode() const override { return QStringLiteral("E100"); }
};

// The program's globals as a report window sees them after a login.
inline void programGlobals(const QString &client)
{
    testsupport::signInTestClerk(client);
    Company = QStringLiteral("ST. LUKE'S HOSPITAL");
    CurDate = QStringLiteral("06/30/2024 09:00:00");
    BrowseLookup = false;
    setShellUser(std::make_shared<StubUser>());
    // A code no row answers opens the list: nobody chooses.
    components::setPickHandler([](const components::PickList &) { return -1; });
}

// Shows a window and waits until it is active, so leaving a field runs its check.
inline void showActive(forms::Form &f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
}

} // namespace receivablefixture
