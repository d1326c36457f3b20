// A ledger line keeps one identity for life: its number is never handed out
// again, and what other subsystems keep beside it (a commission paid, a
// disbursement stamp, an interest charge, a discount) goes where the line
// goes, or the move is refused. Commands are sent as the windows send them.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QDate>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Dates are written relative to today ({d-60} is 60 days ago), since the
// procedures date their postings and reckon interest with the server's clock.
QString dated(QString text)
{
    static const QRegularExpression day(QStringLiteral(R"(\{([dty])([+-]?\d+)?\})"));
    const QDate today = QDate::currentDate();
    QString out;
    qsizetype at = 0;
    for (auto it = day.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const QDate d = today.addDays(m.captured(2).toInt());
        // {d..} as the windows send a date; {t..} as a stored date-time;
        // {y..} as an interest run names its reference (INT{y0}).
        const QChar kind = m.captured(1).front();
        out += kind == QLatin1Char('t')   ? d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00.000")
               : kind == QLatin1Char('y') ? d.toString(QStringLiteral("yyyyMMdd"))
                                          : d.toString(QStringLiteral("MM/dd/yyyy"));
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

// Four patients, one per kind of record kept beside a line. Doctor 123 is
// the attending doctor of every visit; XR earns 10 % commission (the
// schema's rate).
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES
 ('1001', 'DELA CRUZ', 'JUAN'), ('1002', 'REYES', 'MARIA'), ('1003', 'SANTOS', 'PEDRO'), ('1004', 'GARCIA', 'ROSA');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, AttendingDoctor) VALUES
 ('2300008', '1001', 'C001', '{t-70}', '{t-65}', '123'),
 ('2300009', '1001', 'C001', '{t-70}', '{t-65}', '123'),
 ('2300050', '1002', 'C001', '{t-20}', NULL, '123'),
 ('2300071', '1003', 'C001', '{t-320}', '{t-320}', '123'),
 ('2300020', '1004', 'C001', '{t-10}', NULL, '123');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, AttendingDoctor) VALUES
 ('P00000004', '1001', 'C001', '{t-62}', '{t-62}', '123'),
 ('P00000090', '1001', 'C001', '{t-5}', NULL, '123'),
 ('P00000050', '1002', 'C001', '{t-15}', '{t-15}', '123'),
 ('P00000081', '1003', 'C002', '{t-20}', '{t-20}', '123'),
 ('P00000020', '1004', 'C001', '{t-12}', '{t-12}', '123');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, DueDate, AccountStatus) VALUES
 ('2300071', '1003', 'I', 'C001', '{t-320}', '{t-320}', '{t-308}', '0'),
 ('P00000081', '1003', 'O', 'C002', '{t-20}', '{t-20}', '{t-14}', '0');
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Status) VALUES
 ('C001', 'ACME CORP', 'CORP', 'A'), ('C002', 'BETA CORP', 'CORP', 'A'), ('PERSONAL', 'PERSONAL', 'PERS', 'A');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('123', 'SANTOS', 'ARIEL');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES
 ('LB', 'LABORATORY', 'D', 'H'), ('XR', 'X-RAY', 'D', 'H'), ('MD', 'MEDICAL FEE', 'P', 'F'),
 ('CP', 'PAYMENT', 'C', 'S'), ('FP', 'DOCTOR PAYMENT', 'P', 'S'), ('IN', 'INTEREST', 'D', 'I'),
 ('SC', 'SENIOR CITIZEN DISCOUNT', 'C', 'D');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, departmentid, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', '7', 'x', 1);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('2300008', '1001', 'C1', 'LB', '', 1, 500, 'D', 'H', 'C001', '{t-66}'),
 ('2300008', '1001', 'OR1', 'CP', '', 1, 500, 'C', 'S', 'C001', '{t-66}'),
 ('2300009', '1001', 'C2', 'XR', 'CHEST', 1, 100, 'D', 'H', 'C001', '{t-66}'),
 ('2300009', '1001', 'C3', 'XR', 'CHEST', 1, 100, 'D', 'H', 'C001', '{t-66}'),
 ('2300009', '1001', 'OR2', 'CP', '', 1, 200, 'C', 'S', 'C001', '{t-66}'),
 ('2300050', '1002', 'C4', 'LB', '', 1, 1000, 'D', 'H', 'C001', '{t-19}'),
 ('2300071', '1003', 'C5', 'LB', '', 1, 72548, 'D', 'H', 'C001', '{t-321}'),
 ('2300020', '1004', 'C6', 'LB', '', 1, 16460, 'D', 'H', 'C001', '{t-9}');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('P00000004', '1001', 'C7', 'XR', 'CHEST', 1, 125.25, 'D', 'H', 'C001', '{t-62}'),
 ('P00000004', '1001', 'OR3', 'CP', '', 1, 125.25, 'C', 'S', 'C001', '{t-62}'),
 ('P00000050', '1002', 'C8', 'MD', '123', 1, 292.50, 'P', 'F', 'C001', '{t-15}'),
 ('P00000050', '1002', 'OR4', 'FP', '123', 1, 292.50, 'P', 'S', 'C001', '{t-15}'),
 ('P00000081', '1003', 'C9', 'LB', '', 1, 3650, 'D', 'H', 'C002', '{t-21}'),
 ('P00000020', '1004', 'C10', 'LB', '', 1, 15, 'D', 'H', 'C001', '{t-12}');
)SQL";

using Row = QVariantList;

} // namespace

