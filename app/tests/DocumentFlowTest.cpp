/*
 * Drives the application's main window through new, open, save, close and restart, and checks what
 * the user sees of it: the caption, the tree, the recent files in the menu and the message boxes.
 * A call that opens a modal box does not return until the box is answered, so the tests set up a
 * ModalAnswer before that call and check afterwards what it saw. Stop and Start stand for leaving
 * and restarting the program within one test.
 */
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>

#include "AppFixture.h"
#include "CommandTable.h"
#include "ModalAnswer.h"
#include "model/RackEditing.h"

namespace velt::apptest {
namespace {

using DocumentFlowTest = AppFixture;

// Collects the texts that follow the exit command in the File menu, in menu order and without
// separators. A disabled entry gets " (off)" appended, so a greyed placeholder cannot pass for a
// file that can be opened.
QStringList RecentEntries(CMainFrame& frame) {
    QStringList texts;
    QMenu* file = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menuFile"));
    bool afterExit = false;
    for (QAction* a : file->actions()) {
        if (afterExit && !a->isSeparator())
            texts << (a->isEnabled() ? a->text() : a->text() + QStringLiteral(" (off)"));
        // Set after the check above, so the exit entry itself is not listed.
        if (a->data().toInt() == Cmd::AppExit) afterExit = true;
    }
    return texts;
}

TEST_F(DocumentFlowTest, CaptionFollowsEditsAndSaves) {
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled"), Frame().windowTitle());
    AddRack(Model(), 4, 0, 3, false);
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled *"), Frame().windowTitle());

    const QString path = TempPath(QStringLiteral("Line3.VeltAbRioAdpt"));
    ModalAnswer saveAs([&](QWidget* w) {
        EXPECT_EQ(QStringLiteral("Save As"), w->windowTitle());
        ModalAnswer::ChooseFile(w, path);
    });
    EXPECT_TRUE(Frame().RunCommand(Cmd::FileSave));
    EXPECT_EQ(1, saveAs.Seen());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Line3.VeltAbRioAdpt"), Frame().windowTitle());
    EXPECT_EQ(QStringList{QStringLiteral("&1 ") + path}, RecentEntries(Frame()));

    Frame().RunCommand(Cmd::FileNew);  // not modified: no question
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled"), Frame().windowTitle());
    EXPECT_EQ(1, View().topLevelItemCount());
    // No rack is left in the new document, so the rack counted after the reopening below must come
    // from the file.
    EXPECT_EQ(0, View().topLevelItem(0)->childCount());

    Frame().RunCommand(Cmd::RecentFileFirst);
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Line3.VeltAbRioAdpt"), Frame().windowTitle());
    EXPECT_EQ(1, View().topLevelItem(0)->childCount());
}

TEST_F(DocumentFlowTest, RecentFilesSurviveARestartAndThePlaceholderShowsWhileEmpty) {
    EXPECT_EQ(QStringList{QStringLiteral("Recent File (off)")}, RecentEntries(Frame()));
    const std::string a = TempPath(QStringLiteral("a.VeltAbRioAdpt")).toStdString();
    const std::string b = TempPath(QStringLiteral("b.VeltAbRioAdpt")).toStdString();
    ASSERT_TRUE(Doc().OpenFile(a));  // created empty, modified
    // The first document counts as modified, so opening the second asks about saving; No lets it
    // go on.
    auto no = ModalAnswer::Click(QMessageBox::No);
    ASSERT_TRUE(Doc().OpenFile(b));
    Stop();
    Start();
    // The latest file comes first: b was opened after a, so b is "&1" and a is "&2".
    EXPECT_EQ((QStringList{QStringLiteral("&1 ") + QString::fromStdString(b),
                           QStringLiteral("&2 ") + QString::fromStdString(a)}),
              RecentEntries(Frame()));
}

TEST_F(DocumentFlowTest, ClosingAskedToSaveYesNoCancel) {
    for (const auto button : {QMessageBox::Cancel, QMessageBox::No}) {
        AddRack(Model(), 1, 0, 3, false);
        QString text;
        auto answer = ModalAnswer::Click(button, &text);
        const bool closed = Frame().close();
        EXPECT_EQ(QStringLiteral("Save changes to NoName - Untitled *?"), text);
        EXPECT_EQ(button == QMessageBox::No, closed);
        if (!closed) {
            EXPECT_TRUE(Doc().IsModified());
        }
        // Gives the next pass, and the Yes case after the loop, a fresh untitled document
        // whichever button was pressed.
        Stop();
        Start();
    }
    // Yes saves through Save As; the file then holds the configuration.
    AddRack(Model(), 1, 0, 3, false);
    const QString path = TempPath(QStringLiteral("closing.VeltAbRioAdpt"));
    // One handler answers both windows: the question is a QMessageBox and gets Yes, and what
    // follows is taken as the file dialog. That makes the two windows counted below.
    ModalAnswer flow([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->button(QMessageBox::Yes)->click();
        else
            ModalAnswer::ChooseFile(w, path);
    });
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(2, flow.Seen());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DocumentFlowTest, AReadErrorShowsTheReaderMessageThenUnexpectedFormat) {
    const QString path = TempPath(QStringLiteral("bad.VeltAbRioAdpt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a configuration\r\n");
    f.close();
    QStringList captions;
    QStringList texts;
    std::function<void(QWidget*)> record = [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(nullptr, box);
        captions << box->windowTitle();
        texts << box->text();
        box->button(QMessageBox::Ok)->click();
    };
    ModalAnswer boxes(record);
    EXPECT_FALSE(Doc().OpenFile(path.toStdString()));
    // Fatal, because the lines below index both lists.
    ASSERT_EQ(2, captions.size());
    EXPECT_EQ(QStringLiteral("Parse RIO Config File"), captions[0]);
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt"), captions[1]);
    EXPECT_EQ(QStringLiteral("Unexpected file format."), texts[1]);
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled"), Frame().windowTitle());
}

}  // namespace
}  // namespace velt::apptest
