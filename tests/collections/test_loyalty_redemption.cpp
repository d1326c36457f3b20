// Loyalty points against a bill: the redemption dialog driven by its
// controls (card look-up, points proposed, the three limits, accept and
// reject), and charge entry's "Doctor's Points" posting the credit and the
// redemption record together, on a small hospital.
#include "tests/collections/LoyaltyFixture.h"
#include "tests/support/TestLooks.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "charges/ChargeForms.h"
#include "charges/frmTransactionEntry.h"
#include "collections/CollectionForms.h"
#include "collections/frmLoyaltyCardRedeem.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "server/Server.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace forms;
using Entry = frmTransactionEntry;
using Dialog = frmLoyaltyCardRedeem;

namespace {

// The tests compare these four messages with the dialog's text letter by letter, so a change of
// wording in the dialog has to be made here too.
const QString NotNegative = QStringLiteral("Points to apply must not be negative.");
const QString AbovePoints = QStringLiteral("Points to apply must be less than or equal to the redeemable points.");
const QString AboveBill = QStringLiteral("Points to apply must be less than or equal to the amount of charge slip.");
const QString AboveLimit = QStringLiteral("Card holder can only redeem 50,000 points per transaction.");

// What one visit's ledger, the holder's points and the receivable record say.
struct State {
    // Amounts are kept as text with two decimals, so a failed comparison prints what a clerk would
    // read. The first three stay empty when the visit has no ledger figures.
    QString hospitalBill, totalPayment, balance, points, lines, cachedPayment;
    // Equality covers every field, so one QCOMPARE of two states shows that neither the ledger,
    // the points nor the receivable record moved.
    bool operator==(const State &) const = default;
};

// QCOMPARE finds this overload through the namespace of State, so it has to stay beside the
// struct. The returned buffer is allocated by QTest::toString and released by QCOMPARE.
char *toString(const State &s)
{
    // The arguments go into one arg() call, which fills the places in a single pass; chained calls
    // could replace a percent sign inside a value already put in.
    return QTest::toString(QStringLiteral("bill %1, payments %2, balance %3, points %4, lines %5, cached %6")
                               .arg(s.hospitalBill, s.totalPayment, s.balance, s.points, s.lines, s.cachedPayment));
}

} // namespace

