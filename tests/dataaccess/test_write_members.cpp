// The writing members of the collection documents, account records,
// postings and account updates: the exact command each sends, over awkward
// input, and that the members without a command send nothing.

#include "app/AppGlobals.h"
#include "dataaccess/clsDeleteProcedures.h"
#include "dataaccess/clsInsertProcedures.h"
#include "dataaccess/clsSearchProcedures.h"
#include "dataaccess/clsUpdateProcedures.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"

#include <QDate>
#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// Fills n argument slots with one value, an empty string unless another is given. Rows with many
// unused slots use it to keep the later arguments in position; pass 0 where the slots are numeric.
QVariantList blanks(int n, const QVariant &value = QString())
{
    // The parentheses pick the size-and-value constructor. Braces would build a two-element list
    // holding n and value.
    return QVariantList(n, value);
}

// Flattens the parts in order into a single argument list. Members read their arguments by
// position, so a part that is one value too long or short shifts everything after it.
QVariantList join(std::initializer_list<QVariantList> parts)
{
    QVariantList all;
    for (const QVariantList &p : parts)
        all += p;
    return all;
}

// Runs one member through the class its owner letter selects and returns the commands that were
// sent. Any letter other than I, D or U falls through to the search class, so a mistyped owner
// ends up in Rows.
QStringList sendOne(FixtureDatabase &db, const QString &owner, const QString &member, const QVariantList &args)
{
    // The recordset that Rows returns is dropped here, which is why commandText closes
    // SearchRecordset() once it has compared the text.
    return membertest::sentBy(db, [&] {
        if (owner == u"I")
            InsertProcedures().Write(member, args);
        else if (owner == u"D")
            DeleteProcedures().Write(member, args);
        else if (owner == u"U")
            UpdateProcedures().Write(member, args);
        else
            SearchProcedures().Rows(member, args);
    });
}

} // namespace

// One fixture database serves all the tests. The table-driven ones look only at the command text,
// while plainStatements and countersDrawOneNumberEach rebuild the fixture with fresh() and check
// the stored rows.
class TestWriteMembers : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

