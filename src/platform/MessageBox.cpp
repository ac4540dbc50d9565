/*
 * Shows message boxes through one function, show, which hands the request to an installed
 * responder or else builds a QMessageBox from it. The icon and button set map onto Qt's, the
 * default answer picks the Enter button, a spacer widens the box to fit its title, and the pressed
 * button maps back to a MessageAnswer. error, warning and askYesNo fill in a request and call
 * show; canShow tells whether a real box could be seen.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace {

// A function-local static, so the responder exists before its first use and lives for the run; an
// empty function means the real boxes are shown.
MessageResponder& responder()
{
    static MessageResponder r;
    return r;
}

// The width a title needs: its advance in the bold face plus six bar heights for the icon and
// buttons. For example, a 100-pixel title with a 24-pixel bar needs 100 + 144 = 244 pixels.
int titleRoom(const QString& title)
{
    // Window managers draw titles in a bold face, and put the window's
    // icon and its buttons beside the title: a box narrower than that shows
    // its title cut short ("V...").
    QFont font = QApplication::font();
    font.setBold(true);
    const int bar = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                             QFontMetrics(font).height());
    return QFontMetrics(font).horizontalAdvance(title) + 6 * bar;
}

} // namespace

namespace MessageBox {

void setResponder(MessageResponder r)
{
    responder() = std::move(r);
}

MessageAnswer show(const MessageRequest& request)
{
    // A responder answers before any box is built, so tests see the request exactly as it was
    // given.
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
    // The table maps each answer to its Qt button, and the button that matches is made the
    // default.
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
    // The box sizes itself to its text and buttons; a row as wide as the
    // title keeps it from being narrower than its title. (The layout is
    // built anew when the icon or buttons are set: this comes last.)
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        // The spacer sits inside the layout's margins, so they are subtracted; a title that needs
        // no more room than the margins adds no spacer.
        const int room = titleRoom(box.windowTitle()) - m.left() - m.right();
        if (room > 0)
            grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Results not listed, Ok among them, map to Ok.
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
    // With a responder installed, any box can be answered, with or without a screen.
    if (responder())
        return true;
    const QString platform = QGuiApplication::platformName();
    // Without a primary screen, or on the offscreen or minimal platform, nobody could dismiss a
    // modal box.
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
    // Enter presses No, so a stray Enter never confirms.
    r.defaultAnswer = MessageAnswer::No;
    r.parent = parent;
    return show(r) == MessageAnswer::Yes;
}

} // namespace MessageBox
