#pragma once
// The modal loop of the operation parameter dialogs and the colour dialog of
// the colour operations, behind one seam each so that tests can answer them.
//
// run() shows the dialog modally. With a responder set, the responder is
// called once the dialog is up, inside its modal loop, with the dialog as a
// user would see it: it fills edits, presses OK (accept) or Cancel (reject).
// A dialog still open when the responder returns (say, OK was refused by the
// data exchange) is cancelled, so a test can never hang on it.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace ParamDialog {

using Responder = std::function<void(QDialog& dialog)>;
using ColorResponder =
    std::function<std::optional<QColor>(const QString& title, const QColor& initial)>;

// QDialog::Accepted or QDialog::Rejected.
int run(QDialog& dialog);
void setResponder(Responder responder);

// The colour dialog, custom colours shown, with the given title and colour
// selected; nothing when the user cancelled.
std::optional<QColor> chooseColor(const QString& title, const QColor& initial,
                                  QWidget* parent = nullptr);
void setColorResponder(ColorResponder responder);

} // namespace ParamDialog
