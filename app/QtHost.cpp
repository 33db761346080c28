/*
 * Turns the core's requests for questions, dialogs and files into modal Qt windows and their
 * results back into core types. Both ways of asking meet in AskWithDefault and differ only in
 * which button Enter presses, just as opening and saving share ChooseFile and differ by a flag.
 * Dialogs are not known here: RunDialog looks the view up by the state's type and hands it this
 * host, so that a dialog can ask questions of its own.
 */
#include "QtHost.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "QtText.h"

using velt::MsgAnswer;
using velt::MsgButtons;
using velt::MsgIcon;

namespace {

// None leaves the switch and shares the final return with values outside the enumeration.
QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only by a value outside the enumeration, so the box still has a button to close it.
    return QMessageBox::Ok;
}

// The answer of the button pressed; closing the box without a button is the answer a dismissal stands for.
MsgAnswer Answer(int button, MsgButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Abort:
            return MsgAnswer::Abort;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        case QMessageBox::Ignore:
            return MsgAnswer::Ignore;
        default:
            return DismissedAnswer(buttons);
    }
}

}  // namespace

MsgAnswer QtHost::Ask(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) {
    return AskWithDefault(text, caption, buttons, icon, false);
}

MsgAnswer QtHost::AskBeforeWriting(const std::string& text, const std::string& caption, MsgButtons buttons,
                                   MsgIcon icon) {
    return AskWithDefault(text, caption, buttons, icon, true);
}

// The parent is held in a QPointer, so once the main window is destroyed the box opens without a
// parent instead of on a dangling pointer.
MsgAnswer QtHost::AskWithDefault(const std::string& text, const std::string& caption, MsgButtons buttons,
                                 MsgIcon icon, bool safeDefault) {
    QMessageBox box(BoxIcon(icon), ToQt(caption), ShownText(text), BoxButtons(buttons), parent_);
    // Texts may carry a module's name or a file's text: never interpret them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("messageBox"));
    // Enter gives Yes for a plain question. With safeDefault it gives the answer that declines:
    // Cancel for YesNoCancel, No for YesNo, which has no Cancel. The other button sets are left to
    // Qt's own choice, whatever safeDefault says.
    if (buttons == MsgButtons::YesNoCancel || buttons == MsgButtons::YesNo) {
        const bool cancel = buttons == MsgButtons::YesNoCancel;
        box.setDefaultButton(!safeDefault ? QMessageBox::Yes
                             : cancel     ? QMessageBox::Cancel
                                          : QMessageBox::No);
    }
    return Answer(box.exec(), buttons);
}

bool QtHost::RunDialog(velt::DialogState& dialog) {
    // The view gets the state by reference and works on it directly; the result only tells whether
    // it ended with OK.
    if (const auto* view = views_.Find(dialog)) return (*view)(dialog, parent_, *this);
    // A state without a view is reported to the hook, if one is set, then logged, and the caller
    // gets false, the same as for a cancelled dialog.
    if (views_.OnMissingView) views_.OnMissingView(dialog);
    qCritical("no view for the dialog %s", typeid(dialog).name());
    return false;
}

// For example "Text (*.txt)|*.txt|All|*.*||" splits into six parts, the last two empty, and gives
// "Text (*.txt);;All (*.*)". The first name already ends in a parenthesis and is kept as it is, so
// its separate pattern is not used; the second gets its pattern appended.
QString QtHost::QtFilter(const std::string& filter) {
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, and the bound i + 1 drops a last name that has no pattern after
    // it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The empty part made by the closing "||" ends the list; entries after an empty name are
        // not read.
        if (parts[i].isEmpty()) break;
        QString name = parts[i];
        // Qt takes the patterns from the parentheses at the end of an entry.
        if (!name.endsWith(QLatin1Char(')'))) name += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        entries << name;
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<std::string> QtHost::ChooseFile(const velt::FileChooser& chooser, bool save) {
    QFileDialog dialog(parent_, ToQt(chooser.Title));
    dialog.setObjectName(save ? QStringLiteral("saveFileDialog") : QStringLiteral("openFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening accepts only one that does.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFilter(chooser.Filter));
    QString ext = ToQt(chooser.DefaultExt);
    // The suffix is given without its dot, so ".csv" and "csv" both end up as "csv".
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    // Qt's option is the negative one, hence the inversion; it matters only when saving.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !chooser.ConfirmOverwrite);
    // Qt works with "/", so the stored system form is converted back first. Without an initial
    // path the dialog keeps its own starting folder.
    if (!chooser.InitialPath.empty())
        dialog.selectFile(QDir::fromNativeSeparators(ToQt(chooser.InitialPath)));
    // Cancelling and an empty selection both come back as nullopt, so a returned path always
    // stands for a choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Qt answers with "/" on every system; the program shows and stores the system's form.
    return FromQt(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

std::optional<std::string> QtHost::ChooseOpenFile(const velt::FileChooser& chooser) {
    return ChooseFile(chooser, false);
}

std::optional<std::string> QtHost::ChooseSaveFile(const velt::FileChooser& chooser) {
    return ChooseFile(chooser, true);
}

// Qt keeps override cursors on a stack: calls may nest, but each needs its own EndWaitCursor or
// the wait cursor stays.
void QtHost::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtHost::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void QtHost::Progress(const std::string& text) {
    // Without a receiver the text is dropped.
    if (OnProgress) OnProgress(ShownText(text));
}
