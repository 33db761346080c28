// The What's This texts of the dialogs' controls, by the controls' object names, and each dialog's
// topic in the guide.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cstring>
#include <vector>

#include "HelpTopics.h"

namespace help {
namespace {

// One row of help. ObjectName is either a plain object name or a path such as
// "templateInfo/btrLen", which is followed from the dialog down, one name at a time. It has to
// match what the dialog passes to setObjectName exactly, including case; a name that finds nothing
// ends up in the list that ApplyDialogHelp returns.
struct ControlHelp {
    const char* ObjectName;
    const char* Text;
};

// All help of one dialog. DialogClass is a key that must equal the string the caller of
// ApplyDialogHelp passes; it need not be the name of the widget's own class. An empty Controls
// list is fine: every control then shows the Summary.
struct DialogHelp {
    const char* DialogClass;
    const char* Topic;
    const char* Summary;  // for every control the table does not name
    std::vector<ControlHelp> Controls;
};

// clang-format off
const std::vector<DialogHelp>& Dialogs() {
    // Built once, on the first call, and never changed afterwards, so references and pointers into
    // it stay valid until the program ends. The strings are converted with fromLatin1, so a
    // character outside ASCII written in a UTF-8 source would show up garbled.
    static const std::vector<DialogHelp> table = {
    {"CVeltAbRioCfgDlg", "dialogs.html#module-properties",
     "The settings of the module as a whole; they travel with the configuration file and the download.",
     {{"veltName", "The module's name (at most 31 characters). It appears in the root item and in the title."},
      {"baud", "The baud rate of the Remote I/O network: 57k, 115k, 230k, or Auto to let the module find it."},
      {"clearActiveInputs", "When checked, the module clears the active inputs it supplies while the controller is in program mode."},
      {"velt2", "Check for a second-generation module. Not saved in the configuration file."}}},
    {"CModCfgDlg", "dialogs.html#io-module-properties",
     "What sits in this slot: discrete I/O only, or a BT module of a template's type with its lengths.",
     {{"moduleType", "Discrete, or the type of the block-transfer module in this slot (one per template file)."},
      {"templateInfo/btrLen", "The read length that the module's template gives."},
      {"templateInfo/btwLen", "The write length that the module's template gives."},
      {"templateInfo/cfgBtwLen", "The configuration words plus the write length of the template."},
      {"rioNetworkInfo/btrLen", "The read length the module has heard on the RIO network for this slot."},
      {"rioNetworkInfo/minBtwLen", "The shortest write the module has heard for this slot."},
      {"rioNetworkInfo/maxBtwLen", "The longest write the module has heard for this slot."},
      {"btrUpdTime", "How often, in milliseconds, the module reads this BT module on the network."},
      {"btwUpdTime", "How often, in milliseconds, the module writes this BT module on the network."},
      {"mapBtrLen", "The read length to store; a change frees the read data's address."},
      {"mapBtwLen", "The write length to store; a change frees the write data's address."}}},
    {"CMapDlg", "mapping.html#manual",
     "Choose by hand the scheduled block and the first word of each map entry of the item.",
     {{"left/clxBlock", "The scheduled block of the left column's entry."},
      {"left/dataOffset", "The first word of the left column's entry; only free positions are offered."},
      {"center/clxBlock", "The scheduled block of the center column's entry."},
      {"center/dataOffset", "The first word of the center column's entry; only free positions are offered."},
      {"right/clxBlock", "The scheduled block of the right column's entry (a controller output block)."},
      {"right/dataOffset", "The first word of the right column's entry; only free positions are offered."}}},
    {"CAddRackDlg", "dialogs.html#add-rack",
     "Choose the rack, the I/O groups and the kind of a new or resized partial rack.",
     {{"rack", "The rack number, in octal (00 to 76)."},
      {"startGroup", "The first I/O group of the partial rack (0, 2, 4 or 6)."},
      {"endGroup", "The last I/O group of the partial rack (1, 3, 5 or 7)."},
      {"active", "Active: the module supplies the partial rack's inputs."},
      {"monitor", "Monitored: the module only listens to the partial rack, which another adapter answers for."}}},
    {"CVeltIP", "online.html#address",
     "The IP address of the module that the online commands talk to.",
     {{"octet0", "The first number of the module's IPv4 address (0 to 255)."},
      {"octet1", "The second number of the module's IPv4 address (0 to 255)."},
      {"octet2", "The third number of the module's IPv4 address (0 to 255)."},
      {"octet3", "The fourth number of the module's IPv4 address (0 to 255)."}}},
    {"CExpDlg", "exports.html#aliases",
     "What the alias file for RSLogix 5000 holds: one alias per mapped data word, by prefix and base tag.",
     {{"fileName", "The alias file to write (.csv)."},
      {"browse", "Choose the alias file's name and folder."}}},
    {"CExpMasDlg", "exports.html#scanner",
     "Write a configuration file for the scanner module from this configuration.",
     {{"fileName", "The scanner configuration file to write (.VeltAbRioScan)."},
      {"browse", "Choose the file's name and folder."},
      {"capture", "Read each BT module's configuration data and update times from the module."},
      {"templates", "Take each BT module's configuration data from its template."}}},
    {"ScheduleDialog", "plant.html#schedule",
     "What the system's scheduler runs for this inventory and backup folder, and when, while the program is closed.",
     {{"backup", "Back up every module of the inventory into the backup folder."},
      {"backupGit", "Back up, then commit what changed to the git work tree that holds the backup folder."},
      {"push", "After the commit, push it to the upstream of the folder's branch; a push that fails is logged and tried again next time."},
      {"check", "Check every module against its approved file, and log the result in the folder's check log."},
      {"time", "The time of the run (every day, on the chosen weekdays), or of the first run of the day (every N hours), in this computer's time."},
      {"daily", "Run once a day at the time."},
      {"weekdays", "Run on the checked days at the time."},
      {"every", "Run every N hours, starting at the time each day."},
      {"hours", "How many hours from one run to the next; only numbers that divide a day are offered."},
      {"onChange", "A program to run for each module whose state changed (its words; a word with blanks in double quotes). It is never run through a shell."},
      {"onFailure", "A program to run for each module that newly failed (its words; a word with blanks in double quotes). It is never run through a shell."},
      {"onChangeBrowse", "Choose the program to run on a change."},
      {"onFailureBrowse", "Choose the program to run on a failure."},
      {"loggedOff", "Let Windows start the run also while nobody is logged on; it needs your password."},
      {"password", "Your Windows password, handed to Task Scheduler to start the run while you are logged off. The program keeps no copy."}}},
    {"CAboutDlg", "commands.html#help-menu", "The program's name and version.", {}},
    };
    return table;
}
// clang-format on

const DialogHelp* Find(const char* dialogClass) {
    // A plain scan in table order, comparing by content; the first row with the class name wins,
    // so a second row for the same class would have no effect. dialogClass must not be null,
    // because strcmp reads it.
    for (const DialogHelp& d : Dialogs())
        if (std::strcmp(d.DialogClass, dialogClass) == 0) return &d;
    // Null means the table has no row for this class, and the caller has to test for it.
    return nullptr;
}

bool IsControl(const QWidget* w) {
    // Covers the widgets a user works with; labels and group boxes fall outside and get no
    // fallback text. QAbstractButton takes in check boxes, radio buttons and push buttons, so OK
    // and Cancel are included. Subclasses match too, since qobject_cast follows inheritance.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QListWidget*>(w);
}

}  // namespace

QStringList DialogTopics() {
    QStringList topics;
    // One topic for each table row, in table order; two dialogs that share a topic would list it
    // twice.
    for (const DialogHelp& d : Dialogs()) topics << QString::fromLatin1(d.Topic);
    return topics;
}

// Works in two passes: first the table's rows set their own texts, then the controls still without
// a text get the dialog's Summary. The result names what did not match, so an empty list means
// that the class and all of its rows were found. The dialog's widgets must exist and carry their
// object names before the call.
QStringList ApplyDialogHelp(QWidget* dialog, const char* dialogClass) {
    const DialogHelp* d = Find(dialogClass);
    // For an unknown class the class name itself is returned as the missing entry, and the dialog
    // is left untouched.
    if (!d) return {QString::fromLatin1(dialogClass)};
    SetTopic(dialog, QString::fromLatin1(d->Topic));
    dialog->setWhatsThis(QString::fromLatin1(d->Summary));
    QStringList missing;
    for (const ControlHelp& c : d->Controls) {
        // "group/control" names a control inside a named group, where the groups repeat names.
        QWidget* control = dialog;
        // For "templateInfo/btrLen" the first step finds the group "templateInfo" and the second
        // finds "btrLen" inside it, not the one in "rioNetworkInfo". A plain name takes a single
        // step from the dialog. Once a step fails, control stays null for the remaining parts.
        // findChild searches at any depth and returns one match, so a name that occurs in several
        // groups needs the path form.
        for (const QString& part : QString::fromLatin1(c.ObjectName).split(QLatin1Char('/')))
            control = control ? control->findChild<QWidget*>(part) : nullptr;
        // A row without its control does not stop the loop; the other rows still get their texts.
        if (control)
            control->setWhatsThis(QString::fromLatin1(c.Text));
        else
            missing << QString::fromLatin1(c.ObjectName);
    }
    // Only empty texts are filled, so those set from the table, or by the dialog itself, are kept.
    // In the alias export dialog, for example, "prefix" and "baseTag" have no row of their own and
    // show the Summary.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (IsControl(w) && w->whatsThis().isEmpty()) w->setWhatsThis(QString::fromLatin1(d->Summary));
    // Holds only table rows without a control. Controls without a row are not reported, as the
    // Summary covers them.
    return missing;
}

}  // namespace help
