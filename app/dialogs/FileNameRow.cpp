/*
 * Builds a row of label, bound entry and chooser button: typing reaches the field through the
 * entry, while the button changes the field first and the entry is then refreshed from it.
 */
#include "dialogs/FileNameRow.h"

#include <QPushButton>

#include "QtText.h"
#include "dialogs/ViewParts.h"

QHBoxLayout* FileNameRow(velt::TextField& field, const std::function<void()>& browse, QWidget* parent) {
    QLineEdit* edit = BoundEntry(field, "fileName", parent);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QStringLiteral("browse"));
    // Keeps Enter on the dialog's default button even while this button has the focus.
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    // browse is captured by value because the caller may pass a temporary; field stays a reference
    // and must outlive the entry.
    QObject::connect(button, &QPushButton::clicked, edit, [&field, browse, edit] {
        browse();
        edit->setText(ToQt(field.Text()));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(ControlLabel("FileName :", edit, parent));
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}
