#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

MessageResponder& responder()
{
    static MessageResponder r;
    return r;
}

} // namespace

namespace MessageBox {

void setResponder(MessageResponder r)
{
    responder() = std::move(r);
}

MessageAnswer show(const MessageRequest& request)
{
    if (responder())
        return responder()(request);
    QMessageBox box(request.parent);
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box.setText(request.text);
    switch (request.icon) {
    case MessageRequest::Information: box.setIcon(QMessageBox::Information); break;
    case MessageRequest::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageRequest::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageRequest::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (request.buttons) {
    case MessageRequest::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageRequest::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageRequest::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageRequest::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageRequest::AbortRetryIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    case MessageRequest::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    if (request.defaultAnswer) {
        static const std::pair<MessageAnswer, QMessageBox::StandardButton> buttons[] = {
            {MessageAnswer::Ok, QMessageBox::Ok},
            {MessageAnswer::Cancel, QMessageBox::Cancel},
            {MessageAnswer::Yes, QMessageBox::Yes},
            {MessageAnswer::No, QMessageBox::No},
            {MessageAnswer::Abort, QMessageBox::Abort},
            {MessageAnswer::Retry, QMessageBox::Retry},
            {MessageAnswer::Ignore, QMessageBox::Ignore}};
        for (const auto& [answer, button] : buttons)
            if (answer == *request.defaultAnswer)
                box.setDefaultButton(button);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Abort: return MessageAnswer::Abort;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    case QMessageBox::Ignore: return MessageAnswer::Ignore;
    default: return MessageAnswer::Ok;
    }
}

bool canShow()
{
    if (responder())
        return true;
    const QString platform = QGuiApplication::platformName();
    return QGuiApplication::primaryScreen() && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

void error(const QString& text, QWidget* parent)
{
    MessageRequest r;
    r.text = text;
    r.icon = MessageRequest::Error;
    r.parent = parent;
    show(r);
}

void warning(const QString& text, QWidget* parent)
{
    MessageRequest r;
    r.text = text;
    r.icon = MessageRequest::Warning;
    r.parent = parent;
    show(r);
}

bool askYesNo(const QString& text, QWidget* parent)
{
    MessageRequest r;
    r.text = text;
    r.icon = MessageRequest::Question;
    r.buttons = MessageRequest::YesNo;
    r.parent = parent;
    return show(r) == MessageAnswer::Yes;
}

} // namespace MessageBox