private slots:
    void initTestCase()
    {
        m_db.fresh(QStringLiteral("write-members"), "");
        // The signed-on user is padded on purpose. Inpatient_Total_Bill_Table takes no argument
        // and uses this global, so its row below expects the trimmed 'E1'. It is set once for the
        // whole run.
        EmployeeCode = QStringLiteral(" E1 ");
    }
    // QtTest calls this before each data row as well as before each plain test.
    // bareSlotRefusesText depends on it, since it expects an empty command log without clearing
    // one itself.
    void init() { membertest::freshCase(m_db); }

    // Each row gives an owner, a member, its arguments and the full command. The text is compared
    // character by character, so uneven spacing around commas, quoting and letter case in the
    // expected strings are all part of the check.
    void commandText_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        // Values must be streamed in the order and with the types of the columns declared above,
        // so the plain C strings are turned into QString here.
        const auto row = [](const char *name, const char *owner, const char *member, const QVariantList &args,
                            const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(owner) << QString::fromLatin1(member) << args << expected;
        };
        // Four leading arguments shared by the letter rows. The number is trimmed and upper-cased
        // to '123B', the apostrophe is doubled to 'Juan O''Neil', and the address keeps its outer
        // spaces and case.
        const QVariantList letter = {" 123b ", "Juan O'Neil", " Blk 4 ", "Cebu"};

        // Collection notices and letters.
        row("third notice search", "S", "Third_Notice", {" 123b "},
            "Billing..sp_Zeva_Search_ProNote_Third_Notice '123B'");
        // With no arguments the command ends right after the procedure name, with no trailing
        // space.
        row("officials search alone", "S", "Hospital_Officials", {}, "Billing..sp_Billing_Search_Hospital_Officials");
        // Dates come out as MM/dd/yyyy whether typed as 3/5/2021 or 2021-03-01, and a time of day
        // becomes 24-hour with seconds: 2:30 PM gives 14:30:00.
        row("auction letter, time of day", "I", "Auction_Letter", join({letter, {"3/5/2021", "2:30 PM", "2021-03-01"}}),
            "Billing..sp_zeva_insert_Auction_Letter '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu', '03/05/2021', "
            "'14:30:00', '03/01/2021'");
        // The update carries no closing date, so it has six values where the insert has seven. A
        // time without seconds, 09:00, gains them.
        row("auction letter update", "U", "Auction_Letter", join({letter, {"3/5/2021", "09:00"}}),
            "Billing..sp_zeva_update_Auction_Letter '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu', '03/05/2021', "
            "'09:00:00'");
        // Amounts are quoted and rounded to two decimals, so 1234567.891 gives '1234567.89'. A
        // blank amount becomes '0.00', while a blank text slot stays ''. The date written in words
        // passes through unchanged.
        row("third notice amounts and dates", "I", "Third_Notice",
            join({{"1001", "a1", "a2", "conf"}, {"D1", "", "", "", ""}, {"1500", "", "1234567.891", "0.5", ""},
                  {"100", "3/5/2021", "12.5", "3/6/2021", "3/1/2021", QDate(2021, 3, 7), "March 5, 2021", " juan "}}),
            "Billing..sp_Zeva_Insert_ProNote_Third_Notice '1001', 'a1', 'a2', 'conf',  'D1', '', '', '', '', "
            "'1500.00', '0.00', '1234567.89', '0.50', '0.00', '100.00', '03/05/2021', '12.50', '03/06/2021', "
            "'03/01/2021', '03/07/2021', 'March 5, 2021', 'JUAN'");
        // The total goes out unquoted with just its spaces removed, and the date is trimmed but
        // not padded: '3/5/2021', not '03/05/2021'.
        row("second notice update, bare total", "U", "Second_Notice",
            join({{"1001", " a1 ", "a2", " 2500.00 ", "x", "conf", "range", " 3/5/2021 ", "i", "n", "o", "oa",
                   "juan", "pedro", "t", "ta"}}),
            "BILLING..sp_zeva_update_pronote_second_notice '1001', 'a1', 'a2', 2500.00, 'x', 'conf', 'range', "
            "'3/5/2021', 'i', 'n', 'o', 'oa', 'JUAN', 'PEDRO', 't',  'ta'");
        // The account number comes third here, after the two address lines. The amount is a bare
        // slot sent as typed, 1500 without decimals; bareSlotRefusesText covers what happens when
        // it holds text.
        row("first notice begins with the address", "I", "First_Notice",
            {"blk 4 main st", "cebu", "1001", "1500", "conf", "3/5/2021", "n", "p", "q", " s "},
            "Billing..sp_zeva_insert_pronote_first_notice 'BLK 4 MAIN ST', 'CEBU', '1001', 1500, 'CONF', "
            "'3/5/2021', 'n', 'p', 'q', ' s '");
        row("demand letter", "I", "Demand_Letter", letter,
            "Billing..sp_zeva_insert_demand_letter '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu'");
        row("demand letter of the client, five values", "I", "Demand_Letter_Dostra", join({letter, {"3/5/2021"}}),
            "Billing..sp_zeva_insert_demand_letter_dostra '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu', '03/05/2021'");
        // Unlike the insert above, the update takes no date and ends after the four shared values.
        row("demand letter of the client, update of four", "U", "Demand_Letter_Dostra", letter,
            "Billing..sp_zeva_update_demand_letter_Dostra '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu'");
        // The integer 15 is sent as quoted text, '15'.
        row("absconded letter", "I", "Absconded_Letter", join({letter, {"3/5/2021", 15}}),
            "Billing..sp_zeva_insert_absconded_letter '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu', '03/05/2021', '15'");
        row("absconded letter update", "U", "Absconded_Letter", join({letter, {15}}),
            "Billing..sp_zeva_update_absconded_letter '123B', 'Juan O''Neil', ' Blk 4 ', 'Cebu', '15'");
        // The number is handled as text, so trimming the spaces must not cost it its leading
        // zeros.
        row("barangay captain", "U", "Barangay_Captain", {" 00012 ", "kap tan"},
            "Billing..sp_Zeva_Update_Barangay_Captain '00012', 'KAP TAN'");
        row("officials", "I", "Hospital_Officials", {"a", "b", "c", "d", "e"},
            "Billing..sp_Billing_Insert_Hospital_Officials 'A', 'B', 'C', 'D', 'E'");

        // Promissory note, chattel, mortgage.
        row("promissory note", "I", "Promissory_Note",
            join({{"ar", "adm", "1500", "ok", "bill", "car", "co maker", "addr1", "addr2", "tel"}, blanks(7),
                  {"dr h"}, {" 1,500.00 "}, blanks(7), {"3/5/2021", "1500", " 12345 ", "3/1/2021", "r", "resp", "r1",
                  "r2", "rt", "term", "2000"}}),
            "Billing..sp_Zeva_Insert_Promissory_Note 'AR', 'ADM', 1500.00, 'OK', 'BILL', 'CAR', 'CO MAKER',  "
            "'ADDR1', 'ADDR2', 'TEL', '', '', '', '', '', '', '', 'DR H', '1,500.00', '', '', '', '', '', '', '', "
            "'03/05/2021', 1500, '12345', '03/01/2021', 'R', 'RESP', 'R1', 'R2', 'RT', 'TERM', 2000.00");
        // The arguments add up to 18: two, twelve blanks, then four. The amount is bare with two
        // decimals, 1234.50, and both date notations end up the same.
        row("chattel update", "U", "Chattel",
            join({{"12345", "juan"}, blanks(12), {"3/5/2021", 1234.5, "2021-03-06", "w"}}),
            "Billing..sp_zeva_Update_Chattel '12345', 'JUAN', '', '', '', '', '', '', '', '', '', '', '', '', "
            "'03/05/2021', 1234.50, '03/06/2021', 'W'");
        // Neighbouring numbers follow different rules: 0 becomes 0.00 but -3 stays -3. Of the text
        // lines, '  Line One ' and ' Last ' keep their spaces and case, while the one between them
        // is trimmed and upper-cased to 'LOT 7'.
        row("mortgage, lines as typed", "I", "Mortgage",
            join({{"12345", "juan", "", "", "", "", 0, -3}, blanks(6), {"3/5/2021"}, blanks(2), {"3/5/2021"},
                  blanks(2), {"3/5/2021", "", "3/5/2021", "", "", ""}, {"  Line One "}, blanks(14),
                  {"  lot 7 ", " Last "}}),
            "Billing..sp_Zeva_Insert_Mortgage '12345', 'JUAN', '', '', '', '', 0.00, -3, '', '', '', '', '', '', "
            "'03/05/2021', '', '', '03/05/2021', '', '', '03/05/2021', '', '03/05/2021', '', '', '', '  Line One ', "
            "'', '', '', '', '', '', '', '', '', '', '', '', '', '', 'LOT 7', ' Last '");

        // Companies, contacts, endorsements, vouchers, statement lines, footers.
        row("company insert", "I", "Company",
            {"c001", "acme", "st", "brgy", " 6000a ", "a", "cls", "tel", "tin", "vat", "fax", " Id-7 "},
            "Billing..sp_Bui_Insert_Company 'C001',  'ACME', 'ST', 'BRGY', '6000a', 'A', 'CLS','TEL', 'TIN', 'VAT', "
            "'FAX', ' Id-7 '");
        // The fifth value is upper-cased to '6000A' here, whereas the company insert only trims it
        // to '6000a'. The insert's twelfth value has no place in the update.
        row("company update", "U", "Company_Details",
            {"c001", "acme", "st", "brgy", " 6000a ", "a", "cls", "tel", "tin", "vat", "fax"},
            "Billing..sp_Bui_Update_Company_Details 'C001', 'ACME', 'ST', 'BRGY', '6000A', 'A', 'CLS', 'TEL', 'TIN', "
            "'VAT', 'FAX'");
        // The patient number travels last, after seventeen contact values, so the two runs of
        // eight blanks must keep their length. The space before the comma after 'WIFE' is
        // expected.
        row("contacts", "I", "Contacts", join({blanks(8), {"wife"}, blanks(8), {"00012"}}),
            "Billing..sp_Zeva_Insert_Contacts_At_TbMaster2 '', '', '', '', '', '', '', '', 'WIFE' , '', '', '', '', "
            "'', '', '', '', '00012'");
        // Seven arguments produce eight values, because the member puts today's date between the
        // user and the period. The expected text therefore has to be built from the current date.
        row("endorsement dated today", "I", "Endorsement", {"inv1", "juan", "1001", "c001", 2500, "e1", " Jan-Mar "},
            QStringLiteral("Billing..sp_Zeva_Insert_Endorsement 'INV1','JUAN',  '1001','C001',  2500.00, 'E1','%1', "
                           "' Jan-Mar '")
                .arg(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))));
        row("endorsement search", "S", "Endorsement", {" inv1 ", "c001", "3/1/2021", "3/31/2021", " 1 "},
            "Billing..sp_zeva_search_endorsement 'INV1', 'C001', '03/01/2021', '03/31/2021', ' 1 '");
        row("endorsement delete", "D", "Endorsement", {"inv1", "1001", "c001"},
            "Billing..sp_Zeva_Delete_Endorsement 'INV1', '1001', 'C001'");
        // Write only sends the increment and returns no number. Drawing a number from the same
        // counter goes through TakeNextNumber, tested in countersDrawOneNumberEach.
        row("endorsement counter", "U", "Last_Endorsement_Number", {},
            "update billing..tbzevalastendorsementnumber set lastinvoicenum = lastinvoicenum + 1");
        row("refund voucher counter", "U", "Last_Refund_Voucher_Number", {},
            "update billing..tbbillrefundvouchernumber set lastrvnum = lastrvnum + 1");
        // Apostrophes in a statement line turn into backquotes instead of being doubled. The user
        // code keeps its spaces and lower case.
        row("statement line, backquotes", "I", "SOA_Line", {" Juan's 'bill' ", -1, " e1 "},
            "Billing..sp_billing_soa_add_line ' Juan`s `bill` ', -1, ' e1 '");
        // The user code is left untouched just as in the insert above, so both commands name the
        // lines by the same key, ' e1 '.
        row("statement lines cleared", "D", "SOA_Lines", {" e1 "}, "Billing..sp_billing_soa_delete_lines ' e1 '");
        // The trailing B makes this a consultation and selects the outpatient procedure. The
        // second value is cut to 80 characters, so 100 x's go in and 80 come out.
        row("consultation footer", "I", "Bill_Footer",
            join({{" 4711b "}, {QString(100, QLatin1Char('x'))}, blanks(6), {"e1"}, blanks(6)}),
            "Billing..sp_billing_insert_outpatient_bill_footer_new '4711B', '" + QString(80, QLatin1Char('x')) +
                "', '', '', '', '', '', '', 'E1', '', '', '', '', '', ''");
        // A number of digits alone selects the inpatient procedure.
        row("admission footer update", "U", "Bill_Footer", join({{"4711"}, blanks(14)}),
            "Billing..sp_billing_update_inpatient_bill_footer_new '4711', '', '', '', '', '', '', '', '', '', '', '', "
            "'', '', ''");
        // A leading T marks a consultation too, so T567 goes to the outpatient procedure without a
        // trailing B.
        row("consultation footer search", "S", "Bill_Footer", {"t567"},
            "Billing..sp_billing_search_outpatient_bill_footer 'T567'");

        // Registration, posting, receivable details.
        row("patient registration", "I", "Manual_Registration_To_TbMaster",
            {"00012", "dela cruz", "juan", "s", "st", "brgy", "6000", "m", " 1/2/1990 ", "123", "31", "s", "x"},
            "Billing..sp_Zeva_Manual_Register_To_TbMaster '00012','DELA CRUZ',  'JUAN', 'S', 'ST', 'BRGY', '6000', "
            "'M' ,' 1/2/1990 ', '123', '31', 'S', 'X'");
        row("consultation registration", "I", "Manual_Registration_To_TbOutpatient",
            {"00012", "p9", "c001", "2021-03-05", "3/6/2021"},
            "Billing..sp_Zeva_Manual_Register_To_tbOutpatient '00012', 'P9', 'C001', '03/05/2021', '03/06/2021'");
        // A consultation drops the eighth argument, w1, so nine arguments give eight values. The
        // amount is bare, and ' d ' and ' e1 ' are left as typed.
        row("out-patient charge", "I", "Patient_Transaction",
            {" 4711b ", "c1", "lb", "cbc", 2, 1234.5, " d ", "w1", " e1 "},
            "Billing..sp_Billing_Post_Outpatient_Charges '4711B', 'C1','LB', 'CBC', 2, 1234.5, ' d ', ' e1 '");
        // The same member sends an admission in another shape: w1 is kept, the amount is quoted as
        // '1234.5', and the last texts are trimmed and upper-cased.
        row("in-patient charge", "I", "Patient_Transaction", {"4711", "c1", "lb", "cbc", 2, 1234.5, " d ", "w1", " e1 "},
            "Billing..sp_Billing_Post_Charges '4711', 'C1' , 'LB','CBC', 2, '1234.5','D', 'W1','E1'");
        // The dated version still leaves out w1 for a consultation, but it trims and upper-cases '
        // d ' and ' e1 ', which the undated one does not.
        row("dated out-patient charge", "I", "Patient_Transaction_Specific_Date",
            {"t567", "c1", "lb", "cbc", 1, 100, " d ", "w1", " e1 ", "2021-03-05"},
            "Billing..sp_Billing_Post_Outpatient_Charges_Specific_Date 'T567', 'C1','LB', 'CBC', 1, 100, 'D', 'E1', "
            "'03/05/2021'");
        // An empty number counts as an admission: the in-patient procedure is chosen and '' is
        // sent as the number.
        row("dated in-patient charge", "I", "Patient_Transaction_Specific_Date",
            {"", "c1", "lb", "cbc", 1, 100, "d", "w1", "e1", "2021-03-05"},
            "Billing..sp_Billing_Post_Charges_Specific_Date '', 'C1' , 'LB','CBC', 1, '100','D', 'W1','E1', "
            "'03/05/2021'");
        // The number ends in B, yet the command has the in-patient shape, with w1 kept and the
        // amount quoted. This member does not switch procedure on a consultation number.
        row("stock card charge", "I", "Patient_Transaction_To_Stockcard", {"4711b", "c1", "lb", "cbc", 1, 100, "d", "w1", "e1"},
            "Billing..sp_Billing_Post_Charges_To_Stockcard '4711B', 'C1' , 'LB','CBC', 1, '100','D', 'W1','E1'");
        // The number and the user code go out with their spaces and case, while w1 is upper-cased
        // and the date reformatted.
        row("room and board", "I", "Room_And_Board", {" 4711 ", " e1 ", 800, "w1", "2021-03-05"},
            "Billing..sp_Billing_Post_Room_And_Board_Auto ' 4711 ', ' e1 ', 800, 'W1', '03/05/2021'");
        row("Medicare payment", "I", "Medicare_Payment", {"4711", 1234.5, "px1"},
            "Billing..sp_Billing_Insert_Medicare_Payment '4711', '1234.50', 'PX1'");
        row("receivable detail", "I", "Receivable_Detail", {"4711", "cbc", "c001", 2, 1234.5, "3/5/2021", "00012", "c1"},
            "Billing..sp_Zeva_Insert_Receivable_Detail '4711', 'CBC', 'C001', 2, 1234.50, '03/05/2021', '00012', 'C1'");
        // The last value is trimmed but not upper-cased, ' Ip ' giving 'Ip'. The late-transactions
        // member below takes the same arguments and keeps the spaces as well.
        row("within confinement keeps case", "I", "Within_Confinement_Transactions_At_Receivable_Details",
            {"4711", "c001", "00012", "3/5/2021", " Ip "},
            "Billing..sp_Zeva_Save_Within_Confinement_Transactions_At_Receivable_Details '4711', 'C001', '00012', "
            "'03/05/2021', 'Ip'");
        row("late transactions untouched", "I", "Late_Transactions_At_Receivable_Details",
            {"4711", "c001", "00012", "3/5/2021", " Ip "},
            "Billing..sp_Zeva_Save_Late_Transactions_At_Receivable_Details '4711', 'C001', '00012', '03/05/2021', "
            "' Ip '");
        // The sixteen counts are integer zeros, not the default empty strings, and are sent bare
        // without decimals. With three values before and one after, the command has twenty.
        row("OPD services, sixteen zeros", "I", "Summary_of_OPD_Services", join({{"juan", "00012", "c001"}, blanks(16, 0), {"e1"}}),
            "Billing..sp_Zeva_Insert_Summary_of_OPD_Services 'JUAN', '00012' , 'C001' , 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
            "0, 0, 0, 0, 0, 0, 'E1'");
        // The flag picks the closing letter: true sends 'A'. The four date and time slots are
        // passed as typed, so 3/1/2021 is not padded.
        row("discharges summary, hospital part", "I", "Discharges_Summary",
            {"4711", "00012", "juan", "c001", "acme", "r", "d", 1234.5, 0.5, "rem", "3/1/2021", "8:00", "3/5/2021", "9:00", true, "e1"},
            "Billing..sp_Zeva_Insert_Discharges_Summary '4711', '00012', 'JUAN', 'C001', 'ACME', 'R', 'D', 1234.50, "
            "0.50, 'REM', '3/1/2021' ,'8:00', '3/5/2021', '9:00', 'A', 'E1'");
        // False sends 'B'. The same four slots hold plain letters here and keep their lower case,
        // and whole amounts gain decimals: 1 becomes 1.00.
        row("discharges summary, fee part", "I", "Discharges_Summary",
            {"4711", "00012", "juan", "c001", "acme", "r", "d", 1, 2, "rem", "a", "b", "c", "d", false, "e1"},
            "Billing..sp_Zeva_Insert_Discharges_Summary '4711', '00012', 'JUAN', 'C001', 'ACME', 'R', 'D', 1.00, "
            "2.00, 'REM', 'a' ,'b', 'c', 'd', 'B', 'E1'");
        // Amounts follow three patterns in one command: 5000 and 50 are quoted with two decimals,
        // 1234.5 is bare, and 100 and 200 are bare whole numbers.
        row("in-patient total bill", "I", "Inpatient_Total_Bill_To_Table",
            {"4711", "juan", "w1", " Dr. A ", 5000, 1234.5, "c001", 100, 200, "st", 50, "r", "3/1/2021", "00012", "e1"},
            "Billing..sp_Billing_Update_Inpatient_Total_Bill '4711', 'JUAN', 'W1', ' Dr. A ', '5000.00',  1234.5, "
            "'C001',  100, 200, 'ST', '50.00', 'R', '03/01/2021', '00012', 'E1'");
        row("receivable log, date only", "I", "Automatic_Outpatient_Receivable_Posting_Log", {QDate(2021, 3, 5)},
            "insert into billing..tbzevaautoreceivablelog(lastlog) values ('03/05/2021')");
        // This log trims the text but does not reformat it, so 2021-03-05 stays as it is, unlike
        // the receivable log above, which formats a QDate.
        row("room log as typed", "I", "Room_Charging_Log", {" 2021-03-05 "},
            "insert into billing..tbbillautoroomlog(lastlog) values ('2021-03-05')");
        row("receivable discharges cleared", "D", "Receivable_Discharges", {" e1 "},
            "Billing..sp_zeva_delete_receivable_discharges 'E1'");
        // No argument names the user. The code comes from EmployeeCode, set in initTestCase, and
        // is trimmed before it is quoted.
        row("total bill of the user only", "D", "Inpatient_Total_Bill_Table", {},
            "delete billing..tbbillinpatienttotalbill where UserID = 'E1'");

        // Counters, discharges, recalls, account settings.
        row("admission counter, whole numbers", "U", "Admission_Last_Number", {1234.6, 77.0, " H "},
            "Billing..sp_Zeva_Update_Admission_Last_Number 1235, 77, ' H '");
        // The trailing space after the procedure name is part of the expected text.
        row("charge slip counter", "U", "Billing_Charge_Slip_Number", {},
            "Billing..sp_billing_increment_lastchargeslipnumber ");
        // The flag becomes a quoted code: true sends '1', and false in the next row sends '2'.
        row("discharge marking the receivable", "U", "Discharge_InPatient", {" 4711 ", true},
            "Billing..sp_billing_discharge_Inpatient '4711','1'");
        row("discharge without marking", "U", "Discharge_OutPatient", {"4711b", false},
            "Billing..sp_billing_discharge_outpatient '4711B','2'");
        // The flag decides whether the clerk's code is sent; the closing '1' is the same either
        // way. The number is trimmed but keeps its lower-case letter.
        row("notice with the clerk", "U", "Nurse_Discharge_Notice", {" 4711a ", " e1 ", true},
            "Billing..sp_Billing_Update_Nurse_Discharge_Notice '4711a','E1','1'");
        row("notice without the clerk", "U", "Nurse_Discharge_Notice", {" 4711a ", " e1 ", false},
            "Billing..sp_Billing_Update_Nurse_Discharge_Notice '4711a','','1'");
        // The closing '3' is not an argument; the member supplies it.
        row("recall at billing", "U", "Recall_InPatient_At_Billing", {"4711"}, "Billing..sp_billing_recall_patient '4711','3'");
        row("revoke notice", "D", "Revoke_Discharge_Notice", {"4711"},
            "delete Station..tbNurseDischargeNotice where idnum = '4711'");
        row("billing date as passed", "U", "Billing_Date", {" 4711a ", "2021-03-05"},
            "Billing..sp_Zeva_Update_Billing_Date ' 4711a ', '03/05/2021'");
        // The member derives the last value from the number: '2' for a consultation such as 1234B,
        // '1' for an admission. An empty number counts as an admission, as the next row shows.
        row("account of a consultation", "U", "Account", {"1234b", "c001"},
            "Billing..sp_billing_update_account '1234B', 'C001', '2'");
        row("account of an admission", "U", "Account", {"", "c001"}, "Billing..sp_billing_update_account '', 'C001', '1'");
        // A true flag outranks the kind of number: 1234b is a consultation but sends '3'. With the
        // flag false, the next two rows fall back to '2' and '1'.
        row("receivable stamp cleared", "U", "LastUpdatedAR", {"1234b", true}, "Billing..sp_Zeva_Update_LastUpdatedAR '1234B', '3'");
        row("receivable stamp of a consultation", "U", "LastUpdatedAR", {"t567", false},
            "Billing..sp_Zeva_Update_LastUpdatedAR 'T567', '2'");
        row("receivable stamp of an admission", "U", "LastUpdatedAR", {"12345", false},
            "Billing..sp_Zeva_Update_LastUpdatedAR '12345', '1'");
        // The last two arguments arrive as text, "1" and "0", and still go out as bare numbers.
        row("cash basis", "U", "Make_Cash_Basis", {"4711", 1, -1, 0, 0, 0, 0, 0, 0, 1, " r ", "1", "0"},
            "Billing..sp_Billing_Make_Cash_Basis '4711', 1,  -1, 0, 0, 0, 0, 0, 0,1, ' r ',  1, 0");
        // The limit is bare and keeps the decimals it has: 15000.5, not 15000.50.
        row("credit limit", "U", "Credit_Limit", {"4711", 15000.5}, "Billing..sp_billing_update_creditlimit '4711', 15000.5");
        row("invoice status", "U", "Invoice_Status", {"4711", "c001", -1},
            "Billing..sp_Zeva_Update_Invoice_Status '4711', 'C001', -1");
        // The birth date is trimmed only, so 1/2/1990 is not padded.
        row("master file", "U", "Master_File",
            {"00012", "st", "brgy", "6000", "m", " 1/2/1990 ", "s", "occ", "tel", "sss", -1},
            "Billing..sp_zeva_update_tbmaster '00012', 'ST', 'BRGY', '6000', 'M', '1/2/1990', 'S', 'OCC', 'TEL', "
            "'SSS', -1");
        row("doctor's line of a consultation", "D", "Doctor_Transaction",
            {"t567", "md", "123", "3/5/2021", "c1", 0.5, "e1"},
            "Billing..sp_Zeva_Delete_Doctor_Line 'T567', 'MD', '123', '03/05/2021', 'C1', 0.50, 'E1'");
    }

    void commandText()
    {
        QFETCH(QString, owner);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        // Comparing whole lists also fails a member that sends a second command besides the
        // expected one.
        QCOMPARE(sendOne(m_db, owner, member, args), QStringList{expected});
        // Search rows leave the shared recordset open, so it is closed before the next case. Write
        // rows pass through here as well.
        SearchRecordset().close();
    }

    // Members kept for callers that send nothing.
    void noCommand_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        // The blanks supply each member with its arguments, so the empty result comes from a real
        // call.
        QTest::newRow("receivable summary insert") << "I" << "Receivable_Summary" << blanks(8);
        QTest::newRow("admission receivable delete") << "D" << "Admission_Receivable" << blanks(2);
        QTest::newRow("recompute") << "U" << "Recompute_Receivable_Summary" << blanks(1);
        QTest::newRow("total professional") << "U" << "Total_Professional" << blanks(1);
        QTest::newRow("receivable summary update") << "U" << "Receivable_Summary" << blanks(9);
    }

    void noCommand()
    {
        QFETCH(QString, owner);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        // An empty list means the member returned normally and sent nothing; a refusal by
        // exception would fail the row instead.
        QCOMPARE(sendOne(m_db, owner, member, args), QStringList{});
    }

    // The plain statements run on the server and do what they say; the
    // user's total-bill rows go, another user's stay; a doctor's line is
    // removed whatever its time of day.
    void plainStatements()
    {
        // The fixture spells server tables with a double underscore, so
        // Station..tbNurseDischargeNotice is Station__tbNurseDischargeNotice. The two doctor's
        // lines differ only in a padded RefNum and in time: half a second before midnight on March
        // 5, and midnight itself on March 6.
        m_db.fresh(QStringLiteral("write-plain"), R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum) VALUES ('1001', '00001');
INSERT INTO Station__tbNurseDischargeNotice (idnum, BillingClerk) VALUES ('1001', 'E1');
INSERT INTO Billing__tbbillinpatienttotalbill (IDNum, UserID) VALUES ('1001', 'E1'), ('1001', 'E2');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate, UserID)
  VALUES ('1001', '00001', 'C1 ', 'MD', '123', 500, 'P', 'F', '2021-03-05 23:59:59.500', 'E1'),
         ('1001', '00001', 'C1', 'MD', '123', 500, 'P', 'F', '2021-03-06 00:00:00.000', 'E1');
)SQL");
        InsertProcedures().Write(QStringLiteral("Automatic_Outpatient_Receivable_Posting_Log"), {QDate(2021, 3, 5)});
        // This log stores the text as given apart from the outer spaces, so the date is written
        // here already in MM/dd/yyyy form.
        InsertProcedures().Write(QStringLiteral("Room_Charging_Log"), {" 03/05/2021 "});
        // The search gets the date in ISO notation although the log was written from a QDate; both
        // must come down to the same day.
        SharedRecordset &log = SearchProcedures().Rows(QStringLiteral("Automatic_Outpatient_Receivable_Log"), {"2021-03-05"});
        QCOMPARE(log.recordCount(), 1L);
        // Rows hands out a reference to a shared recordset, so it is closed before the next
        // search.
        log.close();
        SharedRecordset &rooms = SearchProcedures().Rows(QStringLiteral("Room_And_Board_Logs"), {"3/5/2021"});
        QCOMPARE(rooms.recordCount(), 1L);
        rooms.close();
        DeleteProcedures().Write(QStringLiteral("Revoke_Discharge_Notice"), {"1001"});
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Station__tbNurseDischargeNotice")), QStringLiteral("0"));
        // Takes no argument: E1 comes from EmployeeCode, so of the two seeded rows only that of E2
        // may remain.
        DeleteProcedures().Write(QStringLiteral("Inpatient_Total_Bill_Table"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT UserID FROM Billing__tbbillinpatienttotalbill")), QStringLiteral("E2"));
        // The amount and user fit both seeded lines, so the date decides. March 5 must take in
        // 23:59:59.500 and stop short of midnight on March 6. The lower-case, unpadded c1 must
        // still match the stored 'C1 '.
        DeleteProcedures().Write(QStringLiteral("Doctor_Transaction"), {"1001", "md", "123", "3/5/2021", "c1", 500, "e1"});
        QCOMPARE(m_db.rows(QStringLiteral("SELECT TransDate FROM Billing__tbbilldailybill")),
                 QStringLiteral("2021-03-06 00:00:00.000"));
    }

    // A counter advances and gives the number drawn in one step.
    void countersDrawOneNumberEach()
    {
        m_db.fresh(QStringLiteral("write-counters"), "");
        // Two draws in a row give 1 and then 2, which shows that the first advance was stored. The
        // refund voucher counter then starts at 1 on its own.
        QCOMPARE(UpdateProcedures().TakeNextNumber(QStringLiteral("Last_Endorsement_Number")), 1.0);
        QCOMPARE(UpdateProcedures().TakeNextNumber(QStringLiteral("Last_Endorsement_Number")), 2.0);
        QCOMPARE(UpdateProcedures().TakeNextNumber(QStringLiteral("Last_Refund_Voucher_Number")), 1.0);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Billing__tbBillRefundVoucherNumber")), QStringLiteral("1"));
        // A draw must leave nothing behind: the shared recordset is closed and no transaction is
        // open on the connection.
        QVERIFY(!SearchRecordset().isOpen());
        QVERIFY(!m_db.connection().inTransaction());
        // A counter that is no longer one row is refused and not advanced.
        m_db.exec("INSERT INTO Billing__tbBillRefundVoucherNumber (LastRVNum) VALUES (7)");
        // The table now holds 1 and 7, so there is no single number to draw and the call throws.
        QVERIFY_THROWS_EXCEPTION(db::Error, UpdateProcedures().TakeNextNumber(QStringLiteral("Last_Refund_Voucher_Number")));
        // Both values are unchanged; an increment that had stuck would show 2 and 8.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT LastRVNum FROM Billing__tbBillRefundVoucherNumber ORDER BY LastRVNum")),
                 QStringLiteral("1\n7"));
        // The refused draw must end its transaction too, or later work on this connection would
        // run inside it.
        QVERIFY(!m_db.connection().inTransaction());
    }

    // A bare number slot never takes text: nothing is sent.
    void bareSlotRefusesText()
    {
        // The fourth argument fills the unquoted amount slot, where "1500; drop" would become part
        // of the statement itself. All ten arguments are present, as in the first notice row, so
        // the value is what gets refused.
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 InsertProcedures().Write(QStringLiteral("First_Notice"),
                                                          {"a", "b", "1001", "1500; drop", "c", "d", "e", "f", "g", "h"}));
        // The check has to come before sending: an error raised by the server would leave the
        // command in this log.
        QVERIFY(m_db.commands().isEmpty());
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The moc file is included after the class
// because Q_OBJECT is used in a source file, not in a header.
QTEST_GUILESS_MAIN(TestWriteMembers)
#include "test_write_members.moc"
