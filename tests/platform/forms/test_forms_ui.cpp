// The message-box and dialog service, the hourglass and twips conversion.
#include "platform/forms/EntryFormat.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Form.h"
#include "tests/support/GridCuts.h"
#include "tests/support/Testing.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/db/Connection.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/AppInfo.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

using namespace forms;

namespace {
// The keys a widget was sent.
class KeysSeen : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

Q_DECLARE_METATYPE(forms::Answer)
Q_DECLARE_METATYPE(forms::Buttons)

class TestFormsUi : public QObject {
    Q_OBJECT

    // WINDOW with one box, shown, active and the focus in the box (the
    // clerk typing into it); false when it never got there.
    static bool typingInto(QWidget &window, QLineEdit *&edit)
    {
        edit = new QLineEdit(&window);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; });
    }
private slots:
    // Amounts in boxes: "#,##0.00" of the value typed or loaded; a text that
    // is no amount is kept as it stands, a blank box stays blank.
    void amountBoxes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("read");
        QTest::newRow("plain") << "13402" << "13,402.00" << true;
        QTest::newRow("grouped, one decimal") << "1,500.5" << "1,500.50" << true;
        QTest::newRow("negative") << "-1234567.891" << "-1234567.891" << false; // three decimals: refused
        QTest::newRow("negative, cents") << "-1234567.89" << "-1,234,567.89" << true;
        QTest::newRow("blank") << "  " << "  " << true;
        QTest::newRow("words") << "15OO" << "15OO" << false;
    }
    void amountBoxes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, read);
        QLineEdit box;
        box.setText(typed);
        QString why;
        QCOMPARE(forms::formatTypedAmount(&box, QStringLiteral("Amount"), &why), read);
        QTEST(box.text(), "shown");
        QCOMPARE(why.isEmpty(), read);
        QCOMPARE(AmountText(Currency::parse(QStringLiteral("0.005"))), QStringLiteral("0.01"));
    }

    // A grid's columns widen to their longest text, never narrow, and a
    // hidden column stays hidden.
    void gridColumnsFit()
    {
        FlexGrid g;
        g.setRows(3);
        g.setCols(3);
        g.setFixedRows(1);
        g.setColWidth(0, 300);
        g.setColWidth(1, 300);
        g.setColWidth(2, 0);
        g.setColWidth(0, 5000);
        g.setTextMatrix(1, 0, QStringLiteral("X"));
        g.setTextMatrix(1, 1, QStringLiteral("DR. MACAPAGAL-ARROYO, MARIA GLORIA"));
        g.setTextMatrix(2, 2, QStringLiteral("99,999,999.99"));
        forms::fitGridColumns(&g);
        QCOMPARE(g.ColWidth(0), 5000);
        QVERIFY(FlexGrid::twipsToPixels(g.ColWidth(1))
                > QFontMetrics(g.font()).horizontalAdvance(QStringLiteral("DR. MACAPAGAL-ARROYO, MARIA GLORIA")));
        QCOMPARE(g.ColWidth(2), 0);
    }

    // A window whose grid cuts a long name widens by what the grid lacks,
    // as far as the screen allows: the frame and grid widen with it, what
    // stands right of them moves over, and the window stays on the screen.
    // A name still cut shows whole as the cell's tool tip.
    void gridWindowWidens_data()
    {
        QTest::addColumn<int>("spare"); // the screen's free width beside the window
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("fixed"); // a window of a fixed size, widened and fixed again
        QTest::newRow("room to spare") << 500 << "DELA CRUZ-SANTIAGO Y MERCADO, MARIA" << true << false;
        QTest::newRow("little room") << 30 << "DELA CRUZ-SANTIAGO Y MERCADO, MARIA" << false << false;
        QTest::newRow("nothing cut") << 500 << "TAN, LEO" << true << false;
        QTest::newRow("room to spare, fixed size") << 500 << "DELA CRUZ-SANTIAGO Y MERCADO, MARIA" << true << true;
    }
    void gridWindowWidens()
    {
        QFETCH(int, spare);
        QFETCH(QString, name);
        QFETCH(bool, whole);
        QFETCH(bool, fixed);
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        if (fixed)
            window.setFixedSize(avail.width() - spare, 300);
        else
            window.resize(avail.width() - spare, 300);
        auto *frame = new QWidget(&window);
        frame->setGeometry(10, 10, 220, 200);
        auto *grid = new FlexGrid(frame);
        grid->setGeometry(5, 5, 200, 190);
        auto *right = new QPushButton(QStringLiteral("Cancel"), &window);
        right->setGeometry(window.width() - 90, 250, 80, 30);
        grid->setRows(2);
        grid->setCols(1);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        grid->setColWidth(0, FlexGrid::pixelsToTwips(60));
        grid->setTextMatrix(0, 0, QStringLiteral("Patient Name"));
        grid->setTextMatrix(1, 0, name);
        window.move(avail.topLeft());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = window.width(), frameBefore = frame->width(), rightBefore = right->x();
        const int lack = std::max(0, grid->fittedWidth() - grid->width());
        const int room = avail.width() - window.frameGeometry().width(); // the spare less the window's frame
        const int by = forms::widenWindowToGrid(grid, {frame, grid}, {right});
        QCOMPARE(by, std::min(lack, room));
        QCOMPARE(window.width(), before + by);
        QCOMPARE(window.minimumSize() == window.maximumSize(), fixed);
        QCOMPARE(frame->width(), frameBefore + by);
        QCOMPARE(right->x(), rightBefore + by);
        QVERIFY(window.geometry().right() <= avail.right());
        QTest::qWait(50);
        const QModelIndex cell = grid->model()->index(0, 0);
        QCOMPARE(forms::truncatedCellTip(grid, cell), whole ? QString() : name);
        // The picture tools' grid survey agrees: nothing cut once widened.
        const QList<testsupport::CutColumn> cuts = testsupport::cutGridColumns(&window);
        QVERIFY2(cuts.isEmpty() == whole, qPrintable(testsupport::describeCuts(cuts)));
    }

    void messagesAreRecorded()
    {
        ScriptedUi ui;
        MsgBox(QStringLiteral("Data has been successfully saved!"), Icon::Information, QStringLiteral("Notification"));
        MsgBox(QStringLiteral("Invalid Report Period..."));
        ui.answer(Answer::No);
        const Answer a = MsgBox(QStringLiteral("Are you sure you want to exit w/o saving?"),
                                Buttons::YesNo | Icon::Question, QStringLiteral("Vreification"));
        QVERIFY(a == Answer::No);
        const auto shown = ui.messages();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].text, QStringLiteral("Data has been successfully saved!"));
        QCOMPARE(shown[0].title, QStringLiteral("Notification"));
        QVERIFY(shown[0].icon == Icon::Information);
        QVERIFY(shown[0].buttons == Buttons::OK);
        QCOMPARE(shown[1].title, AppTitle); // no title of its own: the program's title
        QVERIFY(shown[1].icon == Icon::None);
        QVERIFY(shown[2].buttons == Buttons::YesNo);
        QVERIFY(shown[2].icon == Icon::Question);
        QVERIFY(shown[2].answer == Answer::No);
        QCOMPARE(ui.texts().last(), QStringLiteral("Are you sure you want to exit w/o saving?"));
        QCOMPARE(ui.unusedAnswers(), 0);
    }

    // A save that fails leaves nothing written and is told the way its
    // window asks: its text, the server's message below it after the
    // separator (or not at all), or the server's message alone; the form
    // whose caller tells the failure shows nothing and hands the message back.
    void saveFailureTold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("shown"); // empty: no message box
        QTest::newRow("text, server below") << "Nothing was saved." << true << "\n\n"
                                            << "Nothing was saved.\n\nThe counter has no row.";
        QTest::newRow("on the next line") << "Nothing was saved." << true << "\n"
                                          << "Nothing was saved.\nThe counter has no row.";
        QTest::newRow("text alone") << "Nothing was saved." << false << "\n\n" << "Nothing was saved.";
        QTest::newRow("server alone") << "" << true << "\n\n" << "The counter has no row.";
        QTest::newRow("caller tells") << "" << true << "" << "";
    }
    void saveFailureTold()
    {
        QFETCH(QString, text);
        QFETCH(bool, withServer);
        QFETCH(QString, separator);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const auto c = db::Connection::open(dir.filePath(QStringLiteral("save.db")));
        QCOMPARE(sqlite3_exec(c->session().handle(), "CREATE TABLE Billing__tstSaved (N INTEGER)", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        const auto work = [&] {
            c->execute("INSERT INTO Billing..tstSaved (N) VALUES (1)");
            throw db::Error(QStringLiteral("The counter has no row."));
        };
        ScriptedUi ui;
        setHourglass(true);
        QString why;
        const bool saved = shown.isEmpty()
            ? SaveInTransaction(*c, &why, work)
            : SaveInTransaction(*c, {text, QStringLiteral("Save"), Icon::Exclamation, withServer, separator}, work);
        QVERIFY(!saved);
        QVERIFY(!c->inTransaction());
        QCOMPARE(c->execute("SELECT count(*) FROM Billing..tstSaved").value(0).toInt(), 0);
        if (shown.isEmpty()) {
            QCOMPARE(why, QStringLiteral("The counter has no row."));
            QVERIFY(ui.messages().isEmpty());
            QVERIFY(isHourglass()); // the caller's to end with its own message
        } else {
            QCOMPARE(ui.messages().size(), 1);
            QCOMPARE(ui.messages()[0].text, shown);
            QCOMPARE(ui.messages()[0].title, QStringLiteral("Save"));
            QVERIFY(ui.messages()[0].icon == Icon::Exclamation);
            QVERIFY(!isHourglass());
        }
        setHourglass(false);
        QVERIFY(SaveInTransaction(*c, {text}, [&] { c->execute("INSERT INTO Billing..tstSaved (N) VALUES (2)"); }));
        QCOMPARE(c->execute("SELECT count(*) FROM Billing..tstSaved").value(0).toInt(), 1);
    }

    void unscriptedAnswerIsDefaultButton_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("OK") << Buttons::OK << 1 << Answer::OK;
        QTest::newRow("Yes/No") << Buttons::YesNo << 1 << Answer::Yes;
        QTest::newRow("Yes/No, second default") << Buttons::YesNo << 2 << Answer::No;
        QTest::newRow("Yes/No/Cancel, third default") << Buttons::YesNoCancel << 3 << Answer::Cancel;
        QTest::newRow("OK/Cancel") << Buttons::OKCancel << 1 << Answer::OK;
        QTest::newRow("default out of range") << Buttons::RetryCancel << 3 << Answer::Retry;
    }

    void unscriptedAnswerIsDefaultButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(Answer, expected);
        ScriptedUi ui;
        QVERIFY(MsgBox(QStringLiteral("?"), MsgStyle(buttons, Icon::Question, defaultButton)) == expected);
    }

    void answerNotOfferedIsReported()
    {
        ScriptedUi ui;
        ui.answer(Answer::Yes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("answer Yes is not a button"));
        QVERIFY(MsgBox(QStringLiteral("Saved"), Buttons::OKCancel) == Answer::OK);
    }

    void computedAnswers()
    {
        ScriptedUi ui;
        ui.onMessage([](const MessageRequest &r) {
            return r.text.startsWith(QLatin1String("Do you wish")) ? Answer::Yes : Answer::No;
        });
        QVERIFY(MsgBox(QStringLiteral("Do you wish to export the report?"), Buttons::YesNo,
                       QStringLiteral("Export Report to Disk")) == Answer::Yes);
        QVERIFY(MsgBox(QStringLiteral("Delete?"), Buttons::YesNo) == Answer::No);
    }

    void fileAndPrinterDialogs()
    {
        ScriptedUi ui;
        ui.answerFile(QStringLiteral("/tmp/out.xls"));
        QCOMPARE(saveFileName(QStringLiteral("Microsof Excel (*.xls)|*.xls")), QStringLiteral("/tmp/out.xls"));
        QCOMPARE(saveFileName(QStringLiteral("Rich Text Format (*.rtf)|*.rtf")), QString()); // cancelled
        ui.answerDialog(true);
        QVERIFY(printerSetup());
        QVERIFY(!pageSetup());
        QCOMPARE(ui.shown().size(), 4);
        QCOMPARE(ui.shown()[0].kind, QStringLiteral("save"));
        QCOMPARE(ui.shown()[0].text, QStringLiteral("Microsof Excel (*.xls)|*.xls"));
        QCOMPARE(ui.shown()[2].kind, QStringLiteral("printer"));
        QCOMPARE(ui.shown()[2].title, QStringLiteral("Page Setup"));
        QCOMPARE(ui.shown()[3].kind, QStringLiteral("pagesetup"));
    }

    void realMessageBoxShowsTextTitleIconButtons()
    {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            buttons = int(box->buttons().size());
            box->button(QMessageBox::No)->click();
        });
        const Answer a = MsgBox(QStringLiteral("Do you want to export the file?"), Buttons::YesNo | Icon::Information);
        QVERIFY(a == Answer::No);
        QCOMPARE(text, QStringLiteral("Do you want to export the file?"));
        QCOMPARE(title, AppTitle);
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttons, 2);
    }

    // Letters and blanks typed on while a question comes up never answer
    // it: "JUAN" would press No with its N. Enter then gives the default,
    // a click the button clicked; the letters go to the box the typing was
    // meant for, once the question has closed and the focus is still there.
    // Keys typed on while a question comes up never answer it: letters
    // and blanks never, an Enter typed straight after them neither (it goes
    // with the letters to the box they were typed for); the clerk answers
    // after a pause, by Enter or a click.
    void realMessageBoxIgnoresTypeAhead_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enterAtOnce");
        QTest::addColumn<bool>("clickNo");
        QTest::addColumn<forms::Answer>("expected");
        QTest::newRow("a first name, a pause, then Enter") << "JUAN" << false << false << Answer::Yes;
        QTest::newRow("both answers' letters and a blank, a pause, then Enter")
            << "n y N Y" << false << false << Answer::Yes;
        QTest::newRow("a first name, then a click on No") << "JUAN" << false << true << Answer::No;
        QTest::newRow("a first name and Enter at once, then a click on No") << "JUAN" << true << true << Answer::No;
    }

    void realMessageBoxIgnoresTypeAhead()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enterAtOnce);
        QFETCH(bool, clickNo);
        QFETCH(forms::Answer, expected);
        QWidget window;
        QLineEdit *edit = nullptr;
        QVERIFY(typingInto(window, edit));
        bool openAfterTyping = false;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::keyClicks(box->focusWidget() ? box->focusWidget() : box.data(), typed);
            if (enterAtOnce)
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
            QTest::qWait(1500); // the clerk stops, reads, answers
            openAfterTyping = box && box->isVisible();
            if (!box)
                return;
            if (clickNo)
                box->button(QMessageBox::No)->click();
            else
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
        });
        const Answer a = MsgBox(QStringLiteral("The last name ' ZZYZX ' may not be spelled correctly."),
                                Buttons::YesNo | Icon::Critical);
        QVERIFY(openAfterTyping);
        QVERIFY(a == expected);
        QTRY_COMPARE(edit->text(), typed);
    }

    // Keys typed on that are neither text nor Enter, Tab or Backspace are
    // dropped: they answer nothing (Esc would cancel the question unseen)
    // and never reach the window after it. Backspace is typing: it goes
    // with the letters.
    void realMessageBoxDropsOtherKeysTypedAhead_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("keyReachesWindow");
        QTest::newRow("Esc") << "JU" << int(Qt::Key_Escape) << "AN" << "JUAN" << false;
        QTest::newRow("a function key") << "JU" << int(Qt::Key_F5) << "AN" << "JUAN" << false;
        QTest::newRow("an arrow") << "JU" << int(Qt::Key_Down) << "AN" << "JUAN" << false;
        QTest::newRow("Delete") << "JU" << int(Qt::Key_Delete) << "AN" << "JUAN" << false;
        // JUX, Backspace, AN: the X typed wrong is taken back.
        QTest::newRow("Backspace") << "JUX" << int(Qt::Key_Backspace) << "AN" << "JUAN" << true;
    }

    void realMessageBoxDropsOtherKeysTypedAhead()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, after);
        QFETCH(QString, field);
        QFETCH(bool, keyReachesWindow);
        QWidget window;
        QLineEdit *edit = nullptr;
        QVERIFY(typingInto(window, edit));
        KeysSeen seen;
        edit->installEventFilter(&seen);
        window.installEventFilter(&seen);
        bool openAfterTyping = false;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto to = [&] { return box->focusWidget() ? box->focusWidget() : box.data(); };
            QTest::keyClicks(to(), before);
            QTest::keyClick(to(), Qt::Key(key));
            QTest::keyClicks(to(), after);
            QTest::qWait(1500); // the clerk stops, reads, answers
            openAfterTyping = box && box->isVisible();
            if (box)
                QTest::keyClick(to(), Qt::Key_Return);
        });
        // With Cancel on it, an Esc let through would answer Cancel.
        const Answer a = MsgBox(QStringLiteral("Save the changes?"), Buttons::YesNoCancel | Icon::Question);
        QVERIFY(openAfterTyping);
        QVERIFY(a == Answer::Yes);
        QTRY_COMPARE(edit->text(), field);
        QTest::qWait(100); // nothing more comes after the letters
        QCOMPARE(edit->text(), field);
        QCOMPARE(seen.keys.contains(key), keyReachesWindow);
    }

    // The keys typed at a question belong to it. An Enter among them that
    // opens a window when replayed ends the replay: a question that window
    // asks later holds none of them (they would land in its fields when it
    // closes), and the first window does not get them after it either.
    void typedAheadKeysStayWithTheirQuestion()
    {
        QWidget window;
        QLineEdit *edit = nullptr;
        QVERIFY(typingInto(window, edit));
        bool windowOpened = false;
        bool laterQuestionAsked = false;
        QString fieldAfterQuestion = QStringLiteral("not asked");
        connect(edit, &QLineEdit::returnPressed, &window, [&] {
            windowOpened = true;
            QDialog dialog(&window);
            auto *field = new QLineEdit(&dialog);
            QTimer::singleShot(300, &dialog, [&] {
                field->setFocus();
                QTimer::singleShot(0, [&] {
                    QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (!box)
                        return;
                    QTest::qWait(1000); // read, then answer
                    if (box)
                        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
                });
                laterQuestionAsked = MsgBox(QStringLiteral("Post the entry?"), Buttons::YesNo | Icon::Question)
                    == Answer::Yes;
                QTest::qWait(300); // time for anything held to be replayed
                fieldAfterQuestion = field->text();
                dialog.accept();
            });
            dialog.exec();
        });
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto to = [&] { return box->focusWidget() ? box->focusWidget() : box.data(); };
            QTest::keyClicks(to(), QStringLiteral("AB"));
            QTest::keyClick(to(), Qt::Key_Return);
            QTest::keyClicks(to(), QStringLiteral("CD"));
            QTest::qWait(1500);
            if (box)
                QTest::keyClick(to(), Qt::Key_Return);
        });
        QVERIFY(MsgBox(QStringLiteral("The last name ' ZZYZX ' may not be spelled correctly."),
                       Buttons::YesNo | Icon::Critical)
                == Answer::Yes);
        QTRY_VERIFY_WITH_TIMEOUT(windowOpened && laterQuestionAsked, 15000);
        QCOMPARE(fieldAfterQuestion, QString());
        QTest::qWait(300);
        QCOMPARE(edit->text(), QStringLiteral("AB"));
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("described") << "Microsof Excel (*.xls)|*.xls" << "Microsof Excel (*.xls)";
        QTest::newRow("plain description") << "Text|*.txt" << "Text (*.txt)";
        QTest::newRow("two entries, two patterns") << "Reports|*.rpt;*.xls|All Files|*.*"
                                                   << "Reports (*.rpt *.xls);;All Files (*.*)";
        QTest::newRow("empty") << "" << "";
    }

    void fileFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(qtFileFilter(filter), qt);
    }

    void hourglass()
    {
        QVERIFY(!isHourglass());
        {
            Hourglass busy;
            QVERIFY(isHourglass());
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                Hourglass nested;
            }
            QVERIFY(isHourglass()); // the inner scope puts back what was before
            setHourglass(true);     // switching it on twice stacks nothing
        }
        QVERIFY(!isHourglass());
        QVERIFY(!QApplication::overrideCursor());

        // Released before a message: off at once, and the scope's end does
        // not switch it again; resumed, the end puts it back as before.
        {
            Hourglass busy;
            busy.release();
            QVERIFY(!isHourglass());
            busy.release(); // twice is once
            QVERIFY(!isHourglass());
            busy.resume();
            QVERIFY(isHourglass());
        }
        QVERIFY(!isHourglass());
        QVERIFY(!QApplication::overrideCursor());
        {
            Hourglass outer;
            {
                Hourglass inner;
                inner.release(); // back to the outer work's pointer, not off
                QVERIFY(isHourglass());
                {
                    HourglassPause asking; // a question inside the work
                    QVERIFY(!isHourglass());
                    QVERIFY(!QApplication::overrideCursor());
                }
                QVERIFY(isHourglass());
                Hourglass::clear(); // the user's turn, whoever showed it
                QVERIFY(!isHourglass());
            }
            QVERIFY(!isHourglass()); // the released scope leaves it alone
        }
        QVERIFY(!isHourglass());
        QVERIFY(!QApplication::overrideCursor());
        {
            HourglassPause idle; // nothing was busy: nothing to put back
            QVERIFY(!isHourglass());
        }
        QVERIFY(!isHourglass());
    }

    void twips_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("96 dpi, one inch") << 96.0 << 1440 << 96;
        QTest::newRow("96 dpi, one pixel") << 96.0 << 15 << 1;
        QTest::newRow("96 dpi, a button's height") << 96.0 << 375 << 25;
        QTest::newRow("96 dpi, rounds to nearest") << 96.0 << 1000 << 67;
        QTest::newRow("120 dpi, one inch") << 120.0 << 1440 << 120;
        QTest::newRow("120 dpi, 12 twips a pixel") << 120.0 << 12 << 1;
        QTest::newRow("zero") << 96.0 << 0 << 0;
    }

    void twips()
    {
        QFETCH(double, dpi);
        QFETCH(int, twips);
        QFETCH(int, pixels);
        setDpiOverride(dpi);
        QCOMPARE(twipsToPixelsX(twips), pixels);
        QCOMPARE(twipsToPixelsY(twips), pixels);
        QCOMPARE(twipsPerPixelX(), 1440.0 / dpi);
        QCOMPARE(pixelsToTwipsX(pixels), int(std::lround(pixels * 1440.0 / dpi)));
        setDpiOverride(0);
    }

    void screenDpiIsTheDefault()
    {
        setDpiOverride(0);
        QCOMPARE(dpiX(), QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        QCOMPARE(twipsToPixels(120, 240, 1440, 300), QRect(twipsToPixelsX(120), twipsToPixelsY(240), twipsToPixelsX(1440), twipsToPixelsY(300)));
    }
};

QTEST_MAIN(TestFormsUi)
#include "test_forms_ui.moc"
