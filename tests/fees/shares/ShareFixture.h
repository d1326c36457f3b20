#pragma once
// The May 2024 hospital of the referral-discount and share-statement tests:
// reports/golden/fees_share_fixture.sql on a new database (the same data
// the golden files are made from), opened as the program's connection with
// user 1001 signed in.

#include "tests/fees/shares/FixtureFiles.h"
#include "tests/support/LastReport.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"
#include "platform/report/Export.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace sharefixture {

// A new database FILE with the fixture files run on it, opened as the
// program's connection; the texts the golden files were made with.
inline bool openHospital(const QString &file, const QStringList &fixtures = {Fixture})
{
    {
        auto session = srv::Session::open(file);
        for (const QString &f : fixtures)
            for (const QString &s : statements(f))
                testsupport::query(*session, s);
    }
    testsupport::openAsProgram(file);
    CurrentUser->employeename = QStringLiteral("DIAZ, JUAN M.");
    Company = QStringLiteral("ST. LUKE'S HOSPITAL");
    Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
    ClientName = QStringLiteral("ZZZ");
    ReportFolder = QStringLiteral("/nonexistent/REPORTS_TEST");
    return testsupport::wireComponents();
}

// What a viewer showed: template, values and the CSV of the document.
struct Printed {
    QString file, caption;
    QStringList values;
    QString csv;
};

inline Printed current(const QString &caption = QString())
{
    Printed p;
    p.caption = caption;
    if (testsupport::LastReport()) {
        p.file = QFileInfo(testsupport::LastReport()->fileName()).fileName();
        for (int i = 0; i < testsupport::LastReport()->parameterCount(); ++i)
            p.values << testsupport::LastReport()->parameterValue(i).toString();
    }
    if (auto doc = testsupport::LastReportDocument())
        p.csv = QString::fromUtf8(report::csvText(*doc));
    return p;
}

} // namespace sharefixture
