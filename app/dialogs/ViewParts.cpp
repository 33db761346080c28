/*
 * Makes the small widgets that the dialogs are put together from, each given an object name or a
 * buddy where one applies. The parent passed in owns each widget, so callers keep plain pointers.
 */
#include "dialogs/ViewParts.h"

#include <QPushButton>

#include "QtText.h"

QDialogButtonBox* OkCancelButtons(QDialog* dialog, const std::function<void()>& onOk) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    // Not connected to accept: the dialog closes on OK only if onOk calls accept itself.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, onOk);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* ControlLabel(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // Without this, QLabel may take a text for rich text, which folds blanks together.
    label->setTextFormat(Qt::PlainText);
    // A null buddy suits labels that name no control, such as the "ms" units.
    if (buddy) label->setBuddy(buddy);
    return label;
}

QLineEdit* BoundEntry(velt::TextField& field, const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(ToQt(field.Text()), parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(static_cast<int>(field.Limit()));
    // textEdited fires for the user's edits but not for setText, so code can refresh the entry
    // without writing to the field. The field must outlive the entry.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&field](const QString& text) { field.Set(FromQt(text)); });
    return edit;
}

QLineEdit* NumberField(const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setReadOnly(true);
    // Keeps the field out of the Tab order and stops a click from focusing it.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return edit;
}

QComboBox* FixedList(const std::vector<std::string>& texts, int index, const char* objectName,
                     QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    for (const std::string& t : texts) combo->addItem(ToQt(t));
    // Needed even for -1: adding the first item to an empty combo box makes it current, so "no
    // selection" has to be set after the items.
    combo->setCurrentIndex(index);
    return combo;
}
