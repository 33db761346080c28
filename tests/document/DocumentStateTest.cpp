/*
 * Drives the document through New, Open, Open Copy, Save and Save As over real files in a
 * temporary folder and a scripted host that answers the questions. The model reports changes
 * through a listener to the document, which keeps title, path, modified mark and recent list in
 * step. A test sets the chooser's path and the expected answers first, then calls the command,
 * then compares the model, the files on disk and the recorded questions. Failure cases check above
 * all that existing files keep their bytes.
 */
#include "document/DocumentState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "document/DocumentListener.h"
#include "files/ConfigWriter.h"
#include "model/RackEditing.h"
#include "platform/FaultSeams.h"
#include "support/ModelSamples.h"
#include "support/ScriptedHost.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::ReadWholeFile;
using test::ScriptedHost;
using test::TempDir;

// The document over a model, with the model's MarkModified routed to it as in the desktop program.
class DocumentStateTest : public ::testing::Test {
  protected:
    // The model is reset before the listener is attached, so preparing the empty configuration
    // does not reach the document. The title counter is hooked up last and starts from 0.
    DocumentStateTest() : settings(DefaultStartupSettings(VELT_SOURCE_DIR)) {
        model->ResetConfig();
        model->SetListener(&listener);
        doc.OnTitleChanged = [this] { ++titleChanges; };
    }
    // The listener is declared after the model and so destroyed before it; detaching it here keeps
    // the model from holding a pointer to a dead object.
    ~DocumentStateTest() override { model->SetListener(nullptr); }

    static void WriteFile(const std::string& path, const std::string& text) {
        // Writes past the document, as another program would. Binary mode keeps line ends such as
        // "\r\n" byte for byte on every platform.
        std::ofstream(PathFromUtf8(path), std::ios::binary) << text;
    }
    // A saved configuration with one rack, as a file on disk.
    std::string PlantFile(const std::string& name) {
        // A model of its own keeps the fixture's model and its modified mark untouched. Rack 3 is
        // what tests look for after opening: its entries in RackTbl start at 3 * 4 = 12.
        RioModel plant;
        plant.ResetConfig();
        AddRack(plant, 3, 0, 1, false);
        std::string path = dir.File(name);
        // EXPECT, because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a string. SaveConfigFile's result tests false on success.
        EXPECT_FALSE(SaveConfigFile(path, plant));
        return path;
    }

    TempDir dir;
    ScriptedHost host;
    std::unique_ptr<RioModel> model = std::make_unique<RioModel>();
    StartupSettings settings;
    std::unique_ptr<BtModTpl> curTpl = std::make_unique<BtModTpl>();
    RecentFileList recent;
    // The document keeps working with the objects passed here, so they are declared above it and
    // outlive it; the listener below in turn needs the document.
    DocumentState doc{host, *model, settings, *curTpl, recent};
    ModelListener tree;
    DocumentListener listener{tree, doc};
    int titleChanges = 0;
};

TEST_F(DocumentStateTest, TitleFollowsModuleNameFileNameAndModifiedFlag) {
    EXPECT_EQ("NoName - Untitled", doc.Title());
    EXPECT_EQ("VeltAbRioCfgAdpt - NoName - Untitled", doc.WindowCaption());
    model->MarkModified();
    // Marking twice must leave a single star in the title.
    model->MarkModified();
    EXPECT_EQ("NoName - Untitled *", doc.Title());

    // The module name comes from the settings, and the title picks the new one up with the save
    // below.
    settings.ConnectedModuleName = "Line3";
    host.SetSavePath(dir.File("Plant.VeltAbRioAdpt"));
    ASSERT_TRUE(doc.OnSave());  // never saved: asks for a name
    ASSERT_EQ(1u, host.choosers.size());
    EXPECT_EQ("Save As", host.choosers[0].Title);
    EXPECT_TRUE(host.choosers[0].ConfirmOverwrite);
    EXPECT_EQ("VeltAbRioAdpt", host.choosers[0].DefaultExt);
    EXPECT_EQ("Line3 - Plant.VeltAbRioAdpt", doc.Title());
    EXPECT_FALSE(doc.IsModified());

    model->MarkModified();
    EXPECT_EQ("Line3 - Plant.VeltAbRioAdpt *", doc.Title());
    ASSERT_TRUE(doc.OnSave());  // has a name: no chooser
    EXPECT_EQ(1u, host.choosers.size());
    EXPECT_EQ("Line3 - Plant.VeltAbRioAdpt", doc.Title());

    settings.ConnectedModuleName = "Line4";
    // A changed module name is brought into the title by this call, with no save or other document
    // command in between.
    doc.RefreshTitle();
    EXPECT_EQ("Line4 - Plant.VeltAbRioAdpt", doc.Title());
    EXPECT_GT(titleChanges, 4);
}

