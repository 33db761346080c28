/*
 * Builds the About box from a picture beside the version line, with an OK button below that closes
 * it.
 */
#include "CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "icons/TreeIcons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QLatin1String(kCaption));

    auto* picture = new QLabel(this);
    picture->setPixmap(DrawTreeIcon(0, 32));
    picture->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(VersionLine(), this);
    text->setObjectName(QStringLiteral("versionLine"));
    // Shown as it stands, without a check for markup.
    text->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Ties the dialog to the size its contents need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::VersionLine() {
    // VELT_VERSION_TEXT must be a string literal, because QStringLiteral builds its data at
    // compile time.
    return QStringLiteral("VELT-AB-RIO Remote I/O Adapter Config Tool  Ver") +
           QStringLiteral(VELT_VERSION_TEXT);
}
