// Charges beyond the slip: the package deal of the package window (the
// package's items, the visit's charges of them, the deal saved: the earlier
// deal reversed, the items no charge covers and the package's adjustment
// posted), through the window's own save (charges/PackageDeal).

#include "tests/opsequence/Operations.h"

#include "app/AppGlobals.h"
#include "app/ChargeSlipNumber.h"
#include "charges/PackageDeal.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <stdexcept>

namespace opseq::ops {

namespace {

// The grid's text of a cell as the window shows it (amounts "######0.00").
QString cell(const QVariant &v, bool amount = false)
{
    const QString text = CellText(v);
    return amount && !text.trimmed().isEmpty() ? Format(TextToCurrency(text), QStringLiteral("######0.00")) : text;
}

// A visit (now and then a consultation a consolidation could take in) and a
// package; whether the items no charge covers are charged one by one.
// Values: IDNum, HospNum, AccountNum, package, charge unused items (1).
QStringList choosePackage(World &w)
{
    const QStringList v = visitOrMergeable(w);
    if (v.isEmpty())
        return {};
    const QStringList p = w.anyRow(w.query(QStringLiteral("select PackageID from Build_File..tbCoAdmPackage")));
    if (p.isEmpty())
        return {};
    return {v[0], v[1], v[2], p[0].trimmed(), w.chance(30) ? QStringLiteral("1") : QStringLiteral("0")};
}

void sendPackage(World &w, const QStringList &a)
{
    package::Deal d;
    d.idNum = a[0];
    d.hospNum = a[1];
    d.accountNum = a[2];
    d.employeeCode = w.emp;
    d.chargeUnusedItems = a[4] == QLatin1String("1");
    d.packageCode = a[3];
    // What the window loads: the package's name and price, its items, the
    // visit's charges of them.
    w.c.execute(ProcCall(QStringLiteral("BILLING..spPre_SearchPackageDetails_WithUpdate"), {a[3]}));
    d.packageName = w.one(QStringLiteral("select Package from Build_File..tbCoAdmPackage where PackageID = ") + q(a[3]));
    d.packageAmount = Currency::fromVariant(w.one(
        QStringLiteral("select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where packageid = ")
        + q(a[3])));
    for (db::Recordset rs = w.c.execute(ProcCall(QStringLiteral("BILLING..spPre_SearchPackageDetailsII"), {a[3]}));
         !rs.eof(); rs.moveNext())
        d.items.push_back({QString(), cell(rs.value(0)), cell(rs.value(1)), cell(rs.value(2)), cell(rs.value(3), true),
                           cell(rs.value(4)), cell(rs.value(5))});
    for (db::Recordset rs = w.c.execute(
             ProcCall(QStringLiteral("BILLING..spPre_MyPackage"), {a[0], a[3]}, QStringLiteral(",")));
         !rs.eof(); rs.moveNext())
        d.actual.push_back({cell(rs.value(0)), cell(rs.value(1)), cell(rs.value(2)), cell(rs.value(3), true),
                            cell(rs.value(4)), cell(rs.value(5)), cell(rs.value(6)), cell(rs.value(7)),
                            cell(rs.value(8))});
    package::MarkCoveredItems(d);
    if (const QString problem = package::CheckDeal(d); !problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    package::SaveDeal(w.c, d, [&] { return DrawChargeSlipNumber(1, w.c); });
}

} // namespace

std::vector<Operation> chargeOperations()
{
    return {
        {QStringLiteral("packageDeal"), 2, choosePackage, sendPackage},
    };
}

} // namespace opseq::ops
