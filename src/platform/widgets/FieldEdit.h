#pragma once
// When a typed value is read. A field is read when the user ends editing it
// (Enter, or the focus leaving the field), not at every keystroke, so no
// message about a half-typed value interrupts the typing. Text that the
// program writes into the field does not count as an edit.
//
// And how a field is entered: whenever the user turns to a field (the window
// opening on it, Tab, a click that gives it the focus) its whole text is
// selected, so that typing replaces the value instead of adding to it.

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QLineEdit;
class QObject;
class QWidget;

namespace FieldEdit {

enum class Enter {
    Ends,      // Enter ends the editing (windows where Enter does nothing else)
    PressesOk, // Enter is left to the dialog's default button, which reads all fields
};

// Calls `action` (while `context` lives) when the user ends editing the field
// after changing its text. The action is also the field's taking action
// (setTakeAction).
void onEditEnded(QLineEdit* edit, QObject* context, std::function<void()> action,
                 Enter enter = Enter::Ends);

// Sets what takes the field's typed text into its window (the action that
// the end of its editing runs), for takeTyped. `action` is called only while
// `context` lives.
void setTakeAction(QLineEdit* edit, QObject* context, std::function<void()> action);

// For the windows that apply every change at once, as they close (their
// Close, Escape, the close box): a field still being edited has not been
// taken yet, since closing takes the focus from no field. Each field of the
// window that the user has changed since it was last taken, and whose text
// its exchange accepts (Ddx::accepts), is taken now by its taking action,
// with every refusal passed over silently (Ddx::SilentRefusals). A field left
// empty or with text that would be refused keeps its last value: the window
// closes without a message either way.
void takeTyped(QWidget* window);

// Gives the field the keyboard with its whole text selected, as when the
// window opens on it (also before the window is shown).
void enter(QLineEdit* edit);

// Makes a click that gives the field the focus select its whole text, as Tab
// does (a drag that selects part of the text keeps that part), and so does
// the window opening or turning active on the field, unless the field only
// gets back the focus it had when the user turned to another window.
void selectOnEntry(QLineEdit* edit);
// The same for every field of a window, including those in its group boxes.
void selectOnEntry(QWidget* window);

// Marks the fields as read: leaving them unchanged afterwards reads nothing.
void markRead(std::initializer_list<QLineEdit*> edits);

// Whether the field's editing, ending now, is to be left unread: a menu has
// opened (its commands read the fields they need; a message about the field
// would take the menu away), or the field's window has closed. Such an end
// keeps the field edited, so that the next end reads it.
bool endsUnread(const QLineEdit* edit);

// Makes a button that closes its window without reading the fields (Close,
// Cancel) leave the focus where it is when clicked: the field being edited
// would otherwise be read as the focus leaves it, and a message about its
// text would keep the window open.
void closesWithoutReading(QAbstractButton* button);

} // namespace FieldEdit