TEST_F(DocumentStateTest, SetModifiedPutsAndTakesTheMarkOnce) {
    const int before = titleChanges;
    doc.SetModified(false);  // already clear: nothing to tell
    EXPECT_EQ(before, titleChanges);
    doc.SetModified(true);
    doc.SetModified(true);
    EXPECT_EQ("NoName - Untitled *", doc.Title());
    EXPECT_TRUE(doc.IsModified());
    doc.SetModified(false);
    EXPECT_EQ("NoName - Untitled", doc.Title());
    EXPECT_FALSE(doc.IsModified());
    // Five calls, two real changes: one notification for setting the mark and one for taking it
    // away.
    EXPECT_EQ(before + 2, titleChanges);
}

TEST_F(DocumentStateTest, ReplacedFollowsEveryNewModelAlsoTheEmptyOneOfAFailedOpen) {
    int replaced = 0;
    doc.OnReplaced = [&] { ++replaced; };
    ASSERT_TRUE(doc.OpenFile(PlantFile("plant.VeltAbRioAdpt")));
    EXPECT_EQ(1, replaced);
    // A first line that names another kind of configuration file makes the reader give up. That
    // yields two messages, the reader's own and then the document's, in the order of the Expect
    // calls.
    WriteFile(dir.File("bad.VeltAbRioAdpt"), "VELT-AB-RIO-Scanner\n");
    host.Expect("Parse RIO Config File", MsgAnswer::Ok);
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    EXPECT_FALSE(doc.OpenFile(dir.File("bad.VeltAbRioAdpt")));  // the model was reset: empty now
    EXPECT_EQ(2, replaced);
    EXPECT_TRUE(doc.OnNew());
    // The document is unmodified after the failed open, so New goes ahead without a save question
    // and still reports a replaced model.
    EXPECT_EQ(3, replaced);
}

// Runs New on a modified, untitled document once for each way the save question can end. Yes on an
// untitled document leads on to the file chooser, so it has two outcomes: with a path the file is
// written and New completes, without one New is abandoned just as with Cancel.
TEST_F(DocumentStateTest, SaveQuestionOnNew) {
    struct Case {
        MsgAnswer Answer = MsgAnswer::Cancel;
        std::optional<std::string> SavePath;
        bool NewDone = false;
        bool FileWritten = false;
    };
    const Case cases[] = {
        {MsgAnswer::Yes, "saved.VeltAbRioAdpt", true, true},
        {MsgAnswer::Yes, std::nullopt, false, false},  // Save As cancelled: nothing happens
        {MsgAnswer::No, std::nullopt, true, false},
        {MsgAnswer::Cancel, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Answer));
        // Every pass needs an untitled document with a rack and no file from the pass before;
        // otherwise the question's text and the check for a written file would depend on the order
        // of the cases.
        doc.SetUntitled();
        AddRack(*model, 1, 0, 3, false);
        model->MarkModified();
        const std::string path = dir.File("saved.VeltAbRioAdpt");
        std::filesystem::remove(path);
        host.SetSavePath(c.SavePath ? std::optional(dir.File(*c.SavePath)) : std::nullopt);
        host.Expect("VeltAbRioCfgAdpt", c.Answer);
        EXPECT_EQ(c.NewDone, doc.OnNew());
        EXPECT_EQ("Save changes to NoName - Untitled *?", host.asked.back().Text);
        EXPECT_EQ(MsgButtons::YesNoCancel, host.asked.back().Buttons);
        EXPECT_EQ(c.FileWritten, std::filesystem::exists(path));
        // Rack 1 starts at RackTbl[1 * 4], so a zero there means that the rack added above is
        // gone.
        EXPECT_EQ(c.NewDone, model->Cfg.RackTbl[4] == 0) << "the configuration is emptied only by a done New";
        if (c.NewDone) {
            EXPECT_EQ("NoName - Untitled", doc.Title());
            EXPECT_FALSE(doc.IsModified());
        }
        // After an abandoned New rack 1 is still in the model; it has to go before the next pass
        // adds it again.
        model->ResetConfig();
    }
    EXPECT_TRUE(host.Done());
}

