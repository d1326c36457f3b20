#pragma once
// The resident patient search list: a child window of the main window that
// lists admissions and consultations by name, admission number or "H" and a
// hospital number. Its selected row is the program's current patient.

#include "platform/forms/Form.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QIcon;
struct SearchRows;
namespace forms {
class LetterWidths;
}

class frmSearcher : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(bool Valid READ Valid)
    Q_PROPERTY(QString HospNum READ HospNum)
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber)
public:
    frmSearcher();
    ~frmSearcher() override;

    // Write-only properties: stored only (FormType becomes the caption at load).
    void setFormType(const QString &v) { m_formType = v; }
    void setSearchCaption(const QString &v) { m_searchCaption = v; }
    // Read-only: never set, so always false.
    bool Valid() const { return m_valid; }
    QString HospNum() const;
    QString AdmissionNumber() const;

    // Sets the enabled state of the main window's patient commands; an item
    // the user's rights refuse stays disabled.
    void ActivateMenus();
    void SizeControls(int X) { Q_UNUSED(X) } // the hidden splitter's; never reached
    // Reads the rows of admission idNum again (a window changed the visit):
    // the list shows them as they are now, the selection stays.
    void RefreshAdmission(const QString &idNum);

    // What the classification of an "Advanced" search text gives.
    enum class SearchKind { Name, HospitalNumber, AdmissionNumber };
    // T is already trimmed and upper-cased.
    static SearchKind ClassifySearchText(const QString &T);

    // A result value as the list shows it (FlexGrid::cellText's form).
    static QString CellText(const QVariant &value);

    // Images of ImageList1 by key: "In", "Out", "ArrowDown", "ArrowUp", "Blank".
    static QIcon image(const QString &key);
    // The image key a row or header carries (tests read it).
    static QString imageKey(const QTreeWidgetItem *item, int column);

    // Controls.
    forms::Ctl<QFrame> Frame1{this, "Frame1"};
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QComboBox> cboSearch{this, "cboSearch"};
    forms::Ctl<QLineEdit> txtSearch{this, "txtSearch"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QProgressBar> pbProgress{this, "pbProgress"};
    forms::Ctl<QFrame> Frame5{this, "Frame5"};
    forms::Ctl<QTreeWidget> lvwLookUp{this, "lvwLookUp"};
    forms::Ctl<QGroupBox> frameLegend{this, "frameLegend"};
    forms::Ctl<QGroupBox> fraFilter{this, "fraFilter"};
    forms::CtlArray<QRadioButton> optPatientType{this, "optPatientType"};

    static const QString HintText;

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void FillSearchOptions();
    void layoutControls();
    void SetListColumns();
    void cmdFind_Click();
    void txtSearch_KeyPress(int &KeyAscii);
    void optPatientType_Click(int Index);
    void lvwLookUp_KeyPress(int &KeyAscii);
    void lvwLookUp_DblClick();
    void lvwLookUp_RightButton(const QPoint &globalPos);
    void lvwLookUp_ColumnClick(int column);
    void SearchAction();
    void cmdSearch_Click(); // the hidden category pane's search
    // Step 2.2: the three arguments by the combo box's text.
    void SearchArguments(QString &N, QString &H, QString &A);
    void LoadSearchList(const QString &N, const QString &H, const QString &A);
    int selectedFilter();
    int headerWidth(int column);
    // Widens the columns to the rows' values (the search's row set).
    void sizeColumnsTo(const SearchRows &rows);

    QString m_formType;
    QString m_searchCaption;
    bool m_valid = false;
    // One flag per column header, by the header's number counted from 1.
    std::array<bool, 16> m_descending{};
    // Column widths the user set by dragging, kept across searches.
    QHash<int, int> m_userWidths;
    bool m_sizingColumns = false;
    // The list font's letter widths, kept from fill to fill.
    std::unique_ptr<forms::LetterWidths> m_letters;
    // The headers' widths (headerWidth) for the header font they were measured in.
    QFont m_headerFont;
    std::optional<std::array<int, 10>> m_headerWidths;
    bool m_filling = false;
};

// Copies the search list's selected row into the selected-patient variables;
// shows the two-line message and returns false when the list is disabled or
// no row is selected.
bool GetSelectedPatient();
// The search list's rows of admission idNum read again, when the list is up.
void RefreshSearchedAdmission(const QString &idNum);
// GetSelectedPatient, then the patient's ledger (frmPatientsLedger, reached
// by name) shown modally with HospNum, AdmissionNumber and AccountNum.
void OpenLedgerForSelected();
// GetSelectedPatient, then the manual posting "frmManualPosting" (reached
// by name; properties HospNum and AdmissionNumber set by name) shown
// modally: "NEW" opens a new posting, any other Mode the selected visit.
void OpenManualPostingForSelected(const QString &Mode);
