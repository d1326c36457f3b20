// Number series advanced on the server. Each procedure advances its counter
// in one step inside the caller's transaction (the write lock is held from
// there to the end of the transaction) and also returns the new value, so a
// caller need not read the counter row back in a second command.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/core/Counters.h"

namespace srv::shell {

using namespace srv::store;

namespace {

qint64 advance(ProcContext &ctx, const QString &table, const QString &column)
{
    return nextCounter(ctx, table, column);
}

ProcFn counterProc(const QString &table, const QString &column, const QString &resultName)
{
    return [table, column, resultName](ProcContext &ctx, const QVariantList &) {
        const qint64 n = advance(ctx, table, column);
        ctx.addResult(oneRow({resultName}, {QString::number(n)}));
        ctx.setOutput(QString::number(n));
    };
}

// sp_ZEVA_GetNewBSNum [ '<IPD|OPD>' ]
void newBSNum(ProcContext &ctx, const QVariantList &a)
{
    const QString type = a.isEmpty() ? QString() : trimmed(a, 0).toUpper();
    QString column;
    if (type.isEmpty())
        column = QStringLiteral("BSNum");
    else if (type == QLatin1String("IPD"))
        column = QStringLiteral("BSIPDNum");
    else if (type == QLatin1String("OPD"))
        column = QStringLiteral("BSOPDNum");
    else
        fail(ctx, QStringLiteral("patient type '%1' is not IPD or OPD").arg(text(a, 0)));
    const qint64 n = advance(ctx, QStringLiteral("Billing__tbZevaBSNum"), column);
    ctx.addResult(oneRow({column}, {QString::number(n)}));
    ctx.setOutput(QString::number(n));
}

// The admission office's numbers come back in the output parameter, zero
// padded as the office writes them (hospital numbers 7 digits, consultation
// numbers 8 after their "P", temporary admission numbers 10). A
// number already in use (entered by hand or loaded from elsewhere) is passed
// over, so a drawn number never names an existing patient or visit.
QString drawUnused(ProcContext &ctx, const QString &column, int width, const QString &usedSql)
{
    for (int guard = 0; guard < 100000; ++guard) {
        const qint64 n = advance(ctx, QStringLiteral("Patient_Data__tbAdmLastNumber"), column);
        const QString number = QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
        if (scalar(ctx, usedSql, {number}).isNull())
            return number;
    }
    throw SqlError(QStringLiteral("no free number in series %1").arg(column));
}

void newHospNum(ProcContext &ctx, const QVariantList &)
{
    const QString n = drawUnused(ctx, QStringLiteral("HospNum"), 7,
                                 QStringLiteral("SELECT 1 FROM Patient_Data__tbMaster WHERE HospNum = ?"));
    ctx.setOutput(n);
}

void newOPDID(ProcContext &ctx, const QVariantList &)
{
    // The caller puts "P" in front.
    const QString n = drawUnused(ctx, QStringLiteral("OPDNum"), 8,
                                 QStringLiteral("SELECT 1 FROM Patient_Data__tbOutPatient WHERE IDNum = 'P' || ?"));
    ctx.setOutput(n);
}

void tempIDNum(ProcContext &ctx, const QVariantList &)
{
    // All digits: a temporary number is an in-patient admission number.
    const QString n = drawUnused(ctx, QStringLiteral("TempIDNum"), 10,
                                 QStringLiteral("SELECT 1 FROM Patient_Data__tbPatient WHERE IDNum = ?"));
    ctx.setOutput(n);
}

} // namespace

void registerNumberProcedures()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_ZEVA_GetNewBSNum"), 0, 1, newBSNum, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_GetNewERShareNum"), 0, 0,
                      counterProc(QStringLiteral("Billing__tbZevaLastNumber"), QStringLiteral("ERShareNum"),
                                  QStringLiteral("ERShare")), ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_GetNewOBShareNum"), 0, 0,
                      counterProc(QStringLiteral("Billing__tbZevaLastNumber"), QStringLiteral("OBShareNum"),
                                  QStringLiteral("OBShare")), ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_BILLING_GetNewControlNum"), 0, 0,
                      counterProc(QStringLiteral("Billing__tbZevaLastNumber"), QStringLiteral("ControlNum"),
                                  QStringLiteral("ControlNum")), ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_GetNewRefNum"), 0, 0,
                      counterProc(QStringLiteral("Billing__tbZEVALastRefNum"), QStringLiteral("Refnum"),
                                  QStringLiteral("RefNum")), ProcAccess::Writes);

    // Output-parameter procedures: no input; an initial output value may be passed.
    const QString p = QStringLiteral("Patient_Data");
    registerProcedure(p, QStringLiteral("sp_adm_GetNewHospNum"), 0, 1, newHospNum, ProcAccess::Writes);
    registerProcedure(p, QStringLiteral("sp_aopd_GetNewOPDID"), 0, 1, newOPDID, ProcAccess::Writes);
    registerProcedure(p, QStringLiteral("sp_adm_GetTempIDNum"), 0, 1, tempIDNum, ProcAccess::Writes);
}

} // namespace srv::shell