TEST_F(DocumentStateTest, OpeningANameThatDoesNotExistCreatesItAndMarksTheConfigurationModified) {
    const std::string path = dir.File("new-line.VeltAbRioAdpt");
    ASSERT_TRUE(doc.OpenFile(path));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // The file is created with no content, so the configuration exists only in memory; the star in
    // the title says that it has yet to be saved.
    EXPECT_EQ(0u, std::filesystem::file_size(path));
    EXPECT_EQ("NoName - new-line.VeltAbRioAdpt *", doc.Title());
    EXPECT_EQ(path, doc.PathName());
    EXPECT_EQ(path, recent.Entries().front());
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(DocumentStateTest, AnExistingEmptyFileIsAnEmptyConfigurationNotModified) {
    const std::string path = dir.File("empty.VeltAbRioAdpt");
    WriteFile(path, "");
    AddRack(*model, 2, 0, 3, false);
    // Adding the rack has marked the document modified by itself, so opening first asks whether to
    // save it.
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::No);
    ASSERT_TRUE(doc.OpenFile(path));
    EXPECT_FALSE(doc.IsModified());
    // Rack 2 starts at entry 2 * 4 = 8; the empty file has replaced the configuration that held
    // it.
    EXPECT_EQ(0, model->Cfg.RackTbl[8]);
    EXPECT_EQ("NoName - empty.VeltAbRioAdpt", doc.Title());
}

// A folder, and what else is no regular file on this system: a FIFO on POSIX, the reserved device
// names (CON, NUL, COM1.txt, ...) on Windows.
TEST_F(DocumentStateTest, AFileThatExistsButCannotBeReadIsLeftUntouched) {
    const std::string folder = dir.File("a-folder.VeltAbRioAdpt");
    std::filesystem::create_directory(folder);
    std::vector<std::string> names = test::NonRegularNames(dir.Path());
    // Without this check an empty list would leave only the folder to be tested and go unnoticed.
    ASSERT_FALSE(names.empty());
    const std::string current = PlantFile("current.VeltAbRioAdpt");
    // Opening a good file first gives the loop something to lose: its path and its rack 3 must
    // survive every refused open.
    ASSERT_TRUE(doc.OpenFile(current));
    // Taken after the folder and the other special names have been made, so that the comparison at
    // the end sees only what the opens did.
    const auto entriesBefore = dir.Names();
    names.insert(names.begin(), folder);
    for (const std::string& path : names) {
        SCOPED_TRACE(path);
        host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
        EXPECT_FALSE(doc.OpenFile(path));
        // Position 0 means that the text starts this way. The rest is the reason, which differs by
        // system and kind of file.
        EXPECT_EQ(0u, host.asked.back().Text.find("Failed to open document.\n" + path + ": "));
        // Nothing was created, emptied or replaced, and the open document is as it was.
        EXPECT_FALSE(std::filesystem::is_regular_file(PathFromUtf8(path)));
        EXPECT_EQ(current, doc.PathName());
        EXPECT_NE(0, model->Cfg.RackTbl[12]);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(entriesBefore, dir.Names());
    EXPECT_TRUE(host.Done());
}

TEST_F(DocumentStateTest, AFileOfAnotherFormatLeavesANewUntitledConfiguration) {
    const std::string path = dir.File("other.VeltAbRioAdpt");
    WriteFile(path, "Something else\r\n");
    model->MarkModified();
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::No);       // the save question
    host.Expect("Parse RIO Config File", MsgAnswer::Ok);  // the reader's own message
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    EXPECT_FALSE(doc.OpenFile(path));
    EXPECT_EQ("Unexpected file format.", host.asked.back().Text);
    EXPECT_EQ("NoName - Untitled", doc.Title());
    // With no path left, a later Save has to ask for a name and cannot write over the foreign
    // file.
    EXPECT_EQ("", doc.PathName());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(recent.Entries().empty());
    EXPECT_EQ("Something else\r\n", ReadWholeFile(path));
    EXPECT_TRUE(host.Done());
}

