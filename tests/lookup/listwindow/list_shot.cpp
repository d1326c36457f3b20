// Pictures of the list window on the test fixture (not a test):
// list_shot <folder>  (ListCompanies.png, ListCharges.png, ListSlips.png,
// and Screen.png: the whole screen with the company list open)

#include "tests/lookup/listwindow/ListOpener.h"
#include "tests/support/FixtureDatabase.h"

#include "app/AppGlobals.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Adds C008 to C010 to the seven companies of the shared fixture, so the account numbers go on
// without a clash. Despite the name these are company rows; the charge rows are made in main.
const char *const Charges = R"SQL(
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Status) VALUES
  ('C008', 'GOLDEN HARVEST MILLING CORPORATION', 'A'), ('C009', 'PACIFIC SHIPPING LINES', 'A'),
  ('C010', 'VISAYAS ELECTRIC COMPANY', 'A');
)SQL";

void save(forms::Form &f, const QDir &out, const char *name)
{
    // Pending layout and paint events have to run first, or the picture could miss what the last
    // keys changed.
    QApplication::processEvents();
    f.window()->grab().save(out.filePath(QString::fromLatin1(name)));
}

void showRows(std::int16_t code, const QStringList &columns, const std::vector<QVariantList> &rows)
{
    // The rows and ListType are set before showModal, because the list takes its face from both
    // when it opens. The caller must have armed its modal script already, since that script is
    // what closes the list.
    auto &list = forms::get<frmUtilities>();
    list.Grid1->setDataSource(columns, rows);
    ListType = code;
    list.showModal();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    testsupport::FixtureDatabase database;
    database.fresh(QStringLiteral("shot"), listtest::Companies);
    database.exec(Charges);
    listtest::registerOpeners();
    forms::ModalScript modal;

    modal.once(QStringLiteral("frmUtilities"), [&](forms::Form &f) {
        auto &u = static_cast<frmUtilities &>(f);
        QTest::keyClicks(u.txtSearch, "SA");
        save(f, out, "ListCompanies.png");
        // Window 0 means the whole screen, so this has to come before the unload, while the list
        // is still open over its opener.
        app.primaryScreen()->grabWindow(0).save(out.filePath(QStringLiteral("Screen.png")));
        f.unload();
    });
    listtest::opener("frmAgingOptions").show();
    listtest::opener("frmAgingOptions").cmdHelp1_Click(14000);

    modal.once(QStringLiteral("frmUtilities"), [&](forms::Form &f) {
        save(f, out, "ListCharges.png");
        f.unload();
    });
    std::vector<QVariantList> charges;
    // The day is i % 28 + 1 and so stays within 1 to 28: row 1 gives 11/02, row 28 gives 11/01 and
    // row 30 gives 11/03.
    for (int i = 1; i <= 30; ++i)
        charges.push_back({QStringLiteral("11/%1/2026").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                           "LAB", QStringLiteral("C%1AR").arg(1000 + i), "1,250.00", "CBC", "COMPLETE BLOOD COUNT", "1",
                           "MSANTOS", "301"});
    showRows(10, {"TransDate", "RevenueID", "RefNum", "Amount", "ItemID", "Description", "Quantity", "UserID", "RoomID"},
             charges);

    modal.once(QStringLiteral("frmUtilities"), [&](forms::Form &f) {
        save(f, out, "ListSlips.png");
        f.unload();
    });
    // Both slips carry the same reference in different case; the caption takes the first row's in
    // capitals, C123AR.
    showRows(4, {"RefNum", "Amount", "CheckNo", "HospNum", "IDNum", "By", "RBy", "TransDate", "RevenueID", "ItemID", "Description"},
             {{"c123ar", "1,250.00", "", "00012", "12345", "ANA", "LEO", "11/02/2026 08:15", "LAB", "CBC", "COMPLETE BLOOD COUNT"},
              {"C123AR", "400.00", "", "00012", "12345", "ANA", "LEO", "11/02/2026 08:15", "LAB", "FBS", "FASTING BLOOD SUGAR"}});
    return 0;
}