// Each data row runs on its own database file and fresh forms, so rows can post and spend points
// without touching each other. The dialog tests drive frmLoyaltyCardRedeem directly. The posting
// tests script its answer, press the button in charge entry, then compare the commands sent and
// the State before and after.
class TestLoyaltyRedemption : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Kept beyond init() because failureAtTheEnd() opens a second session on the same file to
    // plant its trigger.
    QString m_file;
    // Goes up by one for each row, giving l1.db, l2.db and so on inside the temporary directory.
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    // Gives the first column of the first row, or an invalid QVariant without rows. A sum over no
    // rows still returns one row holding null, so it does not take the eof branch.
    QVariant scalar(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    QString money(const QString &sql) { return Currency::fromVariant(scalar(sql)).toText(2); }

    // Reads the connection's command log in the order of sending. It does not look at whether a
    // command succeeded, so a refused one counts as sent too.
    QStringList sent(const QString &prefix)
    {
        QStringList out;
        for (const auto &e : conn().commandLog())
            if (e.sql.startsWith(prefix, Qt::CaseInsensitive))
                out << e.sql;
        return out;
    }

    // Takes the figures from several places on purpose: the computed ledger, the points table, the
    // count of lines and the payment cached in tbZevaMaster. A posting that updates one and
    // forgets another then shows up as a difference.
    State state(const QString &id, const QString &card)
    {
        // The visit number decides the table: P7001 is read from the out-patient lines, 5001 from
        // the in-patient lines.
        const bool in = !id.startsWith(QLatin1Char('P'));
        const QString table = in ? QStringLiteral("Billing..tbbilldailybill") : QStringLiteral("Billing..tbbillopdailyout");
        const auto f = testsupport::ledgerFigures(id);
        State s;
        if (f.found) {
            s.hospitalBill = f.hospitalBill.toText(2);
            s.totalPayment = f.totalPayment.toText(2);
            s.balance = f.balance().toText(2);
        }
        // Numbers with a leading zero, such as 000202, are patients' cards; D01 or X9 are doctor
        // codes. Redemptions are stored as negative points, so the sum is what the holder has
        // left.
        s.points = card.startsWith(QLatin1Char('0'))
            ? money(QStringLiteral("select sum(Points) from Billing..CardTransaction where CardNumber = '%1'").arg(card))
            : money(QStringLiteral("select sum(HospitalPoints) from Billing..DoctorsLoyaltyTrans where DoctorID = '%1'")
                        .arg(card));
        s.lines = scalar(QStringLiteral("select count(*) from %1 where IDNum = '%2'").arg(table, id)).toString();
        s.cachedPayment = money(QStringLiteral("select TotalPayment from Billing..tbZevaMaster where IDNum = '%1'").arg(id));
        return s;
    }

    // The dialog as charge entry opens it, shown so its boxes take the focus.
    Dialog &openDialog(const QString &code, const QString &bill, const QString &used = QStringLiteral("0"),
                       const QString &cardNo = QString())
    {
        // The properties are filled in before show() because the opening depends on them: the
        // caption follows LoyaltyCode, the tick follows CardNo and the bill box shows ChargeSlip.
        // Amount is cleared so that a figure from an earlier opening cannot pass for a new answer.
        auto &f = get<Dialog>();
        f.LoyaltyCode = code;
        f.ChargeSlip = Currency::parse(bill);
        f.UsedPoints = Currency::parse(used);
        f.Amount = Currency();
        f.CardNo = cardNo;
        f.show();
        // A window that does not become active gives a warning and no failure here; the focus
        // checks further on would then fail, with this line in the log as the explanation.
        if (!QTest::qWaitForWindowActive(f.window()))
            qWarning("dialog not active");
        return f;
    }

    // Types into a box and presses Enter, as the clerk moves on.
    void type(QLineEdit *box, const QString &text)
    {
        // The keys go in once the box really has the focus, because the tests later judge a
        // refusal by where the focus stands after Enter.
        box->setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }))
            qWarning("the box did not take the focus");
        // Selecting the old content makes the typed text replace it. Without this, 500 typed into
        // a box that proposes 800 would be added to it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Opens charge entry for one visit. The three properties are set before show(), so the form
    // already knows its patient and visit when it appears. The default hospital number belongs to
    // the visits used with doctor codes; the patients' card test passes 000202.
    Entry &openEntry(const QString &id, const QString &hosp = QStringLiteral("000101"))
    {
        Form *w = forms::form(QStringLiteral("frmTransactionEntry"));
        // The cast is not checked at run time, so the name looked up above must stay that of the
        // Entry form.
        auto &f = *static_cast<Entry *>(w);
        w->setProperty("HospNum", hosp);
        w->setProperty("AdmissionNumber", id);
        w->setProperty("FormType", QStringLiteral("Transaction Entry"));
        f.show();
        if (!QTest::qWaitForWindowActive(f.window()))
            qWarning("window not active");
        return f;
    }

    // The dialog answered as a clerk does: tick the box, type the card,
    // accept (the card is checked and its points proposed), then put the
    // points wanted and accept.
    static void redeemThrough(ModalScript &modal, const QString &card, const QString &points)
    {
        // The script runs later, when charge entry opens the dialog, so card and points are
        // captured by value; references would point at arguments that are gone by then.
        modal.on(QStringLiteral("frmLoyaltyCardRedeem"), [card, points](Form &w) {
            auto &d = static_cast<Dialog &>(w);
            setValue(d.chkWithCard, 1);
            setText(d.txtCardNo, card);
            // The card was set without leaving its box, so this first click checks it and proposes
            // points but leaves the dialog open. The second click is the one that accepts.
            d.cmdAccept->click();
            // Must come after the check, which writes its own proposal into this box: for D01 it
            // would put 800 over the 500 wanted.
            setText(d.txtAmount, points);
            d.cmdAccept->click();
            if (d.isLoaded())
                d.unload();
        });
    }

    // The dialog's answer put straight into its properties: what it hands
    // back when the points were spent at another workstation meanwhile.
    static void answerWith(ModalScript &modal, const QString &card, const QString &points)
    {
        // Goes round the dialog's own limits, which would refuse 801 points for a holder of 800.
        // This lets the refusal tests bring such a figure as far as the posting.
        modal.on(QStringLiteral("frmLoyaltyCardRedeem"), [card, points](Form &w) {
            auto &d = static_cast<Dialog &>(w);
            // The answer has to be complete before unload(), since the opener reads these
            // properties once the dialog has closed.
            d.Accepted = true;
            d.CardNo = card;
            d.Amount = Currency::parse(points);
            d.unload();
        });
    }