// Fails a save in two ways: first Save As into a folder that does not exist, then Save onto the
// document's own file with the write breaking off. Both must leave the star, the path and the old
// bytes as they were.
TEST_F(DocumentStateTest, AFailedSaveKeepsTheDocumentModifiedAndTheOldFile) {
    const std::string path = PlantFile("plant.VeltAbRioAdpt");
    const std::string before = ReadWholeFile(path);
    ASSERT_TRUE(doc.OpenFile(path));
    model->MarkModified();
    host.SetSavePath(dir.File("no-such-folder/plant.VeltAbRioAdpt"));
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    EXPECT_FALSE(doc.OnSaveAs());
    EXPECT_EQ(0u, host.asked.back().Text.find("Failed to save document.\n"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ("NoName - plant.VeltAbRioAdpt *", doc.Title());
    EXPECT_EQ(before, ReadWholeFile(path));

    // File > Save onto the document's own file, failing part-way as on a full disk.
    ASSERT_FALSE(AddRack(*model, 5, 0, 3, false));
    // Guards the comparison at the end: if the new text equalled the old one, an overwritten file
    // would look untouched.
    ASSERT_NE(before, WriteConfig(*model));
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    // Lets half the old file's size through and then fails, so some bytes have already been
    // written when the error comes.
    FailFileWritesAfter(static_cast<long long>(before.size() / 2));
    const bool saved = doc.OnSave();
    // Turned off before the checks, with the result kept in a variable, because a failing check
    // must not leave later writes broken.
    FailFileWritesAfter(-1);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ("NoName - plant.VeltAbRioAdpt *", doc.Title());
    ASSERT_EQ(2u, host.asked.size());
    EXPECT_EQ("VeltAbRioCfgAdpt", host.asked.back().Caption);
    const std::string expected = "Failed to save document.\nUnable to write '" + path + "': write failed (";
    EXPECT_EQ(0u, host.asked.back().Text.find(expected)) << host.asked.back().Text;
    EXPECT_EQ(before, ReadWholeFile(path)) << "the document's file is damaged";
    // The folder's listing must hold the document's file alone, although the failing write had
    // already begun.
    EXPECT_EQ(std::vector<std::string>{"plant.VeltAbRioAdpt"}, dir.Names())
        << "a temporary file stayed behind";
}

// Save onto a file that another program or person changed since it was opened or saved here asks
// first: Yes overwrites, No saves under another name, Cancel saves nothing. A file nobody else touched,
// and a file that this document itself saved, is saved without a word.
TEST_F(DocumentStateTest, SavingOverAFileChangedByAnotherAsksFirst) {
    const std::string path = PlantFile("shared.VeltAbRioAdpt");
    const std::string question =
        path +
        "\nwas changed by another program or person since it was opened or saved here.\n\n"
        "Yes: overwrite it with this configuration.\nNo: save this configuration under another "
        "name.\nCancel: do not save.";
    ASSERT_TRUE(doc.OpenFile(path));
    ASSERT_FALSE(AddRack(*model, 5, 0, 1, false));
    ASSERT_TRUE(doc.OnSave());  // nobody else wrote it
    ASSERT_FALSE(AddRack(*model, 6, 0, 1, false));
    ASSERT_TRUE(doc.OnSave());  // our own save is no change by another
    EXPECT_TRUE(host.asked.empty());
    // Our last saved text, kept to show at the end that the final overwrite wrote the newer
    // configuration and not this one.
    const std::string ours = WriteConfig(*model);

    const std::string theirs = "a colleague's version\r\n";
    WriteFile(path, theirs);
    // The added rack is the only change since our last save, so the mark checked after Cancel
    // stems from it.
    ASSERT_FALSE(AddRack(*model, 7, 0, 1, false));
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Cancel);
    EXPECT_FALSE(doc.OnSave());
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(question, host.asked[0].Text);
    EXPECT_EQ(MsgButtons::YesNoCancel, host.asked[0].Buttons);
    EXPECT_TRUE(host.asked[0].BeforeWriting) << "Enter must not overwrite another's change";
    EXPECT_EQ(theirs, ReadWholeFile(path));
    EXPECT_TRUE(doc.IsModified());

    const std::string copy = dir.File("mine.VeltAbRioAdpt");
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::No);
    host.SetSavePath(copy);
    EXPECT_TRUE(doc.OnSave());
    EXPECT_EQ(theirs, ReadWholeFile(path));
    EXPECT_EQ(WriteConfig(*model), ReadWholeFile(copy));
    // The document moves on to the new name, so later saves go to the copy and the colleague's
    // file is out of reach.
    EXPECT_EQ(copy, doc.PathName());

    // Now the copy is the document; changed by another in turn, and overwritten.
    WriteFile(copy, theirs);
    ASSERT_FALSE(AddRack(*model, 8, 0, 1, false));
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Yes);
    EXPECT_TRUE(doc.OnSave());
    EXPECT_EQ(WriteConfig(*model), ReadWholeFile(copy));
    EXPECT_NE(ours, ReadWholeFile(copy));
    EXPECT_TRUE(host.Done());
}

