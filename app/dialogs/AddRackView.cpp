/*
 * Builds the dialog's controls from the state's texts and current values, then writes each choice
 * back to the state as soon as it is made. The state therefore already holds the selections when
 * OK is pressed, and OK only asks it to check and apply them. State and host are kept by reference
 * and must outlive the dialog.
 */
#include "dialogs/AddRackView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/ViewParts.h"

using velt::CAddRackDlg;

AddRackView::AddRackView(CAddRackDlg& state, QWidget* parent, velt::Host& host)
    : QDialog(parent), state_(state), host_(host) {
    setObjectName(QStringLiteral("addRackDialog"));
    setWindowTitle(QString::fromLatin1(CAddRackDlg::kTitle));

    // The texts and the selected index both come from the state, so list positions are the values
    // passed back to it.
    auto* rack = FixedList(CAddRackDlg::RackTexts(), state.Rack(), "rack", this);
    rack->setEnabled(state.RackEnabled());
    auto* start = FixedList(CAddRackDlg::StartTexts(), state.StartQtr(), "startGroup", this);
    auto* end = FixedList(CAddRackDlg::EndTexts(), state.EndQtr(), "endGroup", this);
    auto* monitor = new QRadioButton(QStringLiteral("Monitor"), this);
    monitor->setObjectName(QStringLiteral("monitor"));
    auto* active = new QRadioButton(QStringLiteral("Active"), this);
    active->setObjectName(QStringLiteral("active"));
    (state.SelectedMode() == CAddRackDlg::kActive ? active : monitor)->setChecked(true);
    // Whether the rack and the mode can be changed is read once, while the dialog is built.
    monitor->setEnabled(state.ModeEnabled());
    active->setEnabled(state.ModeEnabled());

    // Connected after the initial values are set, so that setting up the controls does not count
    // as a user's choice.
    connect(rack, &QComboBox::currentIndexChanged, this, [&state](int i) { state.SelectRack(i); });
    connect(start, &QComboBox::currentIndexChanged, this, [&state](int i) { state.SelectStartQtr(i); });
    connect(end, &QComboBox::currentIndexChanged, this, [&state](int i) { state.SelectEndQtr(i); });
    // One connection serves both buttons: they share a parent and exclude each other, so choosing
    // Monitor switches Active off and arrives here as false.
    connect(active, &QRadioButton::toggled, this,
            [&state](bool on) { state.SelectMode(on ? CAddRackDlg::kActive : CAddRackDlg::kMonitor); });

    auto* grid = new QGridLayout;
    grid->addWidget(ControlLabel("Rack :", rack, this), 0, 0);
    grid->addWidget(rack, 0, 1);
    grid->addWidget(ControlLabel("Start Grp :", start, this), 1, 0);
    grid->addWidget(start, 1, 1);
    grid->addWidget(ControlLabel("End Grp :", end, this), 2, 0);
    grid->addWidget(end, 2, 1);
    auto* modes = new QHBoxLayout;
    modes->addWidget(monitor);
    modes->addWidget(active);
    modes->addStretch();
    grid->addLayout(modes, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // When OnOk returns false the dialog stays open with the choices as they are.
    layout->addWidget(OkCancelButtons(this, [this] {
        if (state_.OnOk(host_)) accept();
    }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
