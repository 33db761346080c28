/*
 * Builds the alias export dialog as widgets bound straight to the caller's state, with no copy
 * kept in the view. A file name row comes first, then four groups in a two by two grid, then one
 * more check box and the buttons. Typing in an entry or toggling a bound check box writes to the
 * state at once, so OK has nothing left to gather and just accepts, while Cancel closes without
 * undoing those writes. The handlers hold references to the state and the host, so both must
 * outlive the dialog.
 */
#include "dialogs/ExpView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "dialogs/FileNameRow.h"
#include "dialogs/ViewParts.h"

namespace {

// A check box bound to a flag of the state.
QCheckBox* BoundCheck(const char* text, bool& flag, const char* objectName, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setChecked(flag);
    // Connected after setChecked, so showing the initial value writes nothing. The handler keeps a
    // reference to the flag, not a copy.
    QObject::connect(box, &QCheckBox::toggled, box, [&flag](bool on) { flag = on; });
    return box;
}

// One section of the export: a group whose check box, named like the group, says whether the section
// is written. The monitored sections are always written: their check box is set and greyed.
struct Section {
    // Both pointers are owned by Qt through the parent given to MakeSection, so a Section is a
    // plain handle that may go out of scope.
    QGroupBox* Box;
    QFormLayout* Form;
};

Section MakeSection(const char* title, bool* enabled, const char* objectName, QWidget* parent) {
    // The group gets no title of its own; the check box added as the first row takes that place.
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* form = new QFormLayout(box);
    QCheckBox* check = nullptr;
    // A null pointer asks for a section that cannot be switched off. Otherwise the check box only
    // changes the flag: the section's entries stay editable while it is cleared.
    if (enabled) {
        check = BoundCheck(title, *enabled, "write", box);
    } else {
        check = new QCheckBox(QString::fromLatin1(title), box);
        check->setObjectName(QStringLiteral("write"));
        check->setChecked(true);
        check->setEnabled(false);
    }
    form->addRow(check);
    return {box, form};
}

// The entry is made first because the label needs it as its buddy.
void AddEntry(Section& s, const char* label, velt::TextField& field, const char* objectName) {
    QLineEdit* edit = BoundEntry(field, objectName, s.Box);
    s.Form->addRow(ControlLabel(label, edit, s.Box), edit);
}

}  // namespace

ExpView::ExpView(velt::CExpDlg& state, QWidget* parent, velt::Host& host) : QDialog(parent) {
    setObjectName(QStringLiteral("exportAliasesDialog"));
    setWindowTitle(QString::fromLatin1(velt::CExpDlg::kCaption));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FileNameRow(
        state.FileName, [&state, &host] { state.Browse(host); }, this));

    // The groups reuse the names "prefix", "baseTag" and "write", so a lookup by object name has
    // to go through the group's name first.
    Section monInp = MakeSection("Monitored RIO Inputs", nullptr, "monitoredInputs", this);
    AddEntry(monInp, "Alias Prefix :", state.MonInpPrefix, "prefix");
    AddEntry(monInp, "Base Tag :", state.MonInpBaseTag, "baseTag");
    Section monOut = MakeSection("Monitored RIO Outputs", nullptr, "monitoredOutputs", this);
    AddEntry(monOut, "Alias Prefix :", state.MonOutPrefix, "prefix");
    monOut.Form->addRow(
        BoundCheck("Include BTW Configuration Words", state.MonOutSkipCfgWords, "cfgWords", monOut.Box));
    Section actInp = MakeSection("Active RIO Inputs", &state.ActInpEnabled, "activeInputs", this);
    AddEntry(actInp, "Alias Prefix :", state.ActInpPrefix, "prefix");
    AddEntry(actInp, "Base Tag :", state.ActInpBaseTag, "baseTag");
    Section holders =
        MakeSection("RIO Output Placeholders", &state.PlaceholdersEnabled, "placeholders", this);
    AddEntry(holders, "Alias Prefix :", state.PlaceholderPrefix, "prefix");
    AddEntry(holders, "Base Tag :", state.PlaceholderBaseTag, "baseTag");
    holders.Form->addRow(BoundCheck("Include BTW Configuration Words", state.PlaceholderSkipCfgWords,
                                    "cfgWords", holders.Box));

    auto* grid = new QGridLayout;
    grid->addWidget(monInp.Box, 0, 0);
    grid->addWidget(monOut.Box, 0, 1);
    grid->addWidget(actInp.Box, 1, 0);
    grid->addWidget(holders.Box, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(BoundCheck("&Diagnostic Counters", state.DiagnosticsEnabled, "diagnostics", this));
    layout->addWidget(OkCancelButtons(this, [this] { accept(); }));
    // Ties the dialog's size to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
