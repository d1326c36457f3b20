/*
 * Gives windows one set of property functions that take a plain QObject, whatever widget class
 * stands behind it. Functions that choose by class try qobject_cast in order, so a derived class
 * has to be tested before its base; a class without the property generally ends the program
 * through noSuch. Setters with an Events argument build a Silence first, which holds the control's
 * signals back until the setter returns. Tag, Index and CausesValidation have no Qt counterpart
 * and live as dynamic properties on the object itself.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/Twips.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>

#include <optional>

namespace forms {

namespace {

// qFatal ends the program, and [[noreturn]] lets functions that return a value finish with this
// call. A null control lands here too, since qobject_cast of null gives null in every branch;
// hence the tests of C.
[[noreturn]] void noSuch(const QObject *c, const char *what)
{
    qFatal("%s (%s) has no %s", c ? qPrintable(c->objectName()) : "(null control)",
           c ? c->metaObject()->className() : "", what);
}

// Blocks the control's signals for the call when asked to stay silent.
struct Silence {
    // Has to be a named local in the setter: the block lasts as long as this object does.
    Silence(QObject *c, Events e)
    {
        if (e == Events::Suppress)
            blocker.emplace(c);
    }
    // Stays empty when events are wanted. Its destructor restores the blocking state found before,
    // so a block set by the caller survives. Only the control's own signals are held back, not
    // those of its child widgets.
    std::optional<QSignalBlocker> blocker;
};

} // namespace

// Where a box filled from code shows its text: the rule beside the
// registration of boxes (Form.cpp), which runs it on every new text; a text
// set in silence, or the same text again, sends none, so it is run here.
void showFilledFromStart(QLineEdit *box);

// Declared in Form.h, whose windows' templates set captions through it.
namespace detail {
// The QWidget branch comes last because buttons, labels, group boxes and text boxes are widgets
// too and would otherwise get a window title. A text box has its text replaced here, which
// setCaption avoids by handling that class itself. An object of another class is left alone
// without an error.
void setCaptionOf(QObject *c, const QString &caption)
{
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(caption);
    else if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(caption);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(caption);
    else if (auto *a = qobject_cast<QAction *>(c))
        a->setText(caption);
    else if (auto *le = qobject_cast<QLineEdit *>(c))
        le->setText(caption);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setWindowTitle(caption);
}
} // namespace detail

QString Caption(const QObject *c)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title();
    if (auto *a = qobject_cast<const QAction *>(c))
        return a->text();
    // A text box ends up here, which matches setCaption: both use its window title and not its
    // text.
    if (auto *w = qobject_cast<const QWidget *>(c))
        return w->windowTitle();
    noSuch(c, "Caption");
}

void setCaption(QObject *c, const QString &caption)
{
    // Tested up front because setCaptionOf passes over an unsuitable object in silence.
    if (!qobject_cast<QWidget *>(c) && !qobject_cast<QAction *>(c))
        noSuch(c, "Caption");
    // A text box has no caption: its text is not touched.
    if (auto *t = qobject_cast<QLineEdit *>(c))
        t->setWindowTitle(caption);
    else
        detail::setCaptionOf(c, caption);
}

QString Text(const QObject *c)
{
    if (auto *le = qobject_cast<const QLineEdit *>(c))
        return le->text();
    if (auto *te = qobject_cast<const QTextEdit *>(c))
        return te->toPlainText();
    if (auto *pe = qobject_cast<const QPlainTextEdit *>(c))
        return pe->toPlainText();
    if (auto *co = qobject_cast<const QComboBox *>(c))
        return co->currentText();
    // A list without a current item reads as "", the same as a current item whose text is empty.
    if (auto *lw = qobject_cast<const QListWidget *>(c))
        return lw->currentItem() ? lw->currentItem()->text() : QString();
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    // This is the text as displayed, prefix and suffix included: a box at 12 with the suffix " %"
    // reads "12 %", where Value gives 12.
    if (auto *sb = qobject_cast<const QAbstractSpinBox *>(c))
        return sb->text();
    noSuch(c, "Text");
}

// For a list or a fixed combo box this chooses an existing item and adds none. A spin box takes
// text that is not a number as 0, then moves it into its range.
void setText(QObject *c, const QString &text, Events events)
{
    Silence s(c, events);
    if (auto *le = qobject_cast<QLineEdit *>(c)) {
        le->setText(text);
        // The same text again sends no signal but takes the caret to the end.
        showFilledFromStart(le);
    } else if (auto *te = qobject_cast<QTextEdit *>(c))
        te->setPlainText(text);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(c))
        pe->setPlainText(text);
    else if (auto *co = qobject_cast<QComboBox *>(c)) {
        // An editable box accepts text that is not among its items. Otherwise the match is on the
        // whole text with its letter case, so "abc" does not choose "ABC"; findText then gives -1,
        // which clears the choice.
        if (co->isEditable())
            co->setEditText(text);
        else
            co->setCurrentIndex(co->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    } else if (auto *lw = qobject_cast<QListWidget *>(c)) {
        const auto found = lw->findItems(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // Row -1 leaves the list without a current item; among equal texts the first found is
        // chosen.
        lw->setCurrentRow(found.isEmpty() ? -1 : lw->row(found.first()));
    } else if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(text);
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(c))
        ds->setValue(text.toDouble());
    else if (auto *sb = qobject_cast<QSpinBox *>(c))
        sb->setValue(text.toInt());
    else
        noSuch(c, "Text");
}

int Value(const QObject *c)
{
    // Tested before QAbstractButton, its base, whose isChecked has no way to tell the third state
    // (2) from checked (1).
    if (auto *cb = qobject_cast<const QCheckBox *>(c))
        return cb->checkState() == Qt::Checked ? 1 : cb->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->isChecked() ? 1 : 0;
    if (auto *sb = qobject_cast<const QSpinBox *>(c))
        return sb->value();
    if (auto *sl = qobject_cast<const QAbstractSlider *>(c))
        return sl->value();
    noSuch(c, "Value");
}

void setValue(QObject *c, int value, Events events)
{
    Silence s(c, events);
    if (auto *cb = qobject_cast<QCheckBox *>(c)) {
        // The box stays tristate afterwards, even when a later call sets 0 or 1.
        if (value == 2)
            cb->setTristate(true);
        // Values other than 1 and 2 clear the box, -1 included.
        cb->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto *rb = qobject_cast<QRadioButton *>(c)) {
        // Any value but 0 chooses the option; 0 on an option not chosen does nothing.
        if (value) {
            rb->setChecked(true);
        } else if (rb->isChecked()) {
            // An exclusive group does not let the chosen option be cleared.
            const bool exclusive = rb->autoExclusive();
            // With this off the button can be cleared without another being chosen in its place;
            // the setting found before is put back right after.
            rb->setAutoExclusive(false);
            rb->setChecked(false);
            rb->setAutoExclusive(exclusive);
        }
    } else if (auto *pb = qobject_cast<QPushButton *>(c)) {
        // A nonzero value on an ordinary push button presses it, so its clicked handlers run
        // before this returns; under Suppress the signal is blocked and they do not. A disabled
        // button ignores click(), and setChecked has no effect on a button that is not checkable.
        if (value && !pb->isCheckable())
            pb->click();
        else
            pb->setChecked(value != 0);
    } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
        b->setChecked(value != 0);
    } else if (auto *sb = qobject_cast<QSpinBox *>(c)) {
        // The spin box moves a value outside its range to the nearest bound, so Value may read
        // back a different number.
        sb->setValue(value);
    } else if (auto *sl = qobject_cast<QAbstractSlider *>(c)) {
        sl->setValue(value);
    } else {
        noSuch(c, "Value");
    }
}

bool Visible(const QObject *c)
{
    if (auto *a = qobject_cast<const QAction *>(c))
        return a->isVisible();
    // Uses isHidden and not isVisible, which is false for every control on a window not yet shown.
    // This way a control that was not itself hidden still counts as visible there.
    if (auto *w = qobject_cast<const QWidget *>(c))
        return !w->isHidden();
    noSuch(c, "Visible");
}

void setVisible(QObject *c, bool visible)
{
    if (auto *a = qobject_cast<QAction *>(c))
        a->setVisible(visible);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setVisible(visible);
    else
        noSuch(c, "Visible");
}

bool Enabled(const QObject *c)
{
    if (auto *a = qobject_cast<const QAction *>(c))
        return a->isEnabled();
    // Also false while a parent is disabled: after setEnabled(c, true) inside a disabled frame
    // this still reads false.
    if (auto *w = qobject_cast<const QWidget *>(c))
        return w->isEnabled();
    noSuch(c, "Enabled");
}

void setEnabled(QObject *c, bool enabled)
{
    if (auto *a = qobject_cast<QAction *>(c))
        a->setEnabled(enabled);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setEnabled(enabled);
    else
        noSuch(c, "Enabled");
}

// Reads as an invalid QVariant until a tag is set. C must not be null, as it is used without a
// test.
QVariant Tag(const QObject *c) { return c->property("Tag"); }
void setTag(QObject *c, const QVariant &tag) { c->setProperty("Tag", tag); }

// -1 means that nothing is chosen.
int ListIndex(const QObject *c)
{
    if (auto *co = qobject_cast<const QComboBox *>(c))
        return co->currentIndex();
    if (auto *lw = qobject_cast<const QListWidget *>(c))
        return lw->currentRow();
    noSuch(c, "ListIndex");
}

// An index of -1 clears the choice in both kinds of control.
void setListIndex(QObject *c, int index, Events events)
{
    Silence s(c, events);
    if (auto *co = qobject_cast<QComboBox *>(c))
        co->setCurrentIndex(index);
    else if (auto *lw = qobject_cast<QListWidget *>(c))
        lw->setCurrentRow(index);
    else
        noSuch(c, "ListIndex");
}

int ListCount(const QObject *c)
{
    if (auto *co = qobject_cast<const QComboBox *>(c))
        return co->count();
    if (auto *lw = qobject_cast<const QListWidget *>(c))
        return lw->count();
    noSuch(c, "ListCount");
}

QString List(const QObject *c, int index)
{
    if (auto *co = qobject_cast<const QComboBox *>(c))
        return co->itemText(index);
    // item() gives null for an index out of range, which then reads as "", just as a combo box's
    // itemText does.
    if (auto *lw = qobject_cast<const QListWidget *>(c))
        return lw->item(index) ? lw->item(index)->text() : QString();
    noSuch(c, "List");
}

void AddItem(QObject *c, const QString &item, int index)
{
    // Adding items never changes the chosen one, so no Click fires; a
    // combo box without a choice keeps none.
    if (auto *co = qobject_cast<QComboBox *>(c)) {
        // Noted before the insertion because an empty combo box takes its first item as the choice
        // by itself. A choice already made stays on its item, though its index may move: with
        // index 2 chosen, inserting at 0 makes it 3.
        const int before = co->currentIndex();
        // What the user typed in an editable box need not match an item, and a change of choice
        // would overwrite it; it is put back at the end.
        const QString text = co->currentText();
        // Covers the insertion and both repairs below, so the passing change of choice is not
        // reported.
        QSignalBlocker b(co);
        co->insertItem(index < 0 ? co->count() : index, item);
        if (before < 0)
            co->setCurrentIndex(-1);
        if (co->isEditable())
            co->setEditText(text);
    } else if (auto *lw = qobject_cast<QListWidget *>(c)) {
        // A negative index appends, as in the combo box branch.
        lw->insertItem(index < 0 ? lw->count() : index, item);
    } else {
        noSuch(c, "AddItem");
    }
}

// takeItem hands the item over to the caller, hence the delete; for a row out of range it gives
// null, which delete accepts. Signals are not blocked, so removing the chosen item can report a
// change of choice.
void RemoveItem(QObject *c, int index)
{
    if (auto *co = qobject_cast<QComboBox *>(c))
        co->removeItem(index);
    else if (auto *lw = qobject_cast<QListWidget *>(c))
        delete lw->takeItem(index);
    else
        noSuch(c, "RemoveItem");
}

// Empties the items of a combo or list box and the text of a text box. There is no Events
// argument, so the control's signals go out.
void Clear(QObject *c)
{
    if (auto *co = qobject_cast<QComboBox *>(c))
        co->clear();
    else if (auto *lw = qobject_cast<QListWidget *>(c))
        lw->clear();
    else if (auto *le = qobject_cast<QLineEdit *>(c))
        le->clear();
    else
        noSuch(c, "Clear");
}

// Both branches use Qt::UserRole (the combo box by default), so the data stays apart from the
// item's text. An item without data and an index out of range both read as an invalid QVariant.
QVariant ItemData(const QObject *c, int index)
{
    if (auto *co = qobject_cast<const QComboBox *>(c))
        return co->itemData(index);
    if (auto *lw = qobject_cast<const QListWidget *>(c))
        return lw->item(index) ? lw->item(index)->data(Qt::UserRole) : QVariant();
    noSuch(c, "ItemData");
}

void setItemData(QObject *c, int index, const QVariant &data)
{
    if (auto *co = qobject_cast<QComboBox *>(c))
        co->setItemData(index, data);
    else if (auto *lw = qobject_cast<QListWidget *>(c)) {
        // An index out of range is ignored, as it is by the combo box.
        if (lw->item(index))
            lw->item(index)->setData(Qt::UserRole, data);
    } else
        noSuch(c, "ItemData");
}

// Gives the first item whose whole text equals ITEM, letter case included, or -1. The loop's plain
// comparison and the combo box's match flags apply the same rule.
int FindItem(const QObject *c, const QString &item)
{
    if (auto *co = qobject_cast<const QComboBox *>(c))
        return co->findText(item, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (auto *lw = qobject_cast<const QListWidget *>(c)) {
        for (int i = 0; i < lw->count(); ++i)
            if (lw->item(i)->text() == item)
                return i;
        return -1;
    }
    noSuch(c, "List");
}

bool CausesValidation(const QObject *c)
{
    const QVariant v = c->property("CausesValidation");
    // A control on which the property was never set counts as causing validation; only an explicit
    // false turns it off.
    return !v.isValid() || v.toBool();
}

void setCausesValidation(QObject *c, bool on) { c->setProperty("CausesValidation", on); }

// Marks the button as not causing validation and takes it out of the Tab order; a mouse click
// still gives it the focus.
void setBrowseButton(QWidget *button)
{
    setCausesValidation(button, false);
    button->setFocusPolicy(Qt::ClickFocus);
}

int Index(const QObject *c)
{
    const QVariant v = c->property("Index");
    // -1 marks a control without an Index, which keeps 0 free as a real one.
    return v.isValid() ? v.toInt() : -1;
}

// Takes twips and converts the rectangle as a whole, position and size together.
void place(QWidget *c, int left, int top, int width, int height)
{
    c->setGeometry(twipsToPixels(left, top, width, height));
}

// These four convert back from whole pixels, so a figure read here can differ a little from the
// one given to place.
int Left(const QWidget *c) { return pixelsToTwipsX(c->x()); }
int Top(const QWidget *c) { return pixelsToTwipsY(c->y()); }
int Width(const QWidget *c) { return pixelsToTwipsX(c->width()); }
int Height(const QWidget *c) { return pixelsToTwipsY(c->height()); }

void SetFocus(QObject *c)
{
    // With this reason a text box keeps its caret and selection; a Tab reason would make it select
    // all its text.
    if (auto *w = qobject_cast<QWidget *>(c))
        w->setFocus(Qt::OtherFocusReason);
    else
        noSuch(c, "SetFocus");
}

} // namespace forms
