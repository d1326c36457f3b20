#pragma once
#include <QString>
#include <QVariant>

class QObject;
class QWidget;

// Control helpers in the vocabulary the windows are written in (Caption,
// Text, Value, Visible, Tag, ListIndex, AddItem...). They take any control;
// a control that has no such property is a programming error (aborts).
//
// Setting a value from code fires the control's handler where a user's
// change would (Text -> Change; a check box's or option button's Value ->
// Click; ListIndex -> Click), provided the value actually changes. Pass
// forms::Events::Suppress to set it silently, or use Form::Quiet for a scope.
namespace forms {

enum class Events { Fire, Suppress };

// Caption of labels, buttons, check/option boxes, frames, menu items, windows.
QString Caption(const QObject *control);
void setCaption(QObject *control, const QString &caption);

// Text of text boxes, combo boxes (the edit text, or the chosen item of a
// drop-down list), list boxes (the chosen item), labels, date and number boxes.
QString Text(const QObject *control);
void setText(QObject *control, const QString &text, Events events = Events::Fire);

// Value: check box 0 unchecked, 1 checked, 2 grayed; option button 1 chosen,
// 0 not; number boxes and sliders their number. Setting a push button's
// Value to 1 clicks it.
int Value(const QObject *control);
void setValue(QObject *control, int value, Events events = Events::Fire);
// A check box ticked or an option button chosen: Value 1 (a grayed check
// box, 2, is not ticked).
inline bool Ticked(const QObject *control) { return Value(control) == 1; }

// Visible is the control's own setting, not whether it is on screen now
// (QWidget::isVisible() is false for every control of a hidden window).
bool Visible(const QObject *control);
void setVisible(QObject *control, bool visible);
bool Enabled(const QObject *control);
void setEnabled(QObject *control, bool enabled);

QVariant Tag(const QObject *control);
void setTag(QObject *control, const QVariant &tag);

// Combo and list boxes.
int ListIndex(const QObject *control);              // -1 when nothing is chosen
void setListIndex(QObject *control, int index, Events events = Events::Fire);
int ListCount(const QObject *control);
QString List(const QObject *control, int index);
void AddItem(QObject *control, const QString &item, int index = -1);
void RemoveItem(QObject *control, int index);
void Clear(QObject *control); // empties the list (a text box: its text)
QVariant ItemData(const QObject *control, int index);
void setItemData(QObject *control, int index, const QVariant &data);
// Chosen index of the item whose text equals `item` (-1 when none).
int FindItem(const QObject *control, const QString &item);

// CausesValidation (true unless set false): whether moving the focus to the
// control runs the Validate check of the control being left.
bool CausesValidation(const QObject *control);
void setCausesValidation(QObject *control, bool on);
// A browse button ("...") beside a code box: a click on it does not check
// the box first, and Tab passes it by, so leaving the box by Tab checks
// the code (and fills its name) at once rather than at the next Tab.
void setBrowseButton(QWidget *button);

// Index of a control array element (-1 when the control is not in an array).
int Index(const QObject *control);

// Position and size in twips, relative to the control's container.
void place(QWidget *control, int left, int top, int width, int height);
int Left(const QWidget *control);
int Top(const QWidget *control);
int Width(const QWidget *control);
int Height(const QWidget *control);

void SetFocus(QObject *control);

} // namespace forms
