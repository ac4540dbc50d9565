#include "editor/HardwareManagerDialog.h"

#include "engine/halvern_host.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

HardwareManagerDialog::HardwareManagerDialog(int scanner, QWidget* parent)
    : QDialog(parent), m_scanner(scanner)
{
    setWindowTitle(QStringLiteral("Hardware Manager"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Scanner %1: no laser hardware is connected.\n"
                                                "The output goes to the preview only.")
                                     .arg(scanner),
                                 this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void HardwareManagerDialog::done(int result)
{
    halvern_set_hwmanager_status(m_scanner, 0);
    QDialog::done(result);
}

namespace {

void openManager(int scanner, void* user)
{
    auto* parent = static_cast<QWidget*>(user);
    auto* dialog = new HardwareManagerDialog(scanner, parent);
    dialog->show(); // modeless: the views' timer polls its status
}

} // namespace

void installHardwareManager(QWidget* parent)
{
    halvern_set_hwmanager_handler(&openManager, parent);
}
