/*
 * Asks for one line of text: an installed responder answers instead of QInputDialog, and a
 * cancelled dialog gives no value rather than an empty string.
 */
#include "platform/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace {

InputResponder& responder()
{
    static InputResponder r;
    return r;
}

} // namespace

namespace InputBox {

void setResponder(InputResponder r)
{
    responder() = std::move(r);
}

std::optional<QString> ask(const InputRequest& request)
{
    if (responder())
        return responder()(request);
    bool ok = false;
    const QString text = QInputDialog::getText(
        request.parent, request.title.isEmpty() ? QApplication::applicationName() : request.title,
        request.prompt, QLineEdit::Normal, request.text, &ok);
    // The ok flag, not the text, tells a cancel from an accepted empty entry.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace InputBox
