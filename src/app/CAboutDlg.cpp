/*
 * Builds the About box: the program icon beside a rich-text label with the name and the build
 * version, over an OK button that accepts the dialog, in a layout of fixed size.
 */
#include "app/CAboutDlg.h"

#include "res/Icons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // From the enum, e.g. IDD 100 gives "dialog100".
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    setWindowTitle(QStringLiteral("About Vextor"));

    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("c%1").arg(IdPicture));
    m_pPicture->setPixmap(Icons::programIcon().pixmap(QSize(64, 64)));
    m_pPicture->setAlignment(Qt::AlignTop);

    m_pText = new QLabel(this);
    m_pText->setTextFormat(Qt::RichText);
    // The text can be selected with the mouse but not edited.
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pText->setText(QStringLiteral("<p><b style=\"font-size:large\">Vextor</b><br>Version %1</p>"
                                    "<p>Editor of laser-show pictures.</p>")
                         .arg(Version()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_pPicture);
    // Stretch 1 gives the text all extra width; the icon keeps its own.
    row->addWidget(m_pText, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(buttons);
    // The dialog stays at the layout's size hint and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::Version()
{
    // The text of the build-time macro VEXTOR_VERSION.
    return QStringLiteral(VEXTOR_VERSION);
}
