#include "platform/widgets/ParamDialogRun.h"

#include <QColorDialog>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

ParamDialog::Responder& responder()
{
    static ParamDialog::Responder r;
    return r;
}

ParamDialog::ColorResponder& colorResponder()
{
    static ParamDialog::ColorResponder r;
    return r;
}

} // namespace

int ParamDialog::run(QDialog& dialog)
{
    if (responder()) {
        // A copy: the responder may replace itself while it runs.
        QTimer::singleShot(0, &dialog, [&dialog, answer = responder()] {
            QPointer<QDialog> guard(&dialog);
            answer(dialog);
            if (guard && dialog.isVisible())
                dialog.reject();
        });
    }
    return dialog.exec();
}

void ParamDialog::setResponder(Responder r)
{
    responder() = std::move(r);
}

std::optional<QColor> ParamDialog::chooseColor(const QString& title, const QColor& initial,
                                               QWidget* parent)
{
    if (colorResponder())
        return colorResponder()(title, initial);
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

void ParamDialog::setColorResponder(ColorResponder r)
{
    colorResponder() = std::move(r);
}
