/*
 * Lets the user pick the export file and where the scanner data comes from, writing the source to
 * the state at each change. OK accepts without any check here, and Cancel does not take back a
 * source already chosen. The handlers refer to the state and host directly, so both must live as
 * long as the dialog.
 */
#include "dialogs/ExpMasView.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/FileNameRow.h"
#include "dialogs/ViewParts.h"

using velt::ScanSource;

ExpMasView::ExpMasView(velt::CExpMasDlg& state, QWidget* parent, velt::Host& host) : QDialog(parent) {
    setObjectName(QStringLiteral("exportScannerDialog"));
    setWindowTitle(QString::fromLatin1(velt::CExpMasDlg::kCaption));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FileNameRow(
        state.FileName, [&state, &host] { state.Browse(host); }, this));

    auto* group = new QGroupBox(QStringLiteral("BT Module Configuration Data and Update Times"), this);
    auto* capture = new QRadioButton(QStringLiteral("Capture from Online Monitor"), group);
    capture->setObjectName(QStringLiteral("capture"));
    auto* defaults = new QRadioButton(QStringLiteral("Use Defaults from Templates"), group);
    // Any source other than Templates shows as capture, so one of the two is always checked.
    defaults->setObjectName(QStringLiteral("templates"));
    (state.Source == ScanSource::Templates ? defaults : capture)->setChecked(true);
    // Listening to one button is enough, since checking either switches the other; it is connected
    // after the initial check, which therefore writes nothing back.
    connect(defaults, &QRadioButton::toggled, this,
            [&state](bool on) { state.Source = on ? ScanSource::Templates : ScanSource::CaptureOnline; });
    auto* radios = new QVBoxLayout(group);
    radios->addWidget(capture);
    radios->addWidget(defaults);
    layout->addWidget(group);
    layout->addWidget(OkCancelButtons(this, [this] { accept(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
