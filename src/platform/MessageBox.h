#pragma once
// Message boxes behind one seam, so that tests can answer and record them.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

enum class MessageAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct MessageRequest {
    enum Icon { Information, Warning, Error, Question };
    enum Buttons { Ok, YesNo, YesNoCancel, OkCancel, AbortRetryIgnore, RetryCancel };
    QString text;
    QString title;
    Icon icon = Information;
    Buttons buttons = Ok;
    // The button that Enter presses; unset, the first of the buttons.
    std::optional<MessageAnswer> defaultAnswer;
    QWidget* parent = nullptr;
};

using MessageResponder = std::function<MessageAnswer(const MessageRequest&)>;

namespace MessageBox {

MessageAnswer show(const MessageRequest& request);
// Whether a box shown now can be seen and answered: false without a screen
// (the offscreen platform of a hidden instance), where nobody could close it.
bool canShow();
// An error message with one OK button.
void error(const QString& text, QWidget* parent = nullptr);
// A warning with one OK button.
void warning(const QString& text, QWidget* parent = nullptr);
// A Yes/No question; true for Yes. Enter answers No: the questions it asks
// are about undoing the user's settings or doing something risky.
bool askYesNo(const QString& text, QWidget* parent = nullptr);

// Replaces the real boxes (tests); an empty function restores them.
void setResponder(MessageResponder responder);

} // namespace MessageBox