class TestLineIdentity : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

    // An amount with two decimals, as the windows show it.
    QString amount(const QString &sql)
    {
        const QVariant v = m_db.value(sql);
        return v.isNull() ? QStringLiteral("NULL") : QString::number(qRound64(v.toDouble() * 100) / 100.0, 'f', 2);
    }
    qlonglong number(const QString &sql) { return m_db.value(sql).toLongLong(); }

    // Rebuilds the two line tables as programs before this change made them
    // (numbers drawn as the highest plus one, so a freed highest number came
    // back), and marks the schema as not yet run, as an old file is.
    void makeOldShape()
    {
        if (testsupport::onPostgres()) {
            for (const char *t : {"billing__tbbilldailybill", "billing__tbbillopdailyout"})
                m_db->runScript(QStringLiteral(
                                    "DROP SEQUENCE IF EXISTS %1_lineid_seq;\n"
                                    "CREATE OR REPLACE FUNCTION %1_key() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                                    "BEGIN\n"
                                    "    IF NEW.lineid IS NULL THEN\n"
                                    "        SELECT coalesce(max(lineid), 0) + 1 INTO NEW.lineid FROM %1;\n"
                                    "    END IF;\n"
                                    "    RETURN NEW;\n"
                                    "END $$;")
                                    .arg(QLatin1String(t)));
        } else {
            m_db->runScript(QStringLiteral("DROP VIEW Billing__BillingOthersSOA; DROP VIEW Billing__OPBillingOthersSOA;"));
            for (const char *t : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"}) {
                const QString name = QLatin1String(t);
                QString create = m_db.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(name)).toString();
                create.remove(QStringLiteral(" AUTOINCREMENT")).replace(name, name + QStringLiteral("_before"));
                QStringList columns;
                for (const auto &row :
                     m_db->runQuery(QStringLiteral("SELECT name FROM pragma_table_xinfo('%1') WHERE hidden = 0").arg(name)).rows)
                    columns << row.front().toString();
                m_db->runScript(create + QStringLiteral(";\nINSERT INTO %1_before (%2) SELECT %2 FROM %1; DROP TABLE %1; "
                                                        "ALTER TABLE %1_before RENAME TO %1;")
                                             .arg(name, columns.join(QStringLiteral(", "))));
            }
            m_db->runScript(QStringLiteral("DELETE FROM sqlite_sequence"));
            QVERIFY(!m_db.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Billing__tbbilldailybill'"))
                              .toString()
                              .contains(QStringLiteral("AUTOINCREMENT")));
        }
        m_db->runScript(QStringLiteral("UPDATE zeva_schema_version SET checksum = 'before' WHERE file LIKE '%Billing%'"));
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init() { QVERIFY(m_db.open(QStringLiteral("lines.db"), dated(QString::fromUtf8(kFixture)))); }
    void cleanup() { m_db.close(); }

    // The highest number of each line table is freed by a move (the
    // consultation's charge leaves the out-patient table, then comes back
    // out of the in-patient one); the next posting in each table is above
    // it, in a new database and in one made before numbers were kept.
    void numbersNeverHandedOutTwice_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("new database") << false;
        QTest::newRow("database made before") << true;
    }
    void numbersNeverHandedOutTwice()
    {
        QFETCH(bool, before);
        const QString charge = QStringLiteral("Billing..sp_ZEVA_SaveCharges '%1', '%2', '1001', 'C%3', 'LB', '', '1', 10, "
                                              "'EMP01', '301', 'D', '', '', 'C001', '', ''");
        QCOMPARE(m_db.errorOf(charge.arg(QStringLiteral("O"), QStringLiteral("P00000090"), QStringLiteral("90"))), QString());
        if (before) {
            const qlonglong lines = number(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyout"));
            makeOldShape();
            QVERIFY(m_db.reopen()); // the program's open path brings it forward
            QCOMPARE(number(QStringLiteral("SELECT count(*) FROM Billing__tbbillopdailyout")), lines);
            if (!testsupport::onPostgres())
                QVERIFY(m_db.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Billing__tbbilldailybill'"))
                                 .toString()
                                 .contains(QStringLiteral("AUTOINCREMENT")));
            // The views over the lines are back.
            QCOMPARE(number(QStringLiteral("SELECT count(*) FROM Billing__OPBillingOthersSOA WHERE IDNUM = 'P00000090'")), 1);
        }
        const qlonglong outTop = number(QStringLiteral("SELECT max(LineID) FROM Billing__tbbillopdailyout"));
        QCOMPARE(number(QStringLiteral("SELECT LineID FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000090'")), outTop);
        QCOMPARE(m_db.errorOf(QStringLiteral("Billing..sp_BILLING_Consolidate '2300008', 'P00000090','1001', '10', 'EMP01'")),
                 QString());
        const qlonglong inTop = number(QStringLiteral("SELECT max(LineID) FROM Billing__tbbilldailybill"));
        // The move is recorded with both numbers.
        QCOMPARE(number(QStringLiteral("SELECT ToLineID FROM Billing__tbZevaLineMove WHERE FromTable = 'O' AND FromLineID = %1")
                            .arg(outTop)),
                 inTop);
        QCOMPARE(m_db.errorOf(charge.arg(QStringLiteral("O"), QStringLiteral("P00000004"), QStringLiteral("91"))), QString());
        QVERIFY(number(QStringLiteral("SELECT max(LineID) FROM Billing__tbbillopdailyout")) > outTop);

        QCOMPARE(m_db.errorOf(QStringLiteral("Billing..sp_BILLING_UnConsolidate '2300008', '1001', 'EMP01'")), QString());
        QCOMPARE(m_db.errorOf(charge.arg(QStringLiteral("I"), QStringLiteral("2300009"), QStringLiteral("92"))), QString());
        QVERIFY(number(QStringLiteral("SELECT LineID FROM Billing__tbbilldailybill WHERE RefNum = 'C92'")) > inTop);
        // The charge went back to its consultation with a number never used there.
        QVERIFY(number(QStringLiteral("SELECT LineID FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000090'")) >
                number(QStringLiteral("SELECT LineID FROM Billing__tbbillopdailyout WHERE RefNum = 'C91'")));
    }

    // What is kept beside a line follows it or holds it. STEPS are the
    // commands in order; one written "!<part of the message>|<command>" must
    // be refused with that message and change nothing. CHECKS are
    // "<query> => <amount or text>".
    void keptBesideTheLine_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("checks");

        // P00000004's X-ray of 125.25 is paid in the admission it was
        // consolidated into: 125.25 x 10 % = 12.525, 12.53 to the cent
        // (half away from zero); the fully paid 2300009's two X-rays of
        // 100.00 earn 10.00 each. Unconsolidated, the X-ray keeps its paid
        // mark, and the third X-ray of 2300009 (posted after, paid) earns
        // its own 10.00: 30.00 for three.
        const QString run = QStringLiteral("Billing..spZeva_GenerateDoctorsCommisionPaid '{d-90}', '{d0}', '', 'XR', ''");
        const QStringList commission{
            QStringLiteral("Billing..sp_BILLING_Consolidate '2300008', 'P00000004','1001', '0', 'EMP01'"), run,
            QStringLiteral("Billing..sp_BILLING_UnConsolidate '2300008', '1001', 'EMP01'"),
            QStringLiteral("Billing..sp_ZEVA_SaveCharges 'I', '2300009', '1001', 'C900', 'XR', 'CHEST', '1', 100, 'EMP01', "
                           "'301', 'D', '', '', 'C001', '', ''"),
            QStringLiteral("Billing..sp_ZEVA_SaveCharges 'I', '2300009', '1001', 'OR900', 'CP', '', '1', 100, 'EMP01', "
                           "'301', 'C', '', '', 'C001', '', ''"),
            run};
        QTest::newRow("commission paid once across unconsolidation")
            << commission
            << QStringList{
                   "SELECT sum(Commission) FROM Billing__tbZevaCommission WHERE IDNum IN ('2300008', 'P00000004') => 12.53"};
        QTest::newRow("a freed number is not taken as paid")
            << commission
            << QStringList{"SELECT sum(Commission) FROM Billing__tbZevaCommission WHERE IDNum = '2300009' => 30.00"};

        // A commission run recorded before paid lines were kept (no line
        // marks) paid the consultation's X-rays as a whole: that mark cannot
        // follow single lines, so the consultation stays where it is, named
        // with its exams.
        QTest::newRow("a run that paid a consultation's exams whole holds them")
            << QStringList{"INSERT INTO Billing..tbZevaCommission (CommissionNum, IDNum, RevenueID, Amount, Commission) "
                           "VALUES ('00000077', 'P00000004', 'XR', 125.25, 12.53)",
                           "!commission run 00000077 paid the XR exams of visit 'P00000004'|Billing..sp_BILLING_Consolidate "
                           "'2300008', 'P00000004','1001', '0', 'EMP01'"}
            << QStringList{"SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000004' => 2",
                           "SELECT count(*) FROM Billing__tbZevaLineMove => 0"};

        // The consultation's 3,650.00 taken in by admission 2300071 (owing
        // 72,548.00 from its due date 308 days ago), interest is then
        // charged on the admission over both: 76,198.00 x 12 % x 308 / 365 =
        // 2,816,278.08 / 365 = 7,715.8303, 7,715.83. It was computed over
        // the consultation's lines, so they cannot leave again.
        QTest::newRow("interest posted after the consultation came in holds it")
            << QStringList{"Billing..sp_BILLING_Consolidate '2300071', 'P00000081','1003', '0', 'EMP01'",
                           "Billing..ZEVA_InsertUnpaidBills 'C001', 'EMP01', '{d-400}', '{d0}'",
                           "Billing..ZEVA_ChargeInterestUnpaid '1003', '2300071', 7715.83, 'EMP01', '{d0}', 12, 76198",
                           "!the interest IN under reference INT|Billing..sp_BILLING_UnConsolidate '2300071', '1003', 'EMP01'"}
            << QStringList{"SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = '2300071' => P00000081",
                           "SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' => 0",
                           "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' => 7715.83"};

        // The same interest of 7,715.83 taken back by the charge window's
        // correction (-7,715.83 under its reference): it nets to nothing and
        // was computed over nothing, so the consultation goes back with its
        // 3,650.00, and the admission's interest reads 7,715.83 - 7,715.83 = 0.
        QTest::newRow("interest taken back no longer holds the consultation")
            << QStringList{"Billing..sp_BILLING_Consolidate '2300071', 'P00000081','1003', '0', 'EMP01'",
                           "Billing..ZEVA_InsertUnpaidBills 'C001', 'EMP01', '{d-400}', '{d0}'",
                           "Billing..ZEVA_ChargeInterestUnpaid '1003', '2300071', 7715.83, 'EMP01', '{d0}', 12, 76198",
                           "Billing..sp_ZEVA_SaveCharges 'I', '2300071', '1003', 'INT{y0}', 'IN', '', '1', -7715.83, "
                           "'EMP01', '301', 'D', '', '', 'C001', '', ''",
                           "Billing..sp_BILLING_UnConsolidate '2300071', '1003', 'EMP01'"}
            << QStringList{"SELECT coalesce(OPDIdnum, '') FROM Patient_Data__tbPatient WHERE IDNum = '2300071' => ",
                           "SELECT sum(Amount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' => 3650.00",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' => 0.00"};

        // One interest run charges both visits under the same reference
        // INT<today> (16.80 and 7,346.23, worked as in the row below); both
        // taken back, neither charged a day, so the consultation is
        // consolidated: the admission's interest lines net to
        // 16.80 - 16.80 + 7,346.23 - 7,346.23 = 0, and one record of the
        // reference is left, the admission's.
        const QStringList bothCharged{
            "Billing..ZEVA_InsertUnpaidBills 'C002', 'EMP01', '{d-30}', '{d0}'",
            "Billing..ZEVA_ChargeInterestUnpaid '1003', 'P00000081', 16.80, 'EMP01', '{d0}', 12, 3650",
            "Billing..ZEVA_InsertUnpaidBills 'C001', 'EMP01', '{d-400}', '{d0}'",
            "Billing..ZEVA_ChargeInterestUnpaid '1003', '2300071', 7346.23, 'EMP01', '{d0}', 12, 72548",
            "Billing..sp_ZEVA_SaveCharges 'O', 'P00000081', '1003', 'INT{y0}', 'IN', '', '1', -16.80, "
            "'EMP01', '301', 'D', '', '', 'C002', '', ''"};
        const QString takeBackAdmission = QStringLiteral(
            "Billing..sp_ZEVA_SaveCharges 'I', '2300071', '1003', 'INT{y0}', 'IN', '', '1', -7346.23, "
            "'EMP01', '301', 'D', '', '', 'C001', '', ''");
        const QString consolidateInterest =
            QStringLiteral("Billing..sp_BILLING_Consolidate '2300071', 'P00000081','1003', '0', 'EMP01'");
        QTest::newRow("interest of one run taken back on both visits")
            << bothCharged + QStringList{takeBackAdmission, consolidateInterest}
            << QStringList{"SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' => 0",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' => 0.00",
                           "SELECT count(*) FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 1",
                           "SELECT IDNum FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 2300071"};
        // Only the consultation's taken back: the admission's 7,346.23
        // stands with its own record (its next run starts where it
        // reached); the consultation's 3,650.00 and its netted interest
        // lines join it: 72,548.00 + 3,650.00 + 7,346.23 = 83,544.23 on the
        // admission.
        QTest::newRow("interest taken back on the consultation only")
            << bothCharged + QStringList{consolidateInterest}
            << QStringList{"SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' => 0",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' => 83544.23",
                           "SELECT IDNum FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 2300071",
                           "SELECT count(*) FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 1"};
        // Then unconsolidated: the lines going back net to nothing under the
        // reference (16.80 - 16.80), but the admission's interest under it
        // still stands on the whole visit (7,346.23), so its record stays
        // with it. A debit of 100.00 there would leave 7,346.23 + 100.00 =
        // 7,446.23, more than the 7,346.23 charged: refused, as before the
        // consultation came in.
        QTest::newRow("an unconsolidation leaves the staying charge its record")
            << bothCharged
                   + QStringList{consolidateInterest, "Billing..sp_BILLING_UnConsolidate '2300071', '1003', 'EMP01'",
                                 "!would leave 7,446.23, more than was charged|Billing..sp_ZEVA_SaveCharges 'I', "
                                 "'2300071', '1003', 'INT{y0}', 'IN', '', '1', 100, 'EMP01', '301', 'D', '', '', "
                                 "'C001', '', ''"}
            << QStringList{"SELECT IDNum FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 2300071",
                           "SELECT count(*) FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 1",
                           "SELECT sum(NetAmount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' => 3650.00",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' "
                           "=> 7346.23"};

        // Only the consultation charged (16.80, as above) and taken back:
        // the admission keeps no record of the reference, so the
        // consultation's record goes along with its netted lines (one
        // record, now the admission's), not away.
        QTest::newRow("a taken-back charge's record follows its lines to a visit holding none")
            << QStringList{bothCharged.at(0), bothCharged.at(1), bothCharged.at(4), consolidateInterest}
            << QStringList{"SELECT count(*) FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 1",
                           "SELECT IDNum FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 2300071",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' "
                           "=> 0.00"};
        // Consolidated with the admission's 7,346.23 standing, then the
        // consultation keeps a record of the reference again (an older
        // run's, its charge nets to nothing): the lines going back net to
        // 16.80 - 16.80 = 0 and the consultation holds no charge, so the
        // two records are no two charges and the unconsolidation goes;
        // each visit keeps its record.
        QTest::newRow("a standing charge beside the other visit's taken-back record")
            << bothCharged
                   + QStringList{consolidateInterest,
                                 "INSERT INTO Billing..tbZevaInterestCharged (IDNum, RefNum, ChargedFrom, ChargedThrough, "
                                 "Rate, Base, Interest, UserID, TransDate) VALUES ('P00000081', 'INT{y0}', '{t-14}', "
                                 "'{t0}', 12, 3650, 16.80, 'EMP01', '{t0}')",
                                 "Billing..sp_BILLING_UnConsolidate '2300071', '1003', 'EMP01'"}
            << QStringList{"SELECT count(*) FROM Billing__tbZevaInterestCharged WHERE RefNum = 'INT{y0}' => 2",
                           "SELECT sum(NetAmount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' => 3650.00",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' "
                           "=> 7346.23"};
        // A doctor's VAT memo of 107.14 (1,000.00 - 1,000.00 / 1.12 to the
        // cent) posted by the discount window under DC1 on the admission
        // after the consultation came in: a memo adds nothing to what is
        // owed (net 0), so it was computed over nothing and holds nothing;
        // the consultation's 125.25 and its payment go back. Held on the
        // net: its amount of 107.14 would hold it.
        QTest::newRow("a memo under a reference holds no unconsolidation")
            << QStringList{"Billing..sp_BILLING_Consolidate '2300008', 'P00000004','1001', '0', 'EMP01'",
                           "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                           "Amount, DrCr, LGRP, PostingGroup, AccountNum, TransDate) VALUES ('2300008', '1001', 'DC1', "
                           "'VT', '123', 1, 107.14, 'P', 'V', 'DC', 'C001', '{t-1}')",
                           "Billing..sp_BILLING_UnConsolidate '2300008', '1001', 'EMP01'"}
            << QStringList{"SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000004' => 2",
                           "SELECT sum(Amount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000004' => 250.50",
                           "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE IDNum = '2300008' AND LGRP = 'V' "
                           "=> 107.14"};

        // The consultation's fee payment of 292.50 is disbursed (out-patient
        // cash), the consultation consolidated, the disbursement unposted:
        // the payment, now the admission's, is free to disburse again, and is.
        QTest::newRow("disbursement stamp follows the payment")
            << QStringList{"Billing..sp_ZEVA_PostDisbursement_OP '{d-30}', '{d0}', '', '1', 'EMP01', 'CC'",
                           "Billing..sp_BILLING_Consolidate '2300050', 'P00000050','1002', '0', 'EMP01'",
                           "Billing..sp_Zeva_UnpostDisbursement '{d-30}', '{d0}', 'EMP01', 'CC', 'O'",
                           "Billing..sp_ZEVA_PostDisbursement_Cash '{d-30}', '{d0}', '', '1', 'EMP01', 'CC'"}
            << QStringList{"SELECT sum(Amount) FROM Billing__tbbillPostedDisbDetail WHERE LineTable = 'I' => 292.50",
                           "SELECT count(*) FROM Billing__tbbillPostedDisbDetail => 1",
                           "SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum = '2300050' AND DocNumber IS NOT NULL => 1"};

        // Settled (the fee and its payment net to nothing), the disbursed
        // consultation is transferred to the archive with its numbers (its
        // lines were the fixture's third and fourth out-patient postings);
        // unposting the disbursement clears the stamp there.
        QTest::newRow("transferred lines keep their numbers and stamps")
            << QStringList{"Billing..sp_ZEVA_PostDisbursement_OP '{d-30}', '{d0}', '', '1', 'EMP01', 'CC'",
                           "Billing..sp_ZEVA_TransferTransactions_OutPatient '{d-30}', '{d0}'",
                           "Billing..sp_Zeva_UnpostDisbursement '{d-30}', '{d0}', 'EMP01', 'CC', 'O'"}
            << QStringList{"SELECT min(LineID) FROM Billing__tbbillopdailyoutOld WHERE IDNum = 'P00000050' => 3",
                           "SELECT max(LineID) FROM Billing__tbbillopdailyoutOld WHERE IDNum = 'P00000050' => 4",
                           "SELECT count(*) FROM Billing__tbbillopdailyoutOld WHERE DocNumber IS NOT NULL => 0"};

        // The consultation's fee of doctor 123 is set in part to BETA CORP:
        // that split is the consultation's, so it is not consolidated.
        QTest::newRow("a fee split to another payer holds the consultation")
            << QStringList{"INSERT INTO Billing..tbZevaPFPartition (IDNum, ItemID, AccountNum, RevenueID, Amount) "
                           "VALUES ('P00000050', '123', 'C002', 'MD', 100)",
                           "!set in part to payer 'C002'|Billing..sp_BILLING_Consolidate '2300050', 'P00000050','1002', '0', 'EMP01'"}
            << QStringList{"SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000050' => 2"};

        // P00000081 owes 3,650.00 from its due date 14 days ago: charged
        // 3,650 x 12 % x 14 / 365 = 16.80. Interest is reckoned per visit, so
        // it cannot be consolidated while that charge stands; admission
        // 2300071 then owes on its own 72,548.00 from its due date 308 days
        // ago: 72,548 x 12 % x 308 / 365 = 2,681,374.08 / 365 = 7,346.2303,
        // 7,346.23.
        QTest::newRow("charged interest holds the consultation")
            << QStringList{"Billing..ZEVA_InsertUnpaidBills 'C002', 'EMP01', '{d-30}', '{d0}'",
                           "Billing..ZEVA_ChargeInterestUnpaid '1003', 'P00000081', 16.80, 'EMP01', '{d0}', 12, 3650",
                           "!interest|Billing..sp_BILLING_Consolidate '2300071', 'P00000081','1003', '0', 'EMP01'",
                           "Billing..ZEVA_InsertUnpaidBills 'C001', 'EMP01', '{d-400}', '{d0}'",
                           "Billing..ZEVA_ChargeInterestUnpaid '1003', '2300071', 7346.23, 'EMP01', '{d0}', 12, 72548"}
            << QStringList{"SELECT sum(Amount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000081' AND LGRP = 'I' => 16.80",
                           "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE IDNum = '2300071' AND LGRP = 'I' => 7346.23"};

        // Senior discounts of 20 %: the consultation's 15.00 earns 3.00, the
        // admission's 16,460.00 earns 3,292.00. Consolidated, the admission's
        // discount is saved again over both: both taken back, 3,295.00
        // posted. That save covers the consultation's charge and cannot be
        // split, so unconsolidation is refused and the 3,295.00 stands on
        // the admission with the consultation's lines.
        auto discount = [](const char *kind, const char *visit, const char *ref, const char *quantity, const char *amount) {
            return QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount '%1', '%2', '1004', '%3', 'SC', '', '%4', ' %5', "
                                  "'EMP01', '301', 'C', '', ''")
                .arg(QLatin1String(kind), QLatin1String(visit), QLatin1String(ref), QLatin1String(quantity),
                     QLatin1String(amount));
        };
        QTest::newRow("a discount saved over consolidated lines holds them")
            << QStringList{discount("O", "P00000020", "D100", "1", "3"),
                           discount("I", "2300020", "D200", "1", "3292"),
                           "Billing..sp_BILLING_Consolidate '2300020', 'P00000020','1004', '0', 'EMP01'",
                           discount("I", "2300020", "D200", "-1", "3292"),
                           discount("I", "2300020", "D100", "-1", "3"),
                           discount("I", "2300020", "D300", "1", "3295"),
                           "!discount SC under reference D300 was posted on visit '2300020'|Billing..sp_BILLING_UnConsolidate '2300020', '1004', 'EMP01'"}
            << QStringList{"SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE IDNum = '2300020' AND RevenueID = 'SC' => 3295.00",
                           "SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = '2300020' => P00000020",
                           "SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' => 0"};

        // The admission's senior discount saved over both visits, 20 % of
        // 16,460.00 + 15.00 = 3,295.00 under D300, then taken back (-3,295.00):
        // it nets to nothing and was computed over nothing, so the
        // consultation's 15.00 goes back to it, and the admission's discount
        // reads 3,295.00 - 3,295.00 = 0.
        QTest::newRow("a discount taken back no longer holds consolidated lines")
            << QStringList{"Billing..sp_BILLING_Consolidate '2300020', 'P00000020','1004', '0', 'EMP01'",
                           discount("I", "2300020", "D300", "1", "3295"),
                           discount("I", "2300020", "D300", "-1", "3295"),
                           "Billing..sp_BILLING_UnConsolidate '2300020', '1004', 'EMP01'"}
            << QStringList{"SELECT sum(Amount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' => 15.00",
                           "SELECT coalesce(OPDIdnum, '') FROM Patient_Data__tbPatient WHERE IDNum = '2300020' => ",
                           "SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300020' "
                           "AND RevenueID = 'SC' => 0.00"};

        // A consolidation older than the record of moves: its lines, the
        // consultation's 3.00 discount among them, carry only
        // ConsolidatedFrom. That discount came in with them, so it holds
        // nothing: the consultation goes back whole (its 3.00 with it).
        const QString consolidate20 = QStringLiteral("Billing..sp_BILLING_Consolidate '2300020', 'P00000020','1004', '0', 'EMP01'");
        const QString unconsolidate20 = QStringLiteral("Billing..sp_BILLING_UnConsolidate '2300020', '1004', 'EMP01'");
        QTest::newRow("a consolidation older than the record of moves goes back")
            << QStringList{discount("O", "P00000020", "D100", "1", "3"), consolidate20,
                           "DELETE FROM Billing..tbZevaLineMove", unconsolidate20}
            << QStringList{"SELECT -sum(NetAmount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' "
                           "AND RevenueID = 'SC' => 3.00",
                           "SELECT count(*) FROM Billing__tbbilldailybill WHERE ConsolidatedFrom = 'P00000020' => 0"};

        // A consultation consolidated in two steps, as stored data from
        // before a second consolidation was refused holds it: its 15.00 taken
        // in, the admission's senior discount saved over both, 20 % of
        // 16,460.00 + 15.00 = 3,295.00 under D300, then a charge of 10.00
        // posted on the consultation and taken in as well. The discount was
        // computed over the first step's 15.00, so neither step goes back:
        // refused, naming the discount, and both steps' lines stay on the
        // admission. The first step is either older than the record of moves
        // (its lines carry only ConsolidatedFrom) or recorded as well.
        auto twoSteps = [&](bool firstRecorded) {
            QStringList steps{consolidate20};
            if (!firstRecorded)
                steps << QStringLiteral("DELETE FROM Billing..tbZevaLineMove");
            return steps + QStringList{discount("I", "2300020", "D300", "1", "3295"),
                                       "UPDATE Patient_Data..tbPatient SET OPDIdnum = NULL WHERE IDNum = '2300020'",
                                       "Billing..sp_ZEVA_SaveCharges 'O', 'P00000020', '1004', 'C11', 'LB', '', '1', 10, "
                                       "'EMP01', '301', 'D', '', '', 'C001', '', ''",
                                       consolidate20,
                                       QStringLiteral("!discount SC under reference D300 was posted on visit '2300020'|") +
                                           unconsolidate20};
        };
        const QStringList twoStepsStay{
            "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE ConsolidatedFrom = 'P00000020' => 25.00",
            "SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' => 0",
            "SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = '2300020' => P00000020",
            "SELECT -sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300020' AND RevenueID = 'SC' => 3295.00",
            "SELECT count(*) FROM Billing__tbZevaLineMove WHERE Operation = 'unconsolidation' => 0"};
        QTest::newRow("a discount between an unrecorded consolidation and a second one holds both")
            << twoSteps(false) << twoStepsStay;
        QTest::newRow("a discount between two recorded consolidations holds both") << twoSteps(true) << twoStepsStay;

        // The same senior discounts, each saved by the window with its
        // details (per line, per item, per revenue): 20 % of 15.00 = 3.00
        // under D100 on the consultation, 20 % of 16,460.00 = 3,292.00 under
        // D200 on the admission. Consolidated, the consultation's details go
        // with its lines: the admission's details add up to its discount
        // lines, 3.00 + 3,292.00 = 3,295.00, and none stay behind.
        // Unconsolidated before any new save, they come back with them.
        auto saved = [&](const char *kind, const char *visit, const char *ref, const char *gross, const char *amount) {
            const QString v = QLatin1String(visit), r = QLatin1String(ref);
            return QStringList{
                QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New '%1', 'SC','HOSPITAL CHARGES', %2, %3, "
                               "'%4',0.00,'LB','C001',''")
                    .arg(v, QLatin1String(amount), QLatin1String(gross), r),
                QStringLiteral("Billing..sp_Billing_SaveDiscountedItems '%1', 'LB', '', %2, %3, ''")
                    .arg(v, QLatin1String(gross), QLatin1String(amount)),
                QStringLiteral("Billing..sp_Billing_SaveDiscountPerRevenue '%1', '%2', 'SC', 'C001'").arg(v, r),
                discount(kind, visit, ref, "1", amount)};
        };
        const QStringList bothSaved = saved("O", "P00000020", "D100", "15.00", "3") +
                                      saved("I", "2300020", "D200", "16460.00", "3292");
        const QString consolidate = QStringLiteral("Billing..sp_BILLING_Consolidate '2300020', 'P00000020','1004', '0', 'EMP01'");
        const QString unconsolidate = QStringLiteral("Billing..sp_BILLING_UnConsolidate '2300020', '1004', 'EMP01'");
        auto detailSums = [](const char *visit, const char *amount) {
            QStringList out;
            for (const char *t : {"tbBillDiscountDetails", "tbBillDiscountedItems", "tbBillDiscountPerRevenue"})
                out << QStringLiteral("SELECT coalesce(sum(Discount), 0) FROM Billing__%1 WHERE IDNum = '%2' => %3")
                           .arg(QLatin1String(t), QLatin1String(visit), QLatin1String(amount));
            return out;
        };
        QTest::newRow("a consultation's saved discount goes with its lines")
            << bothSaved + QStringList{consolidate}
            << detailSums("2300020", "3295.00") + detailSums("P00000020", "0.00") +
                   QStringList{"SELECT -sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300020' "
                               "AND RevenueID = 'SC' => 3295.00"};
        QTest::newRow("and comes back with them")
            << bothSaved + QStringList{consolidate, unconsolidate}
            << detailSums("2300020", "3292.00") + detailSums("P00000020", "3.00") +
                   QStringList{"SELECT -sum(NetAmount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' "
                               "AND RevenueID = 'SC' => 3.00"};
        // A charge slip posted on the admission under the consultation's
        // discount reference: the reference's lines would be divided, and
        // its details with them, so the consultation stays merged.
        QTest::newRow("a discount reference divided by the move holds it")
            << bothSaved + QStringList{consolidate,
                                       "Billing..sp_ZEVA_SaveCharges 'I', '2300020', '1004', 'D100', 'LB', '', '1', 10, "
                                       "'EMP01', '301', 'D', '', '', 'C001', '', ''",
                                       QStringLiteral("!covers lines that stay|") + unconsolidate}
            << detailSums("2300020", "3295.00") +
                   QStringList{"SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = '2300020' => P00000020"};

        // A take-back sent alone, without the window's deletion of the
        // details beside it: the reference's details go with it, as the
        // window's save leaves them. The consultation's 3.00 under D100,
        // consolidated, taken back on the admission and unconsolidated: D100
        // nets 3.00 - 3.00 = 0 and comes back with no details; the
        // admission's own 3,292.00 under D200 and its details stand.
        const QString scOn2300020 = QStringLiteral(
            "SELECT -sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '2300020' AND RevenueID = 'SC' => %1");
        QTest::newRow("a discount taken back alone leaves no details")
            << bothSaved + QStringList{consolidate, discount("I", "2300020", "D100", "-1", "3"), unconsolidate}
            << detailSums("P00000020", "0.00") + detailSums("2300020", "3292.00") +
                   QStringList{"SELECT sum(NetAmount) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' "
                               "AND RevenueID = 'SC' => 0.00",
                               scOn2300020.arg(QLatin1String("3292.00"))};
        // Only the reference taken back loses its details: D200's 3,292.00
        // taken back beside the consultation's D100 leaves the admission's
        // details at 3.00, as its SC lines (3.00 + 3,292.00 - 3,292.00).
        QTest::newRow("a discount taken back alone takes only its own reference's details")
            << bothSaved + QStringList{consolidate, discount("I", "2300020", "D200", "-1", "3292")}
            << detailSums("2300020", "3.00") + QStringList{scOn2300020.arg(QLatin1String("3.00"))};
        // A doctors' line of 100.00 stored under D200 outside the window's
        // group (an older system's) is of type SC only through D200's
        // details: they cannot go while it stands, nor stay over SC lines
        // netting 0, so the take-back is refused whole.
        QTest::newRow("a take-back that would leave doctors' lines of no type is refused")
            << saved("I", "2300020", "D200", "16460.00", "3292") +
                   QStringList{"INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                               "Amount, DrCr, LGRP, AccountNum, TransDate) VALUES ('2300020', '1004', 'D200', 'FD', "
                               "'123', 1, 100, 'P', 'D', 'C001', '{t-1}')",
                               QStringLiteral("!still holds 100.00 of doctors' discounts of type SC|") +
                                   discount("I", "2300020", "D200", "-1", "3292")}
            << detailSums("2300020", "3292.00") + QStringList{scOn2300020.arg(QLatin1String("3292.00"))};

        // Loyalty points redeemed on the consultation's 15.00 as the charge
        // window redeems them (the credit, then the redemption in the same
        // save): 5.00 of doctor 123's 100 points, 4.00 of the patient's
        // card's 50, leaving 15 - 5 - 4 = 6.00 of the bill. Each redemption
        // goes with its credit to the admission and back; the holders keep
        // 100 - 5 = 95 and 50 - 4 = 46 points throughout.
        const QStringList redeemed{
            "INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES "
            "('DL', 'DOCTOR''S LOYALTY POINTS', 'C', 'D'), ('JQ', 'LOYALTY CARD POINTS', 'C', 'D')",
            "INSERT INTO Patient_Data..tbCardMaster (HospNum, CardType) VALUES ('1004', 'GOLD')",
            "INSERT INTO Billing..DoctorsLoyaltyTrans (DoctorID, HospitalPoints, Amount, TransDate) "
            "VALUES ('123', 100, 0, '{t-30}')",
            "INSERT INTO Billing..CardTransaction (CardNumber, HospNum, Points, Amount, UserID, TransDate) "
            "VALUES ('1004', '1004', 50, 0, 'EMP01', '{t-30}')",
            "BILLING..sp_ZEVA_SaveCharges 'O', 'P00000020', '1004', '', 'DL', '123', '1', 5.00, 'EMP01', '301', 'C', '', "
            "'', 'C001', '', ''",
            "BILLING..spDoctors_LoyaltyRedeem '123', 'P00000020', 'O', '', '', 5.00, 0.00",
            "BILLING..sp_ZEVA_SaveCharges 'O', 'P00000020', '1004', '', 'JQ', '', '1', 4.00, 'EMP01', '301', 'C', '', "
            "'', 'C001', '', ''",
            "BILLING..spCash_Insert_CardTransaction_Deduct '1004', 'P00000020', 'EMP01', 'P00000020', '1004', 4.00",
            consolidate};
        auto redemptionsOn = [](const char *visit, const char *kind) {
            return QStringList{
                QStringLiteral("SELECT count(*) FROM Billing__DoctorsLoyaltyTrans WHERE IDNum = '%1' AND PatientType = '%2' "
                               "AND HospitalPoints = -5 => 1")
                    .arg(QLatin1String(visit), QLatin1String(kind)),
                QStringLiteral("SELECT count(*) FROM Billing__CardTransaction WHERE IDNum = '%1' AND Points = -4 => 1")
                    .arg(QLatin1String(visit)),
                "SELECT sum(HospitalPoints) FROM Billing__DoctorsLoyaltyTrans WHERE DoctorID = '123' => 95.00",
                "SELECT sum(Points) FROM Billing__CardTransaction WHERE CardNumber = '1004' => 46.00"};
        };
        QTest::newRow("loyalty redemptions go with their credits")
            << redeemed << redemptionsOn("2300020", "I");
        QTest::newRow("and come back with them") << redeemed + QStringList{unconsolidate} << redemptionsOn("P00000020", "O");
        // The admission redeems 3.00 of doctor 123's points on its own bill:
        // which of its two redemptions came with the consultation cannot be
        // told, so the consultation stays merged.
        QTest::newRow("a redemption of the admission's own holds the consultation")
            << redeemed + QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '2300020', '1004', '', 'DL', '123', '1', 3.00, "
                                      "'EMP01', '301', 'C', '', '', 'C001', '', ''",
                                      "BILLING..spDoctors_LoyaltyRedeem '123', '2300020', 'I', '', '', 3.00, 0.00",
                                      QStringLiteral("!kept with its DL credits|") + unconsolidate}
            << QStringList{"SELECT count(*) FROM Billing__DoctorsLoyaltyTrans WHERE IDNum = '2300020' => 2",
                           "SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = '2300020' => P00000020"};

        // The admission redeems 3.00 of another doctor's (124's) points on
        // its own bill: those credits are all the admission's and stay, so
        // doctor 123's redemption still goes back with its credit; 124 keeps
        // 40 - 3 = 37 points, on the admission.
        QTest::newRow("another doctor's redemption on the admission does not hold it")
            << redeemed + QStringList{"INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                      "('124', 'REYES', 'BEA')",
                                      "INSERT INTO Billing..DoctorsLoyaltyTrans (DoctorID, HospitalPoints, Amount, TransDate) "
                                      "VALUES ('124', 40, 0, '{t-30}')",
                                      "BILLING..sp_ZEVA_SaveCharges 'I', '2300020', '1004', '', 'DL', '124', '1', 3.00, "
                                      "'EMP01', '301', 'C', '', '', 'C001', '', ''",
                                      "BILLING..spDoctors_LoyaltyRedeem '124', '2300020', 'I', '', '', 3.00, 0.00",
                                      unconsolidate}
            << redemptionsOn("P00000020", "O")
                   + QStringList{"SELECT count(*) FROM Billing__DoctorsLoyaltyTrans WHERE IDNum = '2300020' AND "
                                 "DoctorID = '124' AND HospitalPoints = -3 => 1",
                                 "SELECT sum(HospitalPoints) FROM Billing__DoctorsLoyaltyTrans WHERE DoctorID = '124' => 37.00",
                                 "SELECT coalesce(OPDIdnum, '') FROM Patient_Data__tbPatient WHERE IDNum = '2300020' => "};

        // The consultation's 15.00 earns a senior discount of 3.00 and is
        // paid the 12.00 left (15 - 3 = 12): settled, it is transferred to
        // the archive with its discount line. A save reads and takes back
        // live lines only, so a new save of 2.00 there would leave 3.00 + 2.00
        // = 5.00 of discount on the visit: every step of the save is refused,
        // as is a posting by hand under another reference, and the archived
        // 3.00 stays the visit's only discount.
        QTest::newRow("a discount moved to the archive stays as settled")
            << QStringList{discount("O", "P00000020", "D100", "1", "3"),
                           "Billing..sp_ZEVA_SaveCharges 'O', 'P00000020', '1004', 'OR901', 'CP', '', '1', 12, 'EMP01', "
                           "'301', 'C', '', '', 'C001', '', ''",
                           "Billing..sp_ZEVA_TransferTransactions_OutPatient '{d-30}', '{d0}'",
                           "!moved to the archive|Billing..sp_BILLING_DeleteExistingDiscountDetails 'P00000020','SC'",
                           "!moved to the archive|BILLING..sp_BILLING_SaveDiscountDetails_New 'P00000020', 'SC',"
                           "'HOSPITAL CHARGES', 2.00, 15.00, 'D300',0.00,'LB','C001',''",
                           QStringLiteral("!moved to the archive|") + discount("O", "P00000020", "D300", "1", "2"),
                           // Posted by hand as a charge: the archived reference
                           // still holds the type's discount.
                           "INSERT INTO Billing..tbBillDiscountType (DiscountCode, Description, RevenueID) "
                           "VALUES ('SC', 'SENIOR CITIZEN', 'SC')",
                           "!still holds a discount of type SC|Billing..sp_ZEVA_SaveCharges 'O', 'P00000020', '1004', "
                           "'D400', 'SC', '', '1', 2, 'EMP01', '301', 'C', '', '', 'C001', '', ''"}
            << QStringList{"SELECT -sum(NetAmount) FROM Billing__tbbillopdailyoutOld WHERE IDNum = 'P00000020' "
                           "AND RevenueID = 'SC' => 3.00",
                           "SELECT count(*) FROM Billing__tbbillopdailyout WHERE IDNum = 'P00000020' => 0",
                           "SELECT count(*) FROM Billing__tbBillDiscountDetails WHERE IDNum = 'P00000020' => 0"};
    }
    void keptBesideTheLine()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, checks);
        for (const QString &step : steps) {
            const QString command = dated(step.section(QLatin1Char('|'), -1));
            const QString error = m_db.errorOf(command);
            if (!step.startsWith(QLatin1Char('!'))) {
                QVERIFY2(error.isEmpty(), qPrintable(command + QStringLiteral(": ") + error));
                continue;
            }
            const QString expected = step.mid(1).section(QLatin1Char('|'), 0, 0);
            QVERIFY2(error.contains(expected), qPrintable(command + QStringLiteral(" was not refused for ") + expected +
                                                          QStringLiteral(": ") + error));
        }
        for (const QString &check : checks) {
            const QString sql = dated(check.section(QStringLiteral(" => "), 0, 0));
            const QString expected = check.section(QStringLiteral(" => "), 1);
            const bool isAmount = expected.contains(QLatin1Char('.'));
            const QString got = isAmount ? amount(sql) : m_db.value(sql).toString().trimmed();
            QVERIFY2(got == expected, qPrintable(sql + QStringLiteral(": ") + got + QStringLiteral(", not ") + expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestLineIdentity)
#include "test_line_identity.moc"
