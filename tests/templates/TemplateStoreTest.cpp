/*
 * Runs the commands that check, archive and compare the templates used by a model's BT modules, on
 * real files in a temporary folder. A test names the modules, puts template files in the tool's
 * folder or the project's, queues the user's answers on the scripted host and then runs a command.
 * What the host was asked, and which files exist afterwards, is the result. Answers must be queued
 * before the command that needs them, and the list of questions grows until a test clears it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "model/RackEditing.h"
#include "support/ModelSamples.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "templates/TemplateStore.h"

namespace velt {
namespace {

// Runs a step before each question is answered by the scripted host (a user who fixes something
// and then answers).
class BeforeEachQuestion : public Host {
  public:
    // Keeps a reference to the inner host, which must therefore outlive this object; the step is
    // moved in and owned.
    BeforeEachQuestion(test::ScriptedHost& inner, std::function<void()> step)
        : inner_(inner), step_(std::move(step)) {}
    // The step runs before the answer is given, so when the answer is Retry, the command already
    // finds what the step changed. The other calls are passed on without running it.
    MsgAnswer Ask(const std::string& t, const std::string& c, MsgButtons b, MsgIcon i) override {
        step_();
        return inner_.Ask(t, c, b, i);
    }
    bool RunDialog(DialogState& d) override { return inner_.RunDialog(d); }
    std::optional<std::string> ChooseOpenFile(const FileChooser& f) override {
        return inner_.ChooseOpenFile(f);
    }
    std::optional<std::string> ChooseSaveFile(const FileChooser& f) override {
        return inner_.ChooseSaveFile(f);
    }

  private:
    test::ScriptedHost& inner_;
    std::function<void()> step_;
};

// A temporary root holding the tool's "Templates" folder and a "Project" folder, and a model whose
// BT modules name the given Types in index order.
class TemplateStoreTest : public testing::Test {
  protected:
    // The model gets the rack into whose slots AddModules later writes. The check is an EXPECT
    // because GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    TemplateStoreTest() {
        std::filesystem::create_directory(root.Path() / "Templates");
        std::filesystem::create_directory(root.Path() / "Project");
        templates = (root.Path() / "Templates").string();
        project = root.File("Project/plant.VeltAbRioAdpt");
        EXPECT_FALSE(AddRack(model, 2, 0, 3, false));
    }
    // Fills consecutive module records from the first slot of the rack. Each call starts at that
    // slot again, so a second call in one test would overwrite the modules of the first.
    void AddModules(std::initializer_list<const char*> types) {
        int i = BtModIndex(2, 0, 0);
        for (const char* type : types) {
            BtModRec& rec = model.BtMod(i++);
            // Marks the record as a module in use; the commands under test are expected to visit
            // the records set up here and ask nothing about the rest.
            rec.Flags = kBtDefined;
            test::SetText(rec.Type, type);
        }
    }
    void PutTemplate(const std::string& type, const std::string& text) {
        test::WriteWholeFile(templates + "/" + type + ".BtModTpl", text);
    }
    void PutProjectCopy(const std::string& type, const std::string& text) {
        test::WriteWholeFile(root.File("Project/" + type + ".BtModTpl"), text);
    }
    // Gives an empty string for a missing file as well as for an empty one, so tests that need a
    // copy to be absent ask std::filesystem::exists instead.
    std::string ProjectCopy(const std::string& type) {
        return test::ReadWholeFile(root.File("Project/" + type + ".BtModTpl"));
    }

    test::TempDir root;
    std::string templates;
    std::string project;
    RioModel model;
    test::ScriptedHost host;
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
};

TEST_F(TemplateStoreTest, CheckAllTemplatesWithoutModulesAsksNothing) {
    EXPECT_EQ(MsgAnswer::Ok, CheckAllTemplates(model, host, templates, *tpl));
    EXPECT_TRUE(host.asked.empty());
}

// Five modules give three questions: Late is missing, is put in place during the question and
// loads on Retry; Bad fails on its second line; Missing has no file. Both modules of Type Good
// load silently.
TEST_F(TemplateStoreTest, CheckAllTemplatesRetryIgnoreAndAbort) {
    AddModules({"Good", "Late", "Bad", "Missing", "Good"});
    PutTemplate("Good", "BtrLen=3\n");
    PutTemplate("Bad", "BtrLen=3\nBtwLen=99\n");

    // Retry after the missing file was put in place loads it; Ignore goes on with the next module.
    host.Expect("BT Module Template", MsgAnswer::Retry);
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    int calls = 0;
    // Only the first question, the one about Late, writes the file; the later ones change nothing,
    // so Bad and Missing keep failing.
    BeforeEachQuestion wrapped(host, [&] {
        if (calls++ == 0) PutTemplate("Late", "BtwLen=2\n");
    });
    EXPECT_EQ(MsgAnswer::Ok, CheckAllTemplates(model, wrapped, templates, *tpl));
    ASSERT_EQ(3u, host.asked.size());
    EXPECT_EQ("Unable to Open BtModule Template File Late.BtModTpl\r\n", host.asked[0].Text);
    EXPECT_EQ("Error: BtwLen Invalid '99' (0-64) - Line 2\r\n", host.asked[1].Text);
    EXPECT_EQ("Unable to Open BtModule Template File Missing.BtModTpl\r\n", host.asked[2].Text);
    for (const auto& q : host.asked) {
        EXPECT_EQ(MsgButtons::AbortRetryIgnore, q.Buttons);
        EXPECT_EQ(MsgIcon::Warning, q.Icon);
    }
    EXPECT_STREQ("Good", tpl->Type.data()) << "the last module's template is left loaded";
    EXPECT_EQ(3, tpl->BtrLen);

    // Drops the three earlier questions, so that the count below is that of the second run alone.
    host.asked.clear();
    host.Expect("BT Module Template", MsgAnswer::Abort);
    // Makes Late fail again. It comes before Bad and Missing, so a single question proves that
    // Abort skipped the modules after it.
    std::filesystem::remove(templates + "/Late.BtModTpl");
    EXPECT_EQ(MsgAnswer::Abort, CheckAllTemplates(model, host, templates, *tpl));
    EXPECT_EQ(1u, host.asked.size()) << "Abort stops at once";
}

// Failures are not remembered by Type: two modules with the same missing template give two
// questions, and both queued answers are used.
TEST_F(TemplateStoreTest, CheckAllTemplatesAsksForEachModuleOfAFailingType) {
    AddModules({"Missing", "Missing"});
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    EXPECT_EQ(MsgAnswer::Ok, CheckAllTemplates(model, host, templates, *tpl));
    EXPECT_TRUE(host.Done());
}

// Each command reports under its own title, but with the same text and icon.
TEST_F(TemplateStoreTest, ArchiveWithoutProjectPath) {
    AddModules({"Good"});
    host.Expect("Archive BT Templates", MsgAnswer::Ok);
    ArchiveTemplates(model, host, "", templates);
    host.Expect("Archive Check", MsgAnswer::Ok);
    ArchiveCheck(model, host, "", templates);
    ASSERT_EQ(2u, host.asked.size());
    for (const auto& q : host.asked) {
        EXPECT_EQ("No project has been loaded or saved", q.Text);
        EXPECT_EQ(MsgIcon::Error, q.Icon);
    }
    EXPECT_FALSE(std::filesystem::exists(root.File("Project/Good.BtModTpl")));
}

TEST_F(TemplateStoreTest, ArchiveAndCheckWithoutModules) {
    // Success is reported as "Check Archive" by both commands, while the findings of ArchiveCheck
    // come as "Archive Check". The word order tells them apart, so a queued title must match
    // exactly.
    host.Expect("Check Archive", MsgAnswer::Ok);
    ArchiveTemplates(model, host, project, templates);
    host.Expect("Check Archive", MsgAnswer::Ok);
    ArchiveCheck(model, host, project, templates);
    ASSERT_EQ(2u, host.asked.size());
    EXPECT_EQ(
        "All BT Module Templates used in the current Project have been copied to the Project Folder "
        "Successfully",
        host.asked[0].Text);
    EXPECT_EQ("BT Template Archive Check Successful", host.asked[1].Text);
    EXPECT_EQ(MsgIcon::None, host.asked[1].Icon);
}

// Type A is used twice, yet the whole run gives a single notice at the end. The template that no
// module uses stays out of the project folder.
TEST_F(TemplateStoreTest, ArchiveCopiesEveryUsedTemplateThenTheCheckPasses) {
    AddModules({"A", "B", "A"});
    PutTemplate("A", "BtrLen=1\r\n");
    PutTemplate("B", "BtrLen=2\r\n");
    PutTemplate("Unused", "BtrLen=3\r\n");
    PutProjectCopy("B", "stale");
    host.Expect("Check Archive", MsgAnswer::Ok);
    ArchiveTemplates(model, host, project, templates);
    EXPECT_EQ("BtrLen=1\r\n", ProjectCopy("A"));
    EXPECT_EQ("BtrLen=2\r\n", ProjectCopy("B")) << "an existing copy is overwritten";
    EXPECT_FALSE(std::filesystem::exists(root.File("Project/Unused.BtModTpl")));

    host.Expect("Check Archive", MsgAnswer::Ok);
    ArchiveCheck(model, host, project, templates);
    EXPECT_EQ("BT Template Archive Check Successful", host.asked.back().Text);
    EXPECT_TRUE(host.Done());
}

// The order of the modules matters: A is copied before the failure, and B, whose template exists,
// comes after it and must not be copied. The one question also shows that no success notice
// follows the error.
TEST_F(TemplateStoreTest, ArchiveStopsAtTheFirstTemplateThatCannotBeCopied) {
    AddModules({"A", "Missing", "B"});
    PutTemplate("A", "BtrLen=1\n");
    PutTemplate("B", "BtrLen=2\n");
    host.Expect("Archive BT Templates", MsgAnswer::Ok);
    ArchiveTemplates(model, host, project, templates);
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Error Copying BT Template file", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    EXPECT_TRUE(std::filesystem::exists(root.File("Project/A.BtModTpl"))) << "copies already made stay";
    EXPECT_FALSE(std::filesystem::exists(root.File("Project/B.BtModTpl")));
}

// From either folder, "../Escape" leads to the same file in the root, so a copy that took the Type
// as a path would find its source there. The file's unchanged content and the count of three
// entries show that nothing was written.
TEST_F(TemplateStoreTest, ArchiveRefusesTypesThatWouldLeaveTheFolders) {
    AddModules({"../Escape"});
    test::WriteWholeFile(root.File("Escape.BtModTpl"), "BtrLen=1\n");  // what the Type would name
    host.Expect("Archive BT Templates", MsgAnswer::Ok);
    ArchiveTemplates(model, host, project, templates);
    EXPECT_EQ("Error Copying BT Template file", host.asked[0].Text);
    EXPECT_EQ("BtrLen=1\n", test::ReadWholeFile(root.File("Escape.BtModTpl")));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root.Path())) ++entries;
    EXPECT_EQ(3u, entries) << "nothing was written beside the two folders and the planted file";
}

// OnlyTool lacks its project copy and gives one question. Neither lacks both files and gives two,
// for each of its two modules: 1 + 2 + 2 = 5. Answering Ok goes on to the next finding, but
// neither a mismatch nor a success message follows.
TEST_F(TemplateStoreTest, ArchiveCheckReportsMissingFilesAndStopsAfterTheFirstPass) {
    AddModules({"OnlyTool", "Neither", "Neither"});
    PutTemplate("OnlyTool", "x");
    for (int i = 0; i < 5; ++i) host.Expect("Archive Check", MsgAnswer::Ok);
    ArchiveCheck(model, host, project, templates);
    ASSERT_EQ(5u, host.asked.size());
    // The trailing slash is part of the path, so a file name can be appended directly.
    const std::string projectDir = root.File("Project/");
    EXPECT_EQ("BT Template File Not found in Project Folder - Expected '" + projectDir + "OnlyTool.BtModTpl'",
              host.asked[0].Text);
    EXPECT_EQ("BT Template File Not found in Project Folder - Expected '" + projectDir + "Neither.BtModTpl'",
              host.asked[1].Text);
    EXPECT_EQ("BT Template File Not found Config Tool Template Folder - Expected 'Neither.BtModTpl'",
              host.asked[2].Text);
    EXPECT_EQ(host.asked[1].Text, host.asked[3].Text);
    EXPECT_EQ(host.asked[2].Text, host.asked[4].Text);
    for (const auto& q : host.asked) {
        EXPECT_EQ(MsgButtons::OkCancel, q.Buttons);
        EXPECT_EQ(MsgIcon::Warning, q.Icon);
    }
}

// X is missing from both folders, so the first question would be followed by a second one about X
// and then by those about Y. Cancel leaves out both.
TEST_F(TemplateStoreTest, ArchiveCheckCancelEndsTheCommand) {
    AddModules({"X", "Y"});
    host.Expect("Archive Check", MsgAnswer::Cancel);
    ArchiveCheck(model, host, project, templates);
    EXPECT_EQ(1u, host.asked.size());
}

TEST_F(TemplateStoreTest, ArchiveCheckReportsMismatches) {
    AddModules({"Same", "Diff", "Diff"});
    PutTemplate("Same", "BtrLen=1\r\n");
    PutProjectCopy("Same", "BtrLen=1\r\n");
    PutTemplate("Diff", "BtrLen=1\r\n");
    // Differs from the tool's file by one trailing space: the comparison is by bytes, not by what
    // the template means.
    PutProjectCopy("Diff", "BtrLen=1\r\n ");
    host.Expect("Archive Check", MsgAnswer::Ok);
    host.Expect("Archive Check", MsgAnswer::Ok);
    ArchiveCheck(model, host, project, templates);
    // One question for each of the two Diff modules and none for Same. No success notice comes
    // after a mismatch, even when it is answered with Ok.
    ASSERT_EQ(2u, host.asked.size());
    EXPECT_EQ("BT Template File 'Diff.BtModTpl' Archive File Mismatch", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::OkCancel, host.asked[0].Buttons);

    host.asked.clear();
    host.Expect("Archive Check", MsgAnswer::Cancel);
    ArchiveCheck(model, host, project, templates);
    EXPECT_EQ(1u, host.asked.size());
}

// Covers the file helpers on their own. CopyFile takes the destination first and the source
// second.
TEST(TemplateFileOps, CopySameAndExists) {
    test::TempDir dir;
    const std::string a = dir.File("a");
    const std::string b = dir.File("b");
    std::string big;
    // Since 7 is odd, i * 7 runs through all 256 byte values every 256 steps, among them zero and
    // both line-ending characters (i = 38 gives 266, stored as 10). A copy made in text mode or
    // cut at a zero byte would show.
    for (int i = 0; i < 3000; ++i) big += static_cast<char>(i * 7);
    test::WriteWholeFile(a, big);
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(FileExists(b));
    EXPECT_FALSE(FileExists(dir.Path().string())) << "a folder is no file";
    // A missing file is not the same as an existing one.
    EXPECT_FALSE(SameFile(a, b));

    ASSERT_TRUE(CopyFile(b, a));
    EXPECT_EQ(big, test::ReadWholeFile(b));
    EXPECT_TRUE(SameFile(a, b));
    test::WriteWholeFile(b, big + "x");
    EXPECT_FALSE(SameFile(a, b));
    // The first 1024 bytes of the other file: a comparison that ended with the shorter file would
    // call them equal, just as it would for the one extra byte above.
    test::WriteWholeFile(b, big.substr(0, 1024));
    EXPECT_FALSE(SameFile(a, b));

    // Copying a file onto itself keeps it whole.
    ASSERT_TRUE(CopyFile(a, a));
    // Emptying the destination before reading the source would lose the content here, as both are
    // one file.
    EXPECT_EQ(big, test::ReadWholeFile(a));

    // A copy that cannot be made leaves the destination as it was.
    EXPECT_FALSE(CopyFile(b, dir.File("missing")));
    // Still the 1024 bytes written above, so the source must be known to be readable before the
    // destination is touched.
    EXPECT_EQ(big.substr(0, 1024), test::ReadWholeFile(b));
    // The folders leading to the destination do not exist, and the copy reports failure.
    EXPECT_FALSE(CopyFile(dir.File("no/such/folder"), a));
}

}  // namespace
}  // namespace velt