private slots:
    void initTestCase()
    {
        // Runs once, ahead of the first test, whereas init() and cleanup() run around each data
        // row.
        registerChargeForms();
        registerCollectionForms();
    }

    void init()
    {
        // Forms left from the row before are dropped first, so none of them lives on into the new
        // database with old figures.
        resetForms();
        m_file = dir.filePath(QStringLiteral("l%1.db").arg(++count));
        const QString &file = m_file;
        // The fixture is written to the file before the program's connection opens it, so from the
        // first query the program sees the small hospital.
        testsupport::createDatabase(file, loyaltyfixture::Fixture);
        testsupport::openAsProgram(file);
        QVERIFY(testsupport::wireComponents());
        // Pick lists are answered by this handler with -1, so a list that opens does not wait for
        // a choice nobody will make.
        components::setPickHandler([](const components::PickList &) { return -1; });
        // These globals outlive a row, so they are given known values each time, before a test
        // opens a form.
        ClientName.clear();
        isLoyaltyCard = true;
        AccountStatus.clear();
    }

    void cleanup()
    {
        // Runs after a failed row as well, so the handler, the components and the loyalty switch
        // do not leak into the next one.
        resetForms();
        components::setPickHandler({});
        components::releaseAll();
        isLoyaltyCard = false;
    }

    // --- the dialog ------------------------------------------------------------

    void opening_data()
    {
        // The third row hands over a card number: the dialog then opens with the box ticked,
        // though the number itself stays hidden.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("doctors' programme") << "DL" << "" << "Doctors' Loyalty Program" << false;
        QTest::newRow("patients' card") << "JQ" << "" << "Loyalty Card" << false;
        QTest::newRow("card number handed over") << "DL" << "D01" << "Doctors' Loyalty Program" << true;
    }
    void opening()
    {
        QFETCH(QString, code);
        QFETCH(QString, cardNo);
        QFETCH(QString, caption);
        QFETCH(bool, ticked);
        // Taken before openDialog() so that Accepted can be left true on the same instance. The
        // later check that it is false then proves that opening clears it, which a new object
        // would not show.
        auto &f = get<Dialog>();
        f.Accepted = true; // left over from an earlier opening
        auto &d = openDialog(code, QStringLiteral("1000.75"), QStringLiteral("0"), cardNo);
        QCOMPARE(d.caption(), caption);
        QCOMPARE(Value(d.chkWithCard) == 1, ticked);
        // The card box is open at first even where the check box is unticked, as in the first two
        // rows. The link between them begins with a change of the check box.
        QVERIFY(Enabled(d.txtCardNo));
        QCOMPARE(Text(d.txtCardNo), QString()); // the number itself is not shown
        QCOMPARE(Text(d.txtChargeSlip), QStringLiteral("1,000.75"));
        QCOMPARE(Text(d.txtAmount), QStringLiteral("0.00"));
        // The three boxes that only inform can be neither typed in nor reached by focus, so a
        // clerk moving on with Enter or Tab does not stop in them.
        for (QLineEdit *shown : {d.txtPoints.get(), d.txtChargeSlip.get(), d.txtCardHolder.get()})
            QVERIFY(shown->isReadOnly() && shown->focusPolicy() == Qt::NoFocus);
        QVERIFY(!d.Accepted);
        // From here on the card box follows the check box.
        setValue(d.chkWithCard, 1);
        QVERIFY(Enabled(d.txtCardNo));
        setValue(d.chkWithCard, 0);
        QVERIFY(!Enabled(d.txtCardNo));
    }

    void cardCheck_data()
    {
        // An accepted card proposes the smaller of the points and the bill. For a refused card the
        // holder and points stay empty and the proposal keeps its opening 0.00.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("message");
        QTest::newRow("800 points, bill above") << "DL" << "1000.75" << "0" << "D01" << "SANTOS, ANA M" << "800"
                                                << "800" << "";
        // The bill of 1000.75 is below the 2000 points, so it sets the proposal, and its cents are
        // dropped: 1000.
        QTest::newRow("2,000 points, bill below") << "DL" << "1000.75" << "0" << "D04" << "TAN, LUIS B" << "2000"
                                                  << "1000" << "";
        // D05 shows 700 after the 300 already used are taken off, so the holder's stored points
        // come to 1000. The proposal is drawn from the reduced figure.
        QTest::newRow("used points taken off") << "DL" << "1000.75" << "300" << "D05" << "GO, EVA C" << "700" << "700"
                                               << "";
        // Together with the 1000.75 rows this fixes the order of rounding: first to cents, 999.999
        // becoming 1000.00, then the cents are dropped. Cutting the fraction straight off would
        // give 999.
        QTest::newRow("bill of 999.999 rounds up") << "DL" << "999.999" << "0" << "D04" << "TAN, LUIS B" << "2000"
                                                   << "1000" << "";
        QTest::newRow("doctor code in small letters") << "DL" << "1000.75" << "0" << "d01" << "SANTOS, ANA M"
                                                      << "800" << "800" << "";
        QTest::newRow("unknown doctor") << "DL" << "1000.75" << "0" << "X9" << "" << "" << "0.00"
                                        << "Card number 'X9' is not found on file.";
        // The quote has to reach the look-up as part of the number. If it ended the SQL text
        // early, the clerk would see a database error and not this message.
        QTest::newRow("quote in the card number") << "DL" << "1000.75" << "0" << "D'01" << "" << "" << "0.00"
                                                  << "Card number 'D'01' is not found on file.";
        // D02 gets a different message from an unknown doctor, yet the holder's name stays empty
        // here as well.
        QTest::newRow("doctor without points") << "DL" << "1000.75" << "0" << "D02" << "" << "" << "0.00"
                                               << "Card did not earned points yet.";
        QTest::newRow("patients' card") << "JQ" << "1000.75" << "0" << "000202" << "REYES, MARIA L" << "1500"
                                        << "1000" << "";
        // This row and the next keep the two programmes apart: a hospital number without a card is
        // refused, and D01, good under DL, is unknown under JQ.
        QTest::newRow("patients' card not issued") << "JQ" << "1000.75" << "0" << "000101" << "" << "" << "0.00"
                                                   << "Card number '000101' is not found on file.";
        QTest::newRow("doctor code under the patients' card") << "JQ" << "1000.75" << "0" << "D01" << "" << "" << "0.00"
                                                              << "Card number 'D01' is not found on file.";
    }
    void cardCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, bill);
        QFETCH(QString, used);
        QFETCH(QString, card);
        QFETCH(QString, holder);
        QFETCH(QString, points);
        QFETCH(QString, proposed);
        QFETCH(QString, message);
        // Stands before the dialog opens, so it catches its messages from the start.
        ScriptedUi ui;
        auto &d = openDialog(code, bill, used);
        setValue(d.chkWithCard, 1);
        type(d.txtCardNo, card);
        QCOMPARE(Text(d.txtCardHolder), holder);
        QCOMPARE(Text(d.txtPoints), points);
        QCOMPARE(Text(d.txtAmount), proposed);
        // The whole list is compared, so an extra message fails the row just as a missing one
        // does.
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // A refused card keeps the focus in its box; an accepted one moves on.
        QCOMPARE(QApplication::focusWidget() == static_cast<QWidget *>(d.txtCardNo.get()), !message.isEmpty());
    }

    // A refusal clears the holder's name but leaves the points and the proposal of the card
    // before. The boxes then show 800 beside D02, which has no points, so Accept must not rely on
    // them.
    void refusedCardKeepsEarlierPoints()
    {
        ScriptedUi ui;
        auto &d = openDialog(QStringLiteral("DL"), QStringLiteral("1000.75"));
        setValue(d.chkWithCard, 1);
        type(d.txtCardNo, QStringLiteral("D01"));
        type(d.txtCardNo, QStringLiteral("D02"));
        QCOMPARE(Text(d.txtCardHolder), QString());
        QCOMPARE(Text(d.txtPoints), QStringLiteral("800"));
        QCOMPARE(Text(d.txtAmount), QStringLiteral("800"));
        // Accept does not take the refused card with the earlier card's points.
        d.cmdAccept->click();
        QVERIFY(d.isLoaded());
        QVERIFY(!d.Accepted);
        // The message comes twice: once on leaving the card box, once more because Accept checks
        // the refused card again.
        QCOMPARE(ui.texts(), QStringList(2, QStringLiteral("Card did not earned points yet.")));
    }

    void pointsToApply_data()
    {
        // The rows sit on both sides of each limit: 800 and 801 for the points, 1500 and 1500.01
        // for the bill, 50,000 and 50,001 for one transaction. Reaching a limit exactly is
        // allowed.
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("card"); // empty: no card check before
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal to the points") << "1000.75" << "D01" << "800" << "";
        QTest::newRow("above the points") << "1000.75" << "D01" << "801" << AbovePoints;
        QTest::newRow("equal to the bill") << "1500" << "D04" << "1500" << "";
        QTest::newRow("above the bill by a cent") << "1500" << "D04" << "1500.01" << AboveBill;
        QTest::newRow("50,000 exactly") << "90000" << "D03" << "50000" << "";
        QTest::newRow("50,001 within points and bill") << "90000" << "D03" << "50001" << AboveLimit;
        // Here the bill is below the points, and in the row above it is not. The limit per
        // transaction has to hold in both cases, so it cannot depend on which of the two is
        // smaller.
        QTest::newRow("50,001 with the bill below the points") << "60000" << "D03" << "50001" << AboveLimit;
        QTest::newRow("nothing") << "1000.75" << "D01" << "0" << "";
        QTest::newRow("amount with separators") << "1500" << "D04" << "1,200.50" << "";
        // Without a checked card there are no redeemable points, so even 1 is above them, while 0
        // in the next row passes.
        QTest::newRow("positive before any card") << "1000.75" << "" << "1" << AbovePoints;
        QTest::newRow("nothing before any card") << "1000.75" << "" << "0" << "";
        QTest::newRow("negative") << "1000.75" << "D01" << "-5" << NotNegative;
    }
    void pointsToApply()
    {
        QFETCH(QString, bill);
        QFETCH(QString, card);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &d = openDialog(QStringLiteral("DL"), bill);
        setValue(d.chkWithCard, 1);
        if (!card.isEmpty())
            type(d.txtCardNo, card);
        type(d.txtAmount, typed);
        // Checked before Accept is pressed, since Accept applies the rules again and may add a
        // message of its own to the list.
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(QApplication::focusWidget() == static_cast<QWidget *>(d.txtAmount.get()), !message.isEmpty());
        // Accept applies the same rules and hands back only what they pass.
        if (!card.isEmpty()) {
            // Rows without a card skip this part: Accept would ask for the card number first and
            // say nothing about the points.
            d.cmdAccept->click();
            QCOMPARE(d.Accepted, message.isEmpty());
            // Compared as amounts and not as text, so 1,200.50 typed with its separator matches
            // the value handed back.
            if (d.Accepted)
                QCOMPARE(d.Amount, Currency::parse(typed));
        }
    }

    void acceptAndReject_data()
    {
        // The column gives the state of the check box when the button is pressed. The test ticks
        // it in every row, so that a card can be typed, and unticks it afterwards where this is
        // false.
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("typed"); // empty: the proposal stands
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted with a card") << true << "D01" << "500" << "accept" << true << true << "D01" << "500"
                                              << "";
        // With a bill of 90000 the points are the smaller figure, so the proposal is the whole
        // 2000 of D04.
        QTest::newRow("proposal accepted as it stands") << true << "D04" << "" << "accept" << true << true << "D04"
                                                        << "2000" << "";
        // A refusal leaves the dialog open and CardNo as it was. The amount column is not compared
        // in such rows, so its 0 has no meaning there.
        QTest::newRow("ticked without a card number") << true << "" << "" << "accept" << false << false << "PRESET"
                                                      << "0" << "Please enter the card number.";
        // Accept without the tick closes the dialog but is no acceptance: Accepted stays false and
        // CardNo is emptied. Reject, in the next row, leaves CardNo untouched.
        QTest::newRow("card box cleared") << false << "D01" << "500" << "accept" << true << false << "" << "0" << "";
        QTest::newRow("rejected") << true << "D01" << "500" << "reject" << true << false << "PRESET" << "0" << "";
        // The proposal is not held down to 50,000, and no message appears while it is merely
        // proposed. Accept applies the limit itself, so it refuses the figure and the dialog stays
        // open.
        QTest::newRow("proposal above 50,000 accepted unchecked")
            << true << "D03" << "" << "accept" << false << false << "PRESET" << "0" << AboveLimit;
    }
    void acceptAndReject()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, card);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, closed);
        QFETCH(bool, accepted);
        QFETCH(QString, cardNo);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &d = openDialog(QStringLiteral("DL"), QStringLiteral("90000"));
        d.CardNo = QStringLiteral("PRESET"); // set again after the load: what the opener would read back
        setValue(d.chkWithCard, 1);
        if (!card.isEmpty())
            type(d.txtCardNo, card);
        if (!typed.isEmpty())
            type(d.txtAmount, typed);
        // Unticked last, after card and points are in, to show that filled boxes do not count once
        // the check box is cleared.
        if (!ticked)
            setValue(d.chkWithCard, 0);
        (button == QLatin1String("accept") ? d.cmdAccept : d.cmdReject)->click();
        QCOMPARE(d.isLoaded(), !closed);
        // Read after the dialog may have closed, as its opener does, so unloading has to leave
        // these properties standing.
        QCOMPARE(d.Accepted, accepted);
        QCOMPARE(d.CardNo, cardNo);
        if (closed)
            QCOMPARE(d.Amount, Currency::parse(amount));
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // A card typed and accepted at once (its box never left) is checked
    // first: the clerk sees the holder and the proposal before accepting.
    void cardCheckedOnAccept()
    {
        ScriptedUi ui;
        auto &d = openDialog(QStringLiteral("DL"), QStringLiteral("1000.75"));
        setValue(d.chkWithCard, 1);
        // Sets the text without key presses or a move to another box, so the check that normally
        // runs on leaving has not happened yet.
        setText(d.txtCardNo, QStringLiteral("D01"));
        d.cmdAccept->click();
        QVERIFY(d.isLoaded());
        QVERIFY(!d.Accepted);
        QCOMPARE(Text(d.txtCardHolder), QStringLiteral("SANTOS, ANA M"));
        QCOMPARE(Text(d.txtAmount), QStringLiteral("800"));
        // Nothing was typed in between: the second click takes the card as already checked and
        // accepts the proposal of 800.
        d.cmdAccept->click();
        QVERIFY(!d.isLoaded());
        QVERIFY(d.Accepted);
        QCOMPARE(d.Amount, Currency(800));
        QVERIFY(ui.texts().isEmpty());
    }

    // --- redemption from charge entry ---------------------------------------------

    void redeems_data()
    {
        // The credit and record columns hold the full command texts. A changed argument, its
        // quoting or its number of decimals therefore fails the row, even where the resulting
        // figures would be the same.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("record");
        QTest::newRow("in-patient, 500 points")
            << "5001" << "D01" << "500"
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', '', 'DL', 'D01', '1', '500.00', '1001', '301', 'C', '',''"
            << "BILLING..spDoctors_LoyaltyRedeem 'D01', '5001', 'I', '', '', 500.00, 0.00";
        QTest::newRow("in-patient, every point of the holder")
            << "5001" << "D01" << "800"
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', '', 'DL', 'D01', '1', '800.00', '1001', '301', 'C', '',''"
            << "BILLING..spDoctors_LoyaltyRedeem 'D01', '5001', 'I', '', '', 800.00, 0.00";
        // Pays visit 5001 to the last cent. The dialog would propose 1000, but an amount with
        // cents may be typed as long as it is not above the bill.
        QTest::newRow("in-patient, the whole bill")
            << "5001" << "D04" << "1000.75"
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', '', 'DL', 'D04', '1', '1000.75', '1001', '301', 'C', '',''"
            << "BILLING..spDoctors_LoyaltyRedeem 'D04', '5001', 'I', '', '', 1000.75, 0.00";
        QTest::newRow("in-patient, 50,000 points")
            << "5002" << "D03" << "50000"
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5002', '000101', '', 'DL', 'D03', '1', '50000.00', '1001', '301', 'C', '',''"
            << "BILLING..spDoctors_LoyaltyRedeem 'D03', '5002', 'I', '', '', 50000.00, 0.00";
        // The out-patient differs in the patient type 'O' and in 'OPD' where the in-patients have
        // '301'; the pair of commands is otherwise built alike.
        QTest::newRow("out-patient")
            << "P7001" << "D04" << "1200"
            << "BILLING..sp_ZEVA_SaveCharges 'O', 'P7001', '000101', '', 'DL', 'D04', '1', '1200.00', '1001', 'OPD', 'C', '',''"
            << "BILLING..spDoctors_LoyaltyRedeem 'D04', 'P7001', 'O', '', '', 1200.00, 0.00";
    }
    void redeems()
    {
        QFETCH(QString, id);
        QFETCH(QString, card);
        QFETCH(QString, points);
        QFETCH(QString, credit);
        QFETCH(QString, record);
        ScriptedUi ui;
        ModalScript modal;
        // The script must be in place before the button is pressed, because the dialog opens
        // inside that click and has to find its answer there.
        redeemThrough(modal, card, points);
        auto &f = openEntry(id);
        QVERIFY(Visible(f.cmdOptions(5)));
        QCOMPARE(Caption(f.cmdOptions(5)), QStringLiteral("Doctor's Points"));
        // Taken once the form is open and just before the click, so what is compared is the effect
        // of the redemption alone.
        const State before = state(id, card);
        f.cmdOptions(5)->click();
        QCOMPARE(modal.shown(), QStringList{"frmLoyaltyCardRedeem"});
        QCOMPARE(sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")), QStringList{credit});
        QCOMPARE(sent(QStringLiteral("BILLING..spDoctors_LoyaltyRedeem")), QStringList{record});
        QVERIFY(ui.texts().isEmpty());
        // Charge entry must have closed its transaction by the time the click returns; one left
        // open would let later work be undone along with this redemption.
        QVERIFY(!conn().inTransaction());

        // The bill moves by exactly the credit; the points by exactly the points.
        const Currency amount = Currency::parse(points);
        const State after = state(id, card);
        QCOMPARE(after.hospitalBill, before.hospitalBill);
        // The credit counts as a payment and leaves the hospital bill itself unchanged. For 500
        // points on visit 5001, payments rise by 500 and the balance falls from 1000.75 to 500.75.
        QCOMPARE(after.totalPayment, (Currency::parse(before.totalPayment) + amount).toText(2));
        QCOMPARE(after.balance, (Currency::parse(before.balance) - amount).toText(2));
        QCOMPARE(after.points, (Currency::parse(before.points) - amount).toText(2));
        QCOMPARE(after.lines.toInt(), before.lines.toInt() + 1);
        // The receivable record is compared with the ledger for these two visits; the row on 5002
        // rests on the ledger and points checks.
        if (id == QLatin1String("5001") || id == QLatin1String("P7001"))
            QCOMPARE(after.cachedPayment, after.totalPayment);

        const QString table = id.startsWith(QLatin1Char('P')) ? QStringLiteral("Billing..tbbillopdailyout")
                                                              : QStringLiteral("Billing..tbbilldailybill");
        // The credit line is found by its revenue code DL and has to name the card as its item,
        // which ties the bill line to the holder whose points were spent.
        db::Recordset line = testsupport::query(conn(),
            QStringLiteral("select ItemID, Amount, DrCr, LGRP, Quantity from %1 where IDNum = '%2' and RevenueID = 'DL'")
                .arg(table, id));
        QVERIFY(!line.eof());
        QCOMPARE(line.text(QStringLiteral("ItemID")), card);
        QCOMPARE(Currency::fromVariant(line.value(QStringLiteral("Amount"))), amount);
        QCOMPARE(line.text(QStringLiteral("DrCr")), QStringLiteral("C"));
        QCOMPARE(line.text(QStringLiteral("LGRP")), QStringLiteral("D"));
        db::Recordset rec = conn().execute(
            db::HandWritten(QStringLiteral("select PatientType, HospitalPoints from Billing..DoctorsLoyaltyTrans where IDNum = '%1'").arg(id)));
        QVERIFY(!rec.eof());
        QCOMPARE(rec.text(QStringLiteral("PatientType")), id.startsWith(QLatin1Char('P')) ? QStringLiteral("O")
                                                                                          : QStringLiteral("I"));
        // The record is stored with a minus sign, which is what makes the plain sum in state()
        // fall: 800 earned and -500 redeemed leave 300.
        QCOMPARE(Currency::fromVariant(rec.value(QStringLiteral("HospitalPoints"))), -amount);
    }

    void nothingPosted_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("dialog rejected") << "5001" << "reject" << true;
        QTest::newRow("accepted without the card box") << "5001" << "unticked" << true;
        QTest::newRow("accepted with no points") << "5001" << "zero" << true;
        QTest::newRow("dialog closed by its close box") << "5001" << "close" << true;
        // A visit with nothing to pay does not get as far as the dialog, so its answer column goes
        // unused. No message appears either.
        QTest::newRow("no bill to pay") << "5003" << "reject" << false;
    }
    void nothingPosted()
    {
        QFETCH(QString, id);
        QFETCH(QString, answer);
        QFETCH(bool, dialogShown);
        ScriptedUi ui;
        ModalScript modal;
        // Each way out starts from a checked card with 800 points proposed, so that nothing is
        // posted because of the answer and not for want of a card.
        modal.on(QStringLiteral("frmLoyaltyCardRedeem"), [answer](Form &w) {
            auto &d = static_cast<Dialog &>(w);
            setValue(d.chkWithCard, 1);
            setText(d.txtCardNo, QStringLiteral("D01"));
            d.cmdAccept->click(); // checks the card, proposes 800
            if (answer == QLatin1String("reject")) {
                d.cmdReject->click();
            } else if (answer == QLatin1String("unticked")) {
                setValue(d.chkWithCard, 0);
                d.cmdAccept->click();
            } else if (answer == QLatin1String("zero")) {
                // Zero passes the dialog's limits, as pointsToApply() shows, so here it is charge
                // entry that has to refrain from posting an empty credit.
                setText(d.txtAmount, QStringLiteral("0"));
                d.cmdAccept->click();
            } else {
                // Leaves by the close box, with neither button pressed; the proposed 800 must not
                // be taken for an answer.
                d.unload(UnloadMode::ControlMenu);
            }
        });
        auto &f = openEntry(id);
        const State before = state(id, QStringLiteral("D01"));
        f.cmdOptions(5)->click();
        QCOMPARE(modal.shown().size(), dialogShown ? 1 : 0);
        QVERIFY(sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")).isEmpty());
        QVERIFY(sent(QStringLiteral("BILLING..spDoctors_LoyaltyRedeem")).isEmpty());
        // Compares the full state as well as the command log, so a change made through some other
        // command would show too.
        QCOMPARE(state(id, QStringLiteral("D01")), before);
        QVERIFY(ui.texts().isEmpty());
    }

    // The dialog's figures can be out of date by the time it is accepted
    // (points used at another workstation, a payment posted meanwhile): the
    // redemption record refuses what is beyond a limit after the credit line
    // was sent, and the whole redemption is undone.
    void refusedInTheMiddle_data()
    {
        // The last column is a fragment of the server's reason, which must reach the clerk inside
        // the longer message.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("reason");
        QTest::newRow("beyond the holder's points") << "5001" << "D01" << "801" << "has 800 redeemable points";
        // One cent above the bill of 1000.75. D04 has 2000 points, so the holder's points cannot
        // be the cause of the refusal.
        QTest::newRow("beyond the bill") << "5001" << "D04" << "1000.76" << "above the hospital bill";
        QTest::newRow("beyond 50,000") << "5002" << "D03" << "50001" << "50,000 points per transaction";
        QTest::newRow("doctor not on file") << "5001" << "X9" << "100" << "not found on file";
    }
    void refusedInTheMiddle()
    {
        QFETCH(QString, id);
        QFETCH(QString, card);
        QFETCH(QString, points);
        QFETCH(QString, reason);
        ScriptedUi ui;
        ModalScript modal;
        answerWith(modal, card, points);
        auto &f = openEntry(id);
        const State before = state(id, card);
        f.cmdOptions(5)->click();

        // The credit line went through, the record was refused...
        const auto &log = conn().commandLog();
        // Minus one stands for not found. As credit must be at least 0 and record greater than
        // credit, the single check below proves that both were sent, and in the right order.
        int credit = -1, record = -1;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].sql.startsWith(QLatin1String("BILLING..sp_ZEVA_SaveCharges")))
                credit = i;
            if (log[i].sql.startsWith(QLatin1String("BILLING..spDoctors_LoyaltyRedeem")))
                record = i;
        }
        QVERIFY(credit >= 0 && record > credit);
        // The credit has to have succeeded: only then does the unchanged state further down show a
        // real undo and not a posting that never began.
        QVERIFY(log[credit].ok);
        QVERIFY(!log[record].ok);
        // ...and nothing of it stays: not the credit, not the points.
        QVERIFY(!conn().inTransaction());
        QCOMPARE(state(id, card), before);
        // The clerk gets one message for the whole failure, not one for each command.
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().startsWith(
                     QLatin1String("No points were redeemed; the bill and the card's points are as they were.")),
                 qPrintable(ui.texts().first()));
        QVERIFY2(ui.texts().first().contains(reason), qPrintable(ui.texts().first()));
        QVERIFY(ui.last().icon == Icon::Critical);
    }

    // A failure after both writes (the receivable refresh) undoes both too.
    // The credit line refreshes the record itself, so the refresh fails only
    // once the redemption row stands.
    void failureAtTheEnd()
    {
        {
            // A separate session plants the trigger straight in the file, under the names the
            // tables have there. It lives in its own block, so it is gone before the program
            // starts posting.
            auto session = srv::Session::open(m_file);
            // The condition looks for a negative points row of visit 5001. The credit's own
            // refresh runs before that row exists and passes; the final refresh finds it and
            // fails. SQLite's ABORT takes back the failing statement alone, so credit and points
            // vanish only if the program rolls its transaction back.
            QCOMPARE(sqlite3_exec(session->handle(),
                                  "CREATE TRIGGER refresh_fails BEFORE UPDATE ON Billing__tbZevaMaster "
                                  "WHEN EXISTS (SELECT 1 FROM Billing__DoctorsLoyaltyTrans WHERE IDNum = '5001' "
                                  "AND HospitalPoints < 0) "
                                  "BEGIN SELECT RAISE(ABORT, 'the receivable record cannot be written'); END",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        ScriptedUi ui;
        ModalScript modal;
        redeemThrough(modal, QStringLiteral("D01"), QStringLiteral("500"));
        auto &f = openEntry(QStringLiteral("5001"));
        const State before = state(QStringLiteral("5001"), QStringLiteral("D01"));
        f.cmdOptions(5)->click();
        // Shows that the redemption record was reached, so the failure came after it and not at an
        // earlier step.
        QCOMPARE(sent(QStringLiteral("BILLING..spDoctors_LoyaltyRedeem")).size(), 1);
        QVERIFY(!conn().inTransaction());
        QCOMPARE(state(QStringLiteral("5001"), QStringLiteral("D01")), before);
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().contains(QLatin1String("the receivable record cannot be written")),
                 qPrintable(ui.texts().first()));
    }

    void patientsCard_data()
    {
        // Visit 5004 carries a discount of 100.00, as redeemableBill() shows, and 5005 has none;
        // that decides between refusal and posting.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("deduction");
        QTest::newRow("other discounts availed")
            << "5004" << "Redemtion of points is not allowed because the patient availed of other discounts." << ""
            << "";
        // Under JQ the credit leaves the card argument empty, where DL puts the doctor's code. The
        // points go off through the card transaction command and not through the doctors' record.
        QTest::newRow("no other discount")
            << "5005" << ""
            << "BILLING..sp_ZEVA_SaveCharges 'I', '5005', '000202', '', 'JQ', '', '1', '700.00', '1001', '301', 'C', '',''"
            << "BILLING..spCash_Insert_CardTransaction_Deduct '000202', '5005', '1001', '5005', '000202',700.00";
    }
    void patientsCard()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        QFETCH(QString, credit);
        QFETCH(QString, deduction);
        ScriptedUi ui;
        ModalScript modal;
        redeemThrough(modal, QStringLiteral("000202"), QStringLiteral("700"));
        auto &f = openEntry(id, QStringLiteral("000202"));
        const State before = state(id, QStringLiteral("000202"));
        // Called directly with JQ, because the button used in the other tests redeems under DL.
        // The result must be true exactly when the points were posted.
        QVERIFY(f.RedeemLoyaltyPoints(QStringLiteral("JQ")) == message.isEmpty());
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The other discount is noticed before the dialog opens, so the clerk does not enter a
        // card in vain.
        QCOMPARE(modal.shown().size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")),
                 credit.isEmpty() ? QStringList{} : QStringList{credit});
        QCOMPARE(sent(QStringLiteral("BILLING..spCash_Insert_CardTransaction_Deduct")),
                 deduction.isEmpty() ? QStringList{} : QStringList{deduction});
        QVERIFY(sent(QStringLiteral("BILLING..spDoctors_LoyaltyRedeem")).isEmpty());
        const State after = state(id, QStringLiteral("000202"));
        // Zero for a refusal, so the same two comparisons prove either the move of 700 or that
        // nothing changed.
        const Currency moved = message.isEmpty() ? Currency(700) : Currency();
        QCOMPARE(after.totalPayment, (Currency::parse(before.totalPayment) + moved).toText(2));
        QCOMPARE(after.points, (Currency::parse(before.points) - moved).toText(2));
    }

    // --- the bill points may pay -----------------------------------------------------

    void redeemableBill_data()
    {
        // The lines column is a flat list of code and amount in turn, posted before the bill is
        // computed.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lines"); // posted first: code, amount
        QTest::addColumn<QString>("services");  // empty: no row
        QTest::addColumn<QString>("discount");
        QTest::newRow("charges only") << "5001" << QStringList{} << "1000.75" << "0.00";
        // Payments lower what points may pay: 1000.75 less 200.5 leaves 800.25.
        QTest::newRow("part paid") << "5001" << QStringList{"CP", "200.5"} << "800.25" << "0.00";
        // 1000.75 less 1200 would be -199.25; the procedure must answer 0.00, so that no negative
        // bill reaches the dialog.
        QTest::newRow("paid over") << "5001" << QStringList{"CP", "1200"} << "0.00" << "0.00";
        // An earlier redemption lowers the bill to 700.75 but must not show up as a discount.
        // Under the patients' card a discount bars redemption, so points once used would otherwise
        // block the next use.
        QTest::newRow("loyalty credit is no other discount") << "5001" << QStringList{"DL", "300"} << "700.75" << "0.00";
        QTest::newRow("senior discount") << "5004" << QStringList{} << "1900.00" << "100.00";
        QTest::newRow("consultation") << "P7001" << QStringList{} << "1500.00" << "0.00";
        // A known visit without lines gives a row of zeros, while the unknown one below gives no
        // row at all. Callers have to handle both.
        QTest::newRow("no lines") << "5003" << QStringList{} << "0.00" << "0.00";
        QTest::newRow("unknown visit") << "9999" << QStringList{} << "" << "";
    }
    void redeemableBill()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, lines);
        QFETCH(QString, services);
        QFETCH(QString, discount);
        // Steps through the pairs; testing i + 1 keeps a code without an amount from reading past
        // the end. The patient type is fixed to 'I', so rows that post lines must use in-patient
        // visits.
        for (int i = 0; i + 1 < lines.size(); i += 2)
            conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '%1', '', '', '%2', '', '1', '%3', '1001', "
                                          "'301', 'C', '',''")
                               .arg(id, lines[i], lines[i + 1])));
        db::Recordset rs = conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_ComputeHospitalBill_Loyalty '%1'").arg(id)));
        QCOMPARE(rs.eof(), services.isEmpty());
        // Without a row there are no columns to read, so the unknown visit ends here.
        if (rs.eof())
            return;
        QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("Services"))).toText(2), services);
        QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("Discount"))).toText(2), discount);
    }
};

// Supplies main() with the application object that the windows and focus checks need. The include
// after it is required because a class with Q_OBJECT defined in a source file has its generated
// code in the .moc file.
QTEST_MAIN(TestLoyaltyRedemption)
#include "test_loyalty_redemption.moc"
