#pragma once
// What the employee tests read back: a visit's figures as the ledger, the
// statement and the receivable record give them, and the open share of one
// doctor, all from the shared connection.

#include "tests/support/LedgerFigures.h"
#include "tests/support/TestLooks.h"

#include "platform/db/SharedConnection.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QtTest>

namespace employeechecks {

inline QString q(const QString &v)
{
    return QLatin1Char('\'') + SqlQuote(v) + QLatin1Char('\'');
}

// The visit's balance; fails the test unless the ledger, the statement's
// running balance and the receivable record's refreshed cache agree.
inline Currency agreedBalance(const QString &idNum)
{
    const testsupport::LedgerFigures f = testsupport::ledgerFigures(idNum);
    if (!f.found) {
        QTest::qFail("the ledger has no figures", __FILE__, __LINE__);
        return {};
    }
    db::Recordset soa = SharedConnection().execute(
        ProcCall(QStringLiteral("Billing..sp_ZEVA_RepStatementOfAccountViewing"), {idNum, QStringLiteral("T")}));
    Currency statement;
    for (; !soa.eof(); soa.moveNext())
        statement = Currency::fromVariant(soa.value(QStringLiteral("Balance")));
    db::Recordset cache = SharedConnection().execute(
        db::HandWritten(QStringLiteral("select Balance from Billing..tbZevaMaster where IDNum = ") + q(idNum)));
    const Currency cached = cache.eof() ? Currency() : Currency::fromVariant(cache.value(0));
    if (statement != f.balance() || cached != f.balance())
        QTest::qFail(qPrintable(QStringLiteral("ledger %1, statement %2, receivable record %3")
                                    .arg(f.balance().toText(2), statement.toText(2), cached.toText(2))),
                     __FILE__, __LINE__);
    return f.balance();
}

// What the visit still owes one doctor.
inline Currency doctorOpen(const QString &idNum, const QString &doctor)
{
    const QString table = idNum.startsWith(QLatin1Char('P')) ? QStringLiteral("Billing..tbbillopdailyout")
                                                             : QStringLiteral("Billing..tbbilldailybill");
    db::Recordset rs = testsupport::query(SharedConnection(), QStringLiteral("select sum(NetAmount) from %1 where IDNum = %2 "
                                                                 "and BillPart = 'P' and ItemID = %3")
                                                      .arg(table, q(idNum), q(doctor)));
    return rs.eof() ? Currency() : Currency::fromVariant(rs.value(0));
}

inline int lineCount(const QString &idNum, const QString &revenueId)
{
    const QString table = idNum.startsWith(QLatin1Char('P')) ? QStringLiteral("Billing..tbbillopdailyout")
                                                             : QStringLiteral("Billing..tbbilldailybill");
    db::Recordset rs = testsupport::query(SharedConnection(), QStringLiteral("select count(*) from %1 where IDNum = %2 and RevenueID = %3").arg(table, q(idNum), q(revenueId)));
    return rs.value(0).toInt();
}

} // namespace employeechecks
