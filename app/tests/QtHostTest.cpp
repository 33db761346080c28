/*
 * Drives QtHost through real modal Qt dialogs and checks both what each dialog showed and what the
 * host returned. A ModalAnswer is set up first; its callback gets the open dialog, copies its
 * properties into locals and closes it. The host call blocks until then, so the answer must exist
 * before the call and the locals are compared after it. The last test goes through the
 * DialogViewTable instead, where a registered function takes the dialog's place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "ModalAnswer.h"
#include "QtHost.h"

namespace velt::apptest {
namespace {

// One row pairs a request (Buttons, Icon) with the Qt buttons and icon it must turn into, then
// names the button to click and the answer that click must give. Click has to be one of Shown,
// because QMessageBox::button() returns null for a button the box does not have.
struct BoxCase {
    MsgButtons Buttons{};
    MsgIcon Icon{};
    QMessageBox::StandardButtons Shown;
    QMessageBox::Icon ShownIcon{};
    QMessageBox::StandardButton Click{};
    MsgAnswer Answer{};
};

TEST(QtHostTest, MessageBoxesShowTheCaptionTextButtonsAndIconAsked) {
    const BoxCase cases[] = {
        {MsgButtons::Ok, MsgIcon::Error, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok,
         MsgAnswer::Ok},
        {MsgButtons::OkCancel, MsgIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning,
         QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::YesNo, MsgIcon::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
         QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgIcon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::AbortRetryIgnore, MsgIcon::Error,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Critical,
         QMessageBox::Retry, MsgAnswer::Retry},
        {MsgButtons::AbortRetryIgnore, MsgIcon::Error,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Critical,
         QMessageBox::Ignore, MsgAnswer::Ignore},
        {MsgButtons::Ok, MsgIcon::Information, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok,
         MsgAnswer::Ok},
    };
    DialogViewTable views;
    QWidget parent;
    QtHost host(&parent, views);
    for (const BoxCase& c : cases) {
        // Declared inside the loop so that a row cannot pass on values left by the row before. The
        // starting values NoIcon and AutoText are expected by no row, so a callback that never ran
        // fails the checks.
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        ModalAnswer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A failed ASSERT leaves only the lambda, which must return void for it to compile;
            // the checks after Ask still run.
            ASSERT_NE(nullptr, box);
            shown = box->standardButtons();
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            box->button(c.Click)->click();
        });
        // The '[' ends the hex escape, so the argument holds a single ESC byte. The expected text
        // has the four characters backslash, x, 1, b in its place, while the <b> tags come back as
        // typed.
        EXPECT_EQ(c.Answer, host.Ask("Line <b>3</b>\x1b[2J", "Start Edits", c.Buttons, c.Icon));
        EXPECT_EQ(1, answer.Seen());
        EXPECT_EQ(c.Shown, shown);
        EXPECT_EQ(c.ShownIcon, icon);
        EXPECT_EQ(QStringLiteral("Start Edits"), caption);
        // Markup and control characters from outside input are shown, never acted on.
        EXPECT_EQ(QStringLiteral("Line <b>3</b>\\x1b[2J"), text);
        EXPECT_EQ(Qt::PlainText, format);
    }
}

TEST(QtHostTest, EnterOnAQuestionBeforeAWriteGivesTheSafeAnswer) {
    struct Case {
        bool Writes = false;
        MsgButtons Buttons{};
        MsgAnswer OnEnter{};
    };
    // The same button sets run through both calls: AskBeforeWriting must default to No or, where
    // there is one, Cancel, and Ask must default to Yes.
    const Case cases[] = {
        {true, MsgButtons::YesNo, MsgAnswer::No},
        {true, MsgButtons::YesNoCancel, MsgAnswer::Cancel},
        {false, MsgButtons::YesNo, MsgAnswer::Yes},
        {false, MsgButtons::YesNoCancel, MsgAnswer::Yes},
    };
    DialogViewTable views;
    QWidget parent;
    QtHost host(&parent, views);
    for (const Case& c : cases) {
        // Enter as the user presses it: the box gives it to its default button.
        ModalAnswer answer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        const MsgAnswer got = c.Writes
                                  ? host.AskBeforeWriting("Restore?", "Restore", c.Buttons, MsgIcon::Warning)
                                  : host.Ask("Delete?", "Delete", c.Buttons, MsgIcon::Warning);
        EXPECT_EQ(1, answer.Seen());
        EXPECT_EQ(c.OnEnter, got) << c.Writes << " " << static_cast<int>(c.Buttons);
    }
}

TEST(QtHostTest, FileChoosersCarryTitleFilterExtensionAndOverwriteQuestion) {
    // The input is pairs of description and pattern split by '|' and ended by "||". The result
    // keeps the descriptions, joined with ";;", and drops the separate patterns, since each
    // description already has its pattern in brackets.
    EXPECT_EQ(
        QStringLiteral("VELT-AB-RIO Config Files(*.VeltAbRioAdpt);;All Files (*.*)"),
        QtHost::QtFilter("VELT-AB-RIO Config Files(*.VeltAbRioAdpt)|*.VeltAbRioAdpt|All Files (*.*)|*.*||"));
    EXPECT_EQ(QStringLiteral("RSLogix5000 Alias File (*.csv)"),
              QtHost::QtFilter("RSLogix5000 Alias File (*.csv)|*.csv||"));

    DialogViewTable views;
    QWidget parent;
    QtHost host(&parent, views);
    QTemporaryDir dir;
    for (const bool confirm : {true, false}) {
        QString title;
        QString suffix;
        bool asksOverwrite = false;
        ModalAnswer answer([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(nullptr, dialog);
            title = dialog->windowTitle();
            suffix = dialog->defaultSuffix();
            // The Qt option is a negative one, so it is inverted here to compare directly with
            // confirm.
            asksOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // The name is given without an extension, so the one in the result can only come from
            // the default suffix: "plant" becomes "plant.VeltAbRioAdpt".
            ModalAnswer::ChooseFile(dialog, dir.filePath(QStringLiteral("plant")));
        });
        const auto chosen =
            host.ChooseSaveFile({"Save As", "VELT-AB-RIO Config Files(*.VeltAbRioAdpt)|*.VeltAbRioAdpt||",
                                 ".VeltAbRioAdpt", "", confirm});
        EXPECT_EQ(QStringLiteral("Save As"), title);
        // The request gives the extension with its dot; the dialog holds it without.
        EXPECT_EQ(QStringLiteral("VeltAbRioAdpt"), suffix);
        EXPECT_EQ(confirm, asksOverwrite);
        // Has to be fatal, because *chosen below is undefined on an empty optional.
        ASSERT_TRUE(chosen.has_value());
        // In the system's form, whatever the dialog answers with.
        EXPECT_EQ(QDir::toNativeSeparators(dir.filePath(QStringLiteral("plant.VeltAbRioAdpt"))).toStdString(),
                  *chosen);
    }
    ModalAnswer cancel([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(host.ChooseOpenFile({"Open", "All Files (*.*)|*.*||", "", "", false}).has_value());
}

TEST(QtHostTest, ADialogWithoutAViewIsReportedAndCancelled) {
    DialogViewTable views;
    int missing = 0;
    views.OnMissingView = [&missing](const DialogState&) { ++missing; };
    QWidget parent;
    QtHost host(&parent, views);
    // A type local to this test, so no view can have been registered for it beforehand.
    struct Unknown : DialogState {};
    Unknown state;
    EXPECT_FALSE(host.RunDialog(state));
    EXPECT_EQ(1, missing);
    // Registered after the host was built, so the next call succeeds only if the host looks the
    // view up in this same table at the time of the call. The count staying at 1 shows that a
    // found view is not reported as missing.
    views.Register<Unknown>([](Unknown&, QWidget*, Host&) { return true; });
    EXPECT_TRUE(host.RunDialog(state));
    EXPECT_EQ(1, missing);
}

}  // namespace
}  // namespace velt::apptest