// A version kept in a backup folder is opened as an untitled copy: Save asks for a name and never
// writes the version, and a version that is gone is not created.
TEST_F(DocumentStateTest, ACopyNeverWritesTheFileItCameFrom) {
    const std::string version = PlantFile("20240301T020000Z.VeltAbRioAdpt");
    const std::string kept = ReadWholeFile(version);
    ASSERT_TRUE(doc.OpenCopy(version));
    EXPECT_NE(0, model->Cfg.RackTbl[12]);
    EXPECT_EQ("", doc.PathName());
    // The star shows from the start, since the opened content has no file of its own yet.
    EXPECT_EQ("NoName - Untitled *", doc.Title());
    EXPECT_TRUE(recent.Entries().empty());

    const std::string copy = dir.File("restored-here.VeltAbRioAdpt");
    host.SetSavePath(copy);
    ASSERT_TRUE(doc.OnSave());
    EXPECT_EQ(kept, ReadWholeFile(version));
    EXPECT_EQ(WriteConfig(*model), ReadWholeFile(copy));

    const std::string gone = dir.File("gone.VeltAbRioAdpt");
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    // OpenFile would create a missing file, but OpenCopy refuses it with a message and leaves the
    // current document open.
    EXPECT_FALSE(doc.OpenCopy(gone));
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(copy, doc.PathName());
    EXPECT_TRUE(host.Done());
}

TEST_F(DocumentStateTest, RecentFilesMostRecentFirstAtMostTen) {
    int changes = 0;
    doc.OnRecentFilesChanged = [&changes] { ++changes; };
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        paths.push_back(PlantFile("p" + std::to_string(i) + ".VeltAbRioAdpt"));
        ASSERT_TRUE(doc.OpenFile(paths.back()));
    }
    ASSERT_EQ(10u, recent.Entries().size());
    EXPECT_EQ(paths[11], recent.Entries()[0]);
    // Twelve files were opened, p0 to p11. The list holds p11 down to p2; p0 and p1 have dropped
    // off the end.
    EXPECT_EQ(paths[2], recent.Entries()[9]);
    ASSERT_TRUE(doc.OpenFile(paths[5]));  // an entry already listed moves to the top
    EXPECT_EQ(paths[5], recent.Entries()[0]);
    EXPECT_EQ(paths[11], recent.Entries()[1]);
    EXPECT_EQ(10u, recent.Entries().size());
    // Twelve opens of new files plus one move to the top make 13 notifications.
    EXPECT_EQ(13, changes);
    ASSERT_TRUE(doc.OpenFile(paths[5]));  // already at the top: no change
    EXPECT_EQ(13, changes);
}

TEST(RecentFileListTest, StoredEntriesAreCleanedOnLoad) {
    RecentFileList list;
    // Cleaning comes before the limit: 13 entries lose the empty one and the second "/a", and of
    // the 11 left only "/k" is cut. Cutting to ten first would have left 8.
    list.Assign({"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j", "/k"});
    const std::vector<std::string> expected = {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"};
    EXPECT_EQ(expected, list.Entries());
}

}  // namespace
}  // namespace velt
