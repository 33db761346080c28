/*
 * Shows a stored plant schedule as a form and writes the user's choices back into it. The
 * constructor fills each control from the state's Schedule and then lets every change of a choice
 * run UpdateEnabled, which greys what does not apply. The view writes to the state in one place,
 * Take, which runs when OK is pressed. The state's OnOk then judges the values just written, and
 * the dialog closes only when it agrees. After a refusal the state therefore already holds the new
 * values, and the dialog stays open over them.
 */
#include "plant/ScheduleView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "QtText.h"
#include "dialogs/ViewParts.h"

namespace {

// The index of a name is also its bit in Weekdays, so Mon must stay first: Mon is bit 0 and Sun is
// bit 6.
constexpr std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Plain text keeps Qt from reading a path or an error message with a tag-like piece in it as rich
// text. The text can be selected so that a path can be copied out.
QLabel* Note(const std::string& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(ShownText(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The state and the host are kept as references, so both must outlive the dialog.
ScheduleView::ScheduleView(velt::ScheduleDialog& state, QWidget* parent, velt::Host& host)
    : QDialog(parent), state_(state), host_(host) {
    setObjectName(QStringLiteral("scheduleDialog"));
    setWindowTitle(QString::fromLatin1(velt::ScheduleDialog::kCaption));
    const velt::PlantSchedule& s = state.Schedule;
    auto* layout = new QVBoxLayout(this);

    // Radio buttons with the same parent exclude one another in Qt. The parent is therefore what
    // makes these three one choice, and the three under "When" another; moving a button to another
    // parent would break its group.
    auto* what = new QGroupBox(QStringLiteral("What runs"), this);
    auto* whatLayout = new QVBoxLayout(what);
    backup_ = new QRadioButton(QStringLiteral("&Back up every module"), what);
    backup_->setObjectName(QStringLiteral("backup"));
    backupGit_ = new QRadioButton(QStringLiteral("Back up and commit the changes to &git"), what);
    backupGit_->setObjectName(QStringLiteral("backupGit"));
    push_ = new QCheckBox(QStringLiteral("&Push the commit to the folder's upstream"), what);
    push_->setObjectName(QStringLiteral("push"));
    check_ = new QRadioButton(QStringLiteral("&Check every module against its approved file"), what);
    check_->setObjectName(QStringLiteral("check"));
    auto* pushRow = new QHBoxLayout;
    pushRow->addSpacing(24);
    pushRow->addWidget(push_);
    whatLayout->addWidget(backup_);
    whatLayout->addWidget(backupGit_);
    whatLayout->addLayout(pushRow);
    whatLayout->addWidget(check_);
    // Check wins over Git when a stored schedule has both set. The buttons cannot show both, so
    // Take never writes that pair.
    if (s.Check)
        check_->setChecked(true);
    else if (s.Git)
        backupGit_->setChecked(true);
    else
        backup_->setChecked(true);
    // The tick is shown as stored even if git is not chosen; UpdateEnabled greys it then, and Take
    // does not carry it over.
    push_->setChecked(s.Push);
    layout->addWidget(what);

    auto* when = new QGroupBox(QStringLiteral("When"), this);
    auto* whenLayout = new QFormLayout(when);
    time_ = new QTimeEdit(QTime(s.Hour, s.Minute), when);
    time_->setObjectName(QStringLiteral("time"));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    whenLayout->addRow(ControlLabel("&Time:", time_, when), time_);
    daily_ = new QRadioButton(QStringLiteral("Every &day"), when);
    daily_->setObjectName(QStringLiteral("daily"));
    whenLayout->addRow(daily_);
    weekdays_ = new QRadioButton(QStringLiteral("On these &weekdays:"), when);
    weekdays_->setObjectName(QStringLiteral("weekdays"));
    auto* dayRow = new QHBoxLayout;
    for (size_t d = 0; d < days_.size(); ++d) {
        days_[d] = new QCheckBox(QString::fromLatin1(kDayNames[d]), when);
        days_[d]->setObjectName(QStringLiteral("day%1").arg(d));
        // Bit d belongs to day d. With Weekdays = 21, which is 1 + 4 + 16, bits 0, 2 and 4 tick
        // Mon, Wed and Fri.
        days_[d]->setChecked((s.Weekdays >> d) & 1U);
        dayRow->addWidget(days_[d]);
    }
    dayRow->addStretch();
    whenLayout->addRow(weekdays_, dayRow);
    every_ = new QRadioButton(QStringLiteral("Every N &hours from the time:"), when);
    every_->setObjectName(QStringLiteral("every"));
    hours_ = new QComboBox(when);
    hours_->setObjectName(QStringLiteral("hours"));
    for (const int h : velt::kScheduleHourSteps) {
        // The number goes in as the item's data, which Take reads back, so the wording can change
        // freely. If the stored hours match no step, the first item stays current.
        hours_->addItem(QStringLiteral("%1 hour%2").arg(h).arg(h == 1 ? QString() : QStringLiteral("s")), h);
        if (h == s.EveryHours) hours_->setCurrentIndex(hours_->count() - 1);
    }
    whenLayout->addRow(every_, hours_);
    if (s.Kind == velt::ScheduleKind::Weekdays)
        weekdays_->setChecked(true);
    else if (s.Kind == velt::ScheduleKind::EveryHours)
        every_->setChecked(true);
    else
        daily_->setChecked(true);
    layout->addWidget(when);

    auto* hooks = new QGroupBox(QStringLiteral("Programs to run"), this);
    auto* hooksLayout = new QFormLayout(hooks);
    // Builds one labelled row with a field and its Browse button and returns the field for Take to
    // read. The button's object name is the field's with "Browse" added, as in "onFailureBrowse",
    // which is how it is found again below.
    auto hookRow = [this, hooks, hooksLayout](const char* label, const char* name, const std::string& text,
                                              const char* title) {
        auto* field = new QLineEdit(ToQt(text), hooks);
        field->setObjectName(QString::fromLatin1(name));
        field->setMinimumWidth(320);
        auto* browse = new QPushButton(QStringLiteral("Brow&se..."), hooks);
        browse->setObjectName(QStringLiteral("%1Browse").arg(QString::fromLatin1(name)));
        // The title is kept as a bare pointer until the click, so callers must pass text that
        // lives as long as the dialog, such as a literal.
        connect(browse, &QPushButton::clicked, this, [this, field, title] { ChooseHook(field, title); });
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(browse);
        hooksLayout->addRow(ControlLabel(label, field, hooks), row);
        return field;
    };
    onChange_ = hookRow("On cha&nge:", "onChange", s.OnChange, "Program to Run on a Change");
    onFailure_ = hookRow("On &failure:", "onFailure", s.OnFailure, "Program to Run on a Failure");
    // The second Browse gets its own key.
    findChild<QPushButton*>(QStringLiteral("onFailureBrowse"))->setText(QStringLiteral("B&rowse..."));
    layout->addWidget(hooks);

    layout->addWidget(Note("Inventory: " + s.Inventory + "\nBackup folder: " + s.Into, "place", this));
    // Only where the scheduler takes a password for it; the controls are there (hidden) elsewhere.
    auto* loggedOffRow = new QWidget(this);
    loggedOffRow->setObjectName(QStringLiteral("loggedOffRow"));
    loggedOff_ = new QCheckBox(QStringLiteral("Run also when nobody is &logged on"), loggedOffRow);
    loggedOff_->setObjectName(QStringLiteral("loggedOff"));
    loggedOff_->setChecked(s.WhenLoggedOff);
    password_ = new QLineEdit(loggedOffRow);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    auto* row = new QHBoxLayout(loggedOffRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(loggedOff_);
    row->addWidget(ControlLabel("Passw&ord:", password_, loggedOffRow));
    row->addWidget(password_, 1);
    // Hiding the row hides its children with it. They must still exist, as UpdateEnabled and Take
    // use them without a null test.
    loggedOffRow->setVisible(velt::ScheduleDialog::OffersLoggedOffRuns());
    layout->addWidget(loggedOffRow);
    layout->addWidget(Note(velt::ScheduleDialog::LoggedOffNote(), "loggedOffNote", this));
    const std::string now = state.Existing
                                ? "Registered now: " + velt::ScheduleText(state.Existing->Schedule) +
                                      (state.Existing->Where.empty() ? "" : ", " + state.Existing->Where)
                                : std::string("No schedule is set for this inventory and folder yet.");
    // A load error takes the place of the text, so that a failed look-up does not read as "no
    // schedule".
    layout->addWidget(Note(state.LoadError ? *state.LoadError : now, "existing", this));
    // Take must come first, because OnOk sees the state and not the controls.
    layout->addWidget(OkCancelButtons(this, [this] {
        Take();
        if (state_.OnOk(host_)) accept();
    }));

    // The signal is toggled and not clicked, so a button switched off by its neighbour reports
    // too. The connections come after the initial ticks, which is why UpdateEnabled is called once
    // by hand at the end.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(backup_), static_cast<QAbstractButton*>(backupGit_),
          static_cast<QAbstractButton*>(check_), static_cast<QAbstractButton*>(daily_),
          static_cast<QAbstractButton*>(weekdays_), static_cast<QAbstractButton*>(every_)})
        connect(b, &QAbstractButton::toggled, this, &ScheduleView::UpdateEnabled);
    connect(loggedOff_, &QCheckBox::toggled, this, &ScheduleView::UpdateEnabled);
    UpdateEnabled();
}

// Works out all the greying anew from the current ticks, so it can run at any time after the
// controls exist. Greyed controls keep their values, which are there again when the user switches
// back.
void ScheduleView::UpdateEnabled() {
    push_->setEnabled(backupGit_->isChecked());
    for (QCheckBox* day : days_) day->setEnabled(weekdays_->isChecked());
    hours_->setEnabled(every_->isChecked());
    password_->setEnabled(loggedOff_->isChecked());
}

// When no file is chosen the field keeps its text; otherwise the command made from the file
// replaces all of it, including arguments typed by hand.
void ScheduleView::ChooseHook(QLineEdit* field, const char* title) {
    if (const auto chosen = host_.ChooseOpenFile(velt::ScheduleDialog::HookChooser(title)))
        field->setText(ToQt(velt::ScheduleDialog::HookCommandFor(*chosen)));
}

// Copies the controls into the state without judging them. Inventory and Into have no control here
// and stay as they were.
void ScheduleView::Take() {
    velt::PlantSchedule& s = state_.Schedule;
    s.Check = check_->isChecked();
    s.Git = backupGit_->isChecked();
    s.Push = s.Git && push_->isChecked();
    s.Kind = weekdays_->isChecked() ? velt::ScheduleKind::Weekdays
             : every_->isChecked()  ? velt::ScheduleKind::EveryHours
                                    : velt::ScheduleKind::Daily;
    s.Hour = time_->time().hour();
    s.Minute = time_->time().minute();
    s.Weekdays = 0;
    // The bits are only ever added, so the mask has to start from 0. Tue and Sat give 2 + 32 = 34.
    // The days are stored for the other kinds of schedule too.
    for (size_t d = 0; d < days_.size(); ++d)
        if (days_[d]->isChecked()) s.Weekdays |= 1U << d;
    s.EveryHours = hours_->currentData().toInt();
    s.OnChange = FromQt(onChange_->text().trimmed());
    s.OnFailure = FromQt(onFailure_->text().trimmed());
    // The box can be ticked from a stored schedule while its row is hidden, so the platform is
    // asked again here.
    s.WhenLoggedOff = velt::ScheduleDialog::OffersLoggedOffRuns() && loggedOff_->isChecked();
    // Without logged-off runs a password typed earlier is dropped. It is not trimmed like the
    // commands above, since blanks may belong to it.
    state_.Password = s.WhenLoggedOff ? FromQt(password_->text()) : std::string();
}
