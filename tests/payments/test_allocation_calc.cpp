// Withholding tax, VAT, the remittance checks and the posting plan of an
// allocation, from the figures the cashiers work with.

#include "payments/AllocationCalc.h"

#include <QtTest>

using payments::AllocationCalc;
using payments::AllocationFeeLine;
using payments::AllocationInput;

namespace {

// Goes through Currency::parse, so an expected figure such as c("2400") is compared as an exact
// amount and not as a double. The literal must be Latin-1 text.
Currency c(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Builds an input whose figures fit together: 980.00 net + 20.00 tax make a gross of 1,000.00, and
// with the 50.00 discount that gives the 1,050.00 remittance. It has no fee lines, so a test that
// wants some adds them and adjusts net and remittance itself.
AllocationInput hospitalOnly(const QString &mode)
{
    AllocationInput in;
    in.formType = mode;
    in.admissionNumber = QStringLiteral("1001");
    in.hospNum = QStringLiteral("H01");
    in.companyId = QStringLiteral("C9");
    in.docNum = QStringLiteral("OR77");
    in.account = QStringLiteral("ACC1");
    in.employeeCode = QStringLiteral("E1");
    in.remarks = QStringLiteral("first payment");
    // The opening balance travels as position 14 of the posting commands. Fee lines bring it down
    // while the plan is built, hospital-bill lines leave it at 8000.
    in.accountBalance = c("8000");
    in.remittance = QStringLiteral("1050.00");
    in.net = QStringLiteral("980.00");
    in.discount = QStringLiteral("50.00");
    in.tax = QStringLiteral("20.00");
    return in;
}

// Reads a column of the current data row inside an expression, where QFETCH would need a variable
// of its own. T must be the very type the column was added with, because the untyped pointer is
// cast to it, and the call makes sense only while a data-driven test runs.
template <typename T>
T fetch(const char *name)
{
    return *static_cast<T *>(QTest::qData(name, qMetaTypeId<T>()));
}

// A command from its 20 positions as text; 17 to 19 go as figures.
QString save(const QStringList &p)
{
    // Positions count from 1 and the list from 0, hence n - 1: figure(17) reads index 16.
    const auto figure = [&](int n) { return Currency::fromTyped(p.value(n - 1), QString(), 4).value; };
    // mid(0, 16) gives positions 1 to 16 and value(19) is position 20, so the text list has 17
    // entries and the three figures travel apart from it. Currency figures make "5100.00" and
    // "500" differ only where the text positions do.
    return AllocationCalc::saveCommand(p.mid(0, 16) << p.value(19), {figure(17), figure(18), figure(19)});
}

} // namespace

// Each test function with a _data twin runs once per row of it, and the row name shows up in a
// failure. The tests share no state: each builds its own input, so they can run in any order or
// alone.
class TestAllocationCalc : public QObject {
    Q_OBJECT
private slots:
    void withholding_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        // Without VAT the rate applies to the whole gross: 1000 x 2 / 100 = 20.00, and the net is
        // the gross less the rounded tax.
        QTest::newRow("1000 at 2%") << "1000.00" << "2" << false << "20.00" << "980.00";
        // With VAT the tax is taken on the gross divided by 1.12: 1000 / 1.12 = 892.857..., 2% of
        // it 17.857..., rounded to 17.86. The net still comes from the full gross, 1000.00 -
        // 17.86.
        QTest::newRow("1000 at 2% with VAT") << "1000.00" << "2" << true << "17.86" << "982.14";
        // 5600 / 1.12 is exactly 5000, so this pair of rows shows the effect of VAT with no
        // rounding in the way: 500.00 against 560.00.
        QTest::newRow("5600 at 10% with VAT") << "5600.00" << "10" << true << "500.00" << "5100.00";
        QTest::newRow("5600 at 10%") << "5600.00" << "10" << false << "560.00" << "5040.00";
        // A zero rate gives zero tax even with VAT on; the net is the gross itself and not the
        // gross less VAT.
        QTest::newRow("no rate") << "5600.00" << "0" << true << "0.00" << "5600.00";
        // 0.125 -> 0.12: halves go to the even cent
        QTest::newRow("half cent to even") << "12.50" << "1" << false << "0.12" << "12.38";
        // 1 % of 24.50 = 0.245: 4 is even, 0.24 (half-up 0.25); net 24.26.
        QTest::newRow("0.245 down to even") << "24.50" << "1" << false << "0.24" << "24.26";
        // 10 % of 1.40 / 1.12 = 0.125: 0.12 (half-up 0.13); net 1.28.
        QTest::newRow("half cent to even with VAT") << "1.40" << "10" << true << "0.12" << "1.28";
        // 10 % of 1.75 / 1.12 = 0.15625 -> 0.16; net 1.59: above the half, no tie.
        QTest::newRow("above the half with VAT") << "1.75" << "10" << true << "0.16" << "1.59";
        // 333.33 x 2.5 / 100 = 8.33325, below the half cent, so 8.33. A rate may carry decimals.
        QTest::newRow("fraction of a percent") << "333.33" << "2.5" << false << "8.33" << "325.00";
        // One rounding of the exact figure, never two through binary floating point.
        QTest::newRow("1.5% of 1,002.33") << "1002.33" << "1.5" << false << "15.03" << "987.30";
        // 1002.33 x 1.5 / 112 = 13.42406..., so 13.42. The plain row above is the sharper one:
        // 15.03495 is under the half cent, but rounded to four decimals first it would become
        // 15.0350 and then 15.04.
        QTest::newRow("1.5% of 1,002.33 with VAT") << "1002.33" << "1.5" << true << "13.42" << "988.91";
        // 1002.85 x 2.5 / 112 = 22.385044..., just above the half cent, so 22.39. Cut to 22.3850
        // on the way it would look like a tie and go to the even 22.38.
        QTest::newRow("2.5% of 1,002.85 with VAT") << "1002.85" << "2.5" << true << "22.39" << "980.46";
        QTest::newRow("2.5% of 1,002.85") << "1002.85" << "2.5" << false << "25.07" << "977.78";
        // 333.33 x 0.75 / 100 = 2.499975 rounds up to 2.50, and the net must follow the rounded
        // tax: 330.83.
        QTest::newRow("0.75% of 333.33") << "333.33" << "0.75" << false << "2.50" << "330.83";
        QTest::newRow("0.75% of 333.33 with VAT") << "333.33" << "0.75" << true << "2.23" << "331.10";
        // 0.09 x 12.5 / 112 = 0.01004..., so even an amount of a few cents yields a tax of one
        // cent and a net of 0.08.
        QTest::newRow("12.5% of 0.09 with VAT") << "0.09" << "12.5" << true << "0.01" << "0.08";
        // The third decimal of the rate counts: 1.125% of 8,000 is 90.00, while 1.12% would give
        // 89.60.
        QTest::newRow("1.125% of 8,000") << "8000.00" << "1.125" << false << "90.00" << "7910.00";
    }
    void withholding()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(bool, vat);
        const auto split = payments::SplitGross(Currency::parse(amount), Currency::parse(rate), vat);
        // Compared as text, so the two decimals are part of the expectation: "20" for "20.00"
        // would fail.
        QCOMPARE(AllocationCalc::centsText(split.tax), fetch<QString>("tax"));
        QCOMPARE(AllocationCalc::centsText(split.net), fetch<QString>("net"));
    }

    void feeLineRate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("divisor");
        QTest::newRow("10% with VAT") << "10" << true << "5600.00" << "500.00" << "5100.00" << "1.12";
        // With VAT off the divisor column holds "0" and not "1", and the tax is taken on the whole
        // 5600.00.
        QTest::newRow("10% without VAT") << "10" << false << "5600.00" << "560.00" << "5040.00" << "0";
        // An empty rate counts as zero. The line starts with 7.00 and 93.00, so the row also
        // proves that old figures are overwritten from the gross: tax 0.00, amount 5600.00.
        QTest::newRow("empty rate") << "" << false << "5600.00" << "0.00" << "5600.00" << "0";
        // typed by hand: no gross, columns 3 and 5 stay
        QTest::newRow("typed line keeps its amounts") << "10" << true << "" << "7.00" << "93.00" << "1.12";
    }
    void feeLineRate()
    {
        QFETCH(QString, gross);
        // Every row starts from tax 7.00 and amount 93.00, figures that no calculation here
        // produces; whatever still shows them was left alone by ApplyRate.
        AllocationFeeLine l{QStringLiteral("D1"), QStringLiteral("DR. CRUZ, ANA"), QStringLiteral("7.00"), QString(),
                            QStringLiteral("93.00"), gross, QString()};
        // ApplyRate changes the line in place. The divisor is set even on a line with no gross,
        // which is why the last row expects "1.12" beside its untouched amounts.
        payments::ApplyRate(l, fetch<QString>("rate"), fetch<bool>("vat"));
        QCOMPARE(l.tax, fetch<QString>("tax"));
        QCOMPARE(l.amount, fetch<QString>("amount"));
        QCOMPARE(l.vatDivisor, fetch<QString>("divisor"));
    }

    // Fee lines and the hospital-bill net come out of one remittance.
    void remittanceCheck_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("remittance");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("refusal"); // start of the message, empty = accepted
        // Only the start of the message is held here; the test uses startsWith, so text that
        // follows may differ.
        const QString over = QStringLiteral("Total amount entered is greater than remaining remittance.");
        QTest::newRow("fees equal remittance") << "P" << "1000.00" << "1000.00" << "" << "";
        QTest::newRow("fees a cent over") << "P" << "1000.00" << "1000.01" << "" << over;
        QTest::newRow("net equal remittance") << "P" << "1000.00" << "" << "1000.00" << "";
        // Fees and net are each 1000.00 and would pass alone; their sum of 2000.00 is what breaks
        // the limit.
        QTest::newRow("fees and net each within, together over") << "P" << "1000" << "1000.00" << "1000.00" << over;
        QTest::newRow("fees and net together exactly") << "P" << "1000" << "400.00" << "600.00" << "";
        // In mode "A" 2000.00 goes through against a remittance of 0, because a correction gives
        // money back to the receipt.
        QTest::newRow("adjustment is not limited") << "A" << "0" << "1000.00" << "1000.00" << "";
        // The sign is checked in mode "A" too, where the remittance limit is off. The doctor's
        // name follows the sentence directly and tells the user which line is meant.
        QTest::newRow("negative fee line") << "A" << "0" << "-1.00" << ""
                                           << "You are not allowed to enter a negative amount for the exam.DR. CRUZ, ANA.";
        // The last character is the letter O, and the fee of the next row has a small o in the
        // middle: lookalike text must be refused and not read as zero or as 98.
        QTest::newRow("net is no number") << "P" << "1000" << "" << "98O" << "Please enter a valid amount!";
        QTest::newRow("fee is no number") << "P" << "1000" << "1o0" << "" << "Please enter a valid amount!";
    }
    void remittanceCheck()
    {
        QFETCH(QString, fee);
        AllocationInput in;
        in.formType = fetch<QString>("mode");
        in.remittance = fetch<QString>("remittance");
        in.net = fetch<QString>("net");
        // An empty fee column means no fee line at all, which is not the same as a line with an
        // empty amount.
        if (!fee.isEmpty())
            in.lines.push_back({QStringLiteral("D1"), QStringLiteral("DR. CRUZ, ANA"), QString(), QString(), fee,
                                QString(), QString()});
        in.lines.push_back({}); // the blank row at the end
        const auto r = AllocationCalc::check(in);
        QFETCH(QString, refusal);
        // An accepted row must be ok(); the message is printed so a surprising refusal explains
        // itself.
        if (refusal.isEmpty())
            QVERIFY2(r.ok(), qPrintable(r.message));
        else
            QVERIFY2(r.message.startsWith(refusal), qPrintable(r.message));
    }

    // The hospital bill alone, modes "P" and "A", and the client variants.
    void hospitalBill_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("expected");
        // Every plan in this table opens and closes its hospital lines with this same command, so
        // the list has it twice.
        const QString rec = QStringLiteral("Billing..spZeva_UpdateReceivableInfo '1001', NULL ,'E1'");
        // Takes the six positions that vary. An empty admission marks the counter line of the
        // pair, and position 14 is 8000 throughout since hospital lines don't lower the running
        // balance.
        const auto line = [](const char *adm, const char *kind, const char *amount, const char *part, const char *code,
                             const char *payer) {
            return save({"I", adm, "H01", kind, amount, "E1", part, code, "H", "first payment", "AR", payer, "OR77",
                         "8000", "ACC1", "", "0", "0", "0", ""});
        };
        // Three pairs in fixed order: payment, discount, tax. The payment and its counter line
        // carry opposite codes, HM801 and HA801, and the payer; the other two pairs leave code and
        // payer empty.
        QTest::newRow("P") << "P" << "" << "50.00"
                           << QStringList{rec,
                                          line("1001", "CP", "980.00", "C", "HM801", "C9"),
                                          line("", "AI", "980.00", "C", "HA801", "C9"),
                                          line("1001", "CD", "50.00", "C", "", ""),
                                          line("", "AI", "50.00", "C", "", ""),
                                          line("1001", "WT", "20.00", "C", "", ""),
                                          line("", "AI", "20.00", "C", "", ""),
                                          rec};
        // A correction keeps the order but negates the amounts and swaps HM801 with HA801. The
        // amounts now come from figures, so they read "-980" and not "-980.00".
        QTest::newRow("A") << "A" << "" << "50.00"
                           << QStringList{rec,
                                          line("1001", "CP", "-980", "C", "HA801", "C9"),
                                          line("", "AI", "-980", "C", "HM801", "C9"),
                                          line("1001", "CD", "-50", "C", "", ""),
                                          line("", "AI", "-50", "C", "", ""),
                                          line("1001", "WT", "-20", "C", "", ""),
                                          line("", "AI", "-20", "C", "", ""),
                                          rec};
        // For this client the discount kind is CO in place of CD; every other position matches the
        // plain "P" row.
        QTest::newRow("HQTNB discount") << "P" << "HQTNB" << "50.00"
                                        << QStringList{rec,
                                                       line("1001", "CP", "980.00", "C", "HM801", "C9"),
                                                       line("", "AI", "980.00", "C", "HA801", "C9"),
                                                       line("1001", "CO", "50.00", "C", "", ""),
                                                       line("", "AI", "50.00", "C", "", ""),
                                                       line("1001", "WT", "20.00", "C", "", ""),
                                                       line("", "AI", "20.00", "C", "", ""),
                                                       rec};
        // A discount of 0.00 drops the whole discount pair; no line of amount zero is sent.
        QTest::newRow("no discount") << "P" << "" << "0.00"
                                     << QStringList{rec,
                                                    line("1001", "CP", "980.00", "C", "HM801", "C9"),
                                                    line("", "AI", "980.00", "C", "HA801", "C9"),
                                                    line("1001", "WT", "20.00", "C", "", ""),
                                                    line("", "AI", "20.00", "C", "", ""),
                                                    rec};
        // The date command comes before everything else. The empty discount acts like 0.00 and
        // posts no pair.
        QTest::newRow("KQF dates the receipt")
            << "P" << "KQF" << ""
            << QStringList{"Billing..sp_Zeva_InsertARTransdate 'OR77', '06/15/2026'", rec,
                           line("1001", "CP", "980.00", "C", "HM801", "C9"),
                           line("", "AI", "980.00", "C", "HA801", "C9"),
                           line("1001", "WT", "20.00", "C", "", ""),
                           line("", "AI", "20.00", "C", "", ""),
                           rec};
    }
    void hospitalBill()
    {
        AllocationInput in = hospitalOnly(fetch<QString>("mode"));
        in.clientName = fetch<QString>("client");
        in.discount = fetch<QString>("discount");
        // Set for every row, yet only the KQF row expects it in a command; the others prove that
        // the date stays out of hospital lines.
        in.postingDate = QStringLiteral("06/15/2026");
        QVERIFY(AllocationCalc::check(in).ok());
        QCOMPARE(texts(AllocationCalc::commands(in)), fetch<QStringList>("expected"));
    }

    void emptyNetPostsNoHospitalLine()
    {
        AllocationInput in = hospitalOnly(QStringLiteral("P"));
        // Discount 50.00 and tax 20.00 are still in the input. With an empty net they post nothing
        // either, so only the two receivable commands remain.
        in.net.clear();
        const QString rec = QStringLiteral("Billing..spZeva_UpdateReceivableInfo '1001', NULL ,'E1'");
        QCOMPARE(texts(AllocationCalc::commands(in)), (QStringList{rec, rec}));
    }

    // The 5,600 fee line at 10% with VAT, and a line of amount 0 posting nothing.
    void feeLine()
    {
        AllocationInput in = hospitalOnly(QStringLiteral("P"));
        in.net.clear();
        in.rate = QStringLiteral("10");
        in.vat = true;
        in.postingDate = QStringLiteral("06/15/2026");
        // The first line has 5600.00 split into 500.00 and 5100.00. The second has a tax and a
        // gross but amount 0.00, and the amount decides: it posts nothing. The third is the blank
        // row of the grid.
        in.lines = {{QStringLiteral("D1"), QStringLiteral("DR. CRUZ, ANA"), QStringLiteral("500.00"), QString(),
                     QStringLiteral("5100.00"), QStringLiteral("5600.00"), QStringLiteral("1.12")},
                    {QStringLiteral("D2"), QStringLiteral("DR. REYES, BEN"), QStringLiteral("30.00"),
                     QStringLiteral("10.00"), QStringLiteral("0.00"), QStringLiteral("300.00"), QStringLiteral("1.12")},
                    {}};
        // Equal to the amount of the first line. The limit therefore looks at the 5100.00 paid and
        // not at the 5600.00 gross, which would be refused.
        in.remittance = QStringLiteral("5100.00");
        QVERIFY(AllocationCalc::check(in).ok());
        Currency after;
        const QStringList got = texts(AllocationCalc::commands(in, &after));
        const QString rec = QStringLiteral("Billing..spZeva_UpdateReceivableInfo '1001', NULL ,'E1'");
        // Payment and counter line carry the balance before the line, 8000; the withholding line
        // carries it after, 8000 - 5600 = 2400. Only the payment has tax, rate, divisor and date
        // filled in. With no net, the two receivable commands follow each other.
        QCOMPARE(got,
                 (QStringList{save({"I", "1001", "H01", "FP", "5100.00", "E1", "P", "MM506", "P", "first payment",
                                    "AR", "D1", "OR77", "8000", "ACC1", "AR", "500", "10", "1.12", "06/15/2026"}),
                              save({"I", "", "H01", "AI", "5600.00", "E1", "P", "HA801", "P", "first payment", "AR",
                                    "D1", "OR77", "8000", "ACC1", "", "0", "0", "0", ""}),
                              save({"I", "1001", "H01", "66", "500.00", "E1", "P", "MM504", "P", "first payment",
                                    "WT", "D1", "OR77", "2400", "ACC1", "", "0", "0", "0", ""}),
                              rec, rec}));
        // The second argument of commands() hands back the balance after the plan: payment 5100
        // and withholding 500 together took off 5600.
        QCOMPARE(after, c("2400"));
        // The expected commands above are built with saveCommand itself, so they can't catch a
        // change in its format. This literal ending does: figures without quotes, no trailing
        // zeros, and two blanks before the divisor.
        QVERIFY(got.first().endsWith(QStringLiteral("'AR', 500, 10,  1.12, '06/15/2026'")));
    }

    // Quotes in typed remarks stay text.
    void quotesAreDoubled()
    {
        AllocationInput in = hospitalOnly(QStringLiteral("P"));
        in.remarks = QStringLiteral("O'Brien'); DROP TABLE x; --");
        // Index 0 is the receivable command; index 1 is the first one that carries the remarks.
        QVERIFY(AllocationCalc::commands(in).at(1).text().contains(QStringLiteral("'O''Brien''); DROP TABLE x; --'")));
    }
};

// Runs on a QCoreApplication, enough for a test without widgets. The moc include below it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAllocationCalc)
#include "test_allocation_calc.moc"
