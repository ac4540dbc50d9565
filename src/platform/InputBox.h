#pragma once
// A one-line text question behind one seam, so that tests can answer it.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct InputRequest {
    QString prompt;
    QString title;
    QString text; // shown first
    QWidget* parent = nullptr;
};

// The text entered, or nothing when the box was cancelled.
using InputResponder = std::function<std::optional<QString>(const InputRequest&)>;

namespace InputBox {

std::optional<QString> ask(const InputRequest& request);
// Replaces the real box (tests); an empty function restores it.
void setResponder(InputResponder responder);

} // namespace InputBox
