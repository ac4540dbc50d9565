#pragma once
// When a typed value is read. A field is read when the user ends editing it
// (Enter, or the focus leaving the field), not at every keystroke, so no
// message about a half-typed value interrupts the typing. Text that the
// program writes into the field does not count as an edit.

#include <functional>
#include <initializer_list>

class QLineEdit;
class QObject;

namespace FieldEdit {

enum class Enter {
    Ends,      // Enter ends the editing (windows where Enter does nothing else)
    PressesOk, // Enter is left to the dialog's default button, which reads all fields
};

// Calls `action` (while `context` lives) when the user ends editing the field
// after changing its text.
void onEditEnded(QLineEdit* edit, QObject* context, std::function<void()> action,
                 Enter enter = Enter::Ends);

// Marks the fields as read: leaving them unchanged afterwards reads nothing.
void markRead(std::initializer_list<QLineEdit*> edits);

} // namespace FieldEdit
