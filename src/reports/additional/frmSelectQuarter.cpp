/*
 * Asks for a year and a quarter and leaves the answer in m_valid, m_year and m_quarter.
 * Form_Load() clears m_valid and proposes the previous quarter; OK checks the year, stores the
 * answer and closes, while Cancel closes without setting m_valid. The year and quarter therefore
 * count only when m_valid is true.
 */
#include "reports/additional/frmSelectQuarter.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace forms;

frmSelectQuarter::frmSelectQuarter() { setKeyRules(EnterAsTab | EscCloses); }

// Returns the trimmed year, or an empty text when it is refused: " 2024 " gives "2024", while "24"
// and "1752" give nothing and "1753" passes.
QString frmSelectQuarter::FourDigitYear(const QString &typed)
{
    // Four digits only: a shorter year would be guessed into a century the
    // clerk did not mean.
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch())
        return {};
    // The first year the database's dates hold.
    if (t.toInt() < 1753)
        return {};
    return t;
}

// Proposes the quarter before the one the day lies in. For 15 February 2024, three months back is
// 15 November 2023, so the year is 2023 and the quarter (11 - 1) / 3 + 1 = 4. Where the earlier
// month is shorter, Qt takes its last day, so 31 May still lands in February and gives quarter 1.
void frmSelectQuarter::Proposal(const QDate &day, int &year, int &quarter)
{
    const QDate back = day.addMonths(-3);
    year = back.year();
    quarter = (back.month() - 1) / 3 + 1;
}

void frmSelectQuarter::build()
{
    setCaption(QStringLiteral("Select Quarter"));
    setClientSize(5400, 3000);
    addAt<QLabel>(QStringLiteral("lblLabel2"), 0, QStringLiteral("Year"), 240, 300, 700, 285);
    add<QLineEdit>(QStringLiteral("txtYear"), 1000, 270, 1200, 315);
    const QStringList captions = {QStringLiteral("&First Quarter"), QStringLiteral("&Second Quarter"),
                                  QStringLiteral("&Third Quarter"), QStringLiteral("F&ourth Quarter")};
    // Two columns and two rows: index 3 lands at 240 + 1900 = 2140 across and 800 + 360 = 1160
    // down. The index is the quarter less one, which the OK handler and Form_Load() rely on.
    for (int i = 0; i < 4; ++i)
        addAt<QRadioButton>(QStringLiteral("optQuarter"), i, captions.at(i), 240 + (i % 2) * 1900, 800 + (i / 2) * 360,
                            1850, 285);
    auto *frame = add<QGroupBox>(QStringLiteral("fraFrame2"), 120, 1620, 3700, 1200);
    frame->setTitle(QStringLiteral("Messages"));
    auto *hint = add<QLabel>(QStringLiteral("lblLabel3"), QStringLiteral("NOTE: Enter Year to Report"), 120, 360, 3400, 600,
                             frame);
    hint->setWordWrap(true);
    add<QLabel>(QStringLiteral("lblLabel1"), QStringLiteral("Options"), 4080, 120, 1200, 285);
    addAt<QPushButton>(QStringLiteral("cmdOption"), 0, QStringLiteral("&Ok"), 4080, 480, 1200, 420);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOption"), 1, QStringLiteral("&Cancel"), 4080, 1000, 1200, 420);
    auto *help = addAt<QPushButton>(QStringLiteral("cmdOption"), 3, QStringLiteral("&Help"), 4080, 1520, 1200, 420);
    help->setEnabled(false);
    // Cancel must work while the year is invalid, or the check would hold the clerk in the box.
    setCausesValidation(cancel, false);
    setCausesValidation(help, false);

    onValidate(txtYear, [this](bool &Cancel) {
        if (FourDigitYear(Text(txtYear)).isEmpty()) {
            MsgBox(Text(txtYear) + QStringLiteral(" is not a valid year."), Icon::Exclamation);
            // Refuses the entry, so the focus stays in the year box.
            Cancel = true;
        }
    });
    onClick(cmdOption, [this](int Index) {
        if (Index == 0) {
            // The check of a box left by a click ran already; a year typed
            // and confirmed with Enter is checked here.
            const QString year = FourDigitYear(Text(txtYear));
            if (year.isEmpty()) {
                MsgBox(Text(txtYear) + QStringLiteral(" is not a valid year."), Icon::Exclamation);
                SetFocus(txtYear);
                return;
            }
            // Reached only with an accepted year. The answer is stored before unload(), so it is
            // complete once the window closes.
            m_valid = true;
            m_year = year;
            for (int i = 0; i < 4; ++i)
                if (Ticked(optQuarter(i)))
                    m_quarter = short(i + 1);
            unload();
        } else if (Index == 1) {
            unload();
        }
    });
}

void frmSelectQuarter::Form_Load()
{
    // Cleared at each load, so an answer from an earlier showing does not pass for a new one after
    // Cancel.
    m_valid = false;
    int year = 0, quarter = 1;
    Proposal(QDate::currentDate(), year, quarter);
    setText(txtYear, QString::number(year), Events::Suppress);
    // Quarter 4 ticks index 3.
    setValue(optQuarter(quarter - 1), 1, Events::Suppress);
}
