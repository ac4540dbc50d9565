#include "platform/widgets/FieldEdit.h"

#include <QLineEdit>

namespace {

// Set between the Enter key's returnPressed and the editingFinished after it.
const char* const kEnterPressed = "fieldEditEnterPressed";

} // namespace

void FieldEdit::onEditEnded(QLineEdit* edit, QObject* context, std::function<void()> action,
                            Enter enter)
{
    if (enter == Enter::PressesOk)
        QObject::connect(edit, &QLineEdit::returnPressed, context,
                         [edit] { edit->setProperty(kEnterPressed, true); });
    QObject::connect(edit, &QLineEdit::editingFinished, context,
                     [edit, enter, action = std::move(action)] {
                         if (enter == Enter::PressesOk && edit->property(kEnterPressed).toBool()) {
                             // The default button reads the field next.
                             edit->setProperty(kEnterPressed, false);
                             return;
                         }
                         if (!edit->isModified())
                             return;
                         edit->setModified(false);
                         action();
                     });
}

void FieldEdit::markRead(std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* edit : edits)
        if (edit)
            edit->setModified(false);
}
