#include "plant/InventoryEditor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/PathNames.h"
#include "support/InventoryTexts.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::ReadWholeFile;

void Write(const std::string& path, const std::string& text) {
    std::ofstream(FsPath(path), std::ios::binary) << text;
}

// Comments, a quoted name with a comma, a record over two lines, a blank line and a last line without
// its end: what the editor did not touch is written back byte for byte.
constexpr const char* kInventory =
    "name,address,file,tags\r\n"
    "# line 3, north hall\r\n"
    "LINE3-RIO,10.0.0.3,line3.VeltAbRioAdpt,north\r\n"
    "\"Press, big\",10.0.0.4,,\"north\r\nline4\"\r\n"
    "\r\n"
    "SPARE,10.0.0.5,,\r\n"
    "# end of the north hall";

TEST(InventoryEditor, UntouchedLinesAndCommentsAreKeptInTheirOrder) {
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    Write(path, kInventory);
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path));
    ASSERT_EQ(3u, editor.Size());
    EXPECT_EQ((InventoryRow{"Press, big", "10.0.0.4", "", "north\r\nline4"}), editor.Row(1));
    EXPECT_EQ(kInventory, editor.Text());
    EXPECT_FALSE(editor.Modified());

    editor.Set(0, {"LINE3-RIO", "10.0.0.33", "line3.VeltAbRioAdpt", "north"});
    editor.Remove(2);
    EXPECT_EQ(2u, editor.Add({"#7 Oven", "10.0.0.7:5000", "ovens/oven7.VeltAbRioAdpt", "south ovens"}));
    // A name that needs its quotes for a comma as well is quoted once.
    EXPECT_EQ(3u, editor.Add({"#3, Conveyor", "10.0.0.3", "", ""}));
    const std::string expected =
        "name,address,file,tags\r\n"
        "# line 3, north hall\r\n"
        "LINE3-RIO,10.0.0.33,line3.VeltAbRioAdpt,north\r\n"
        "\"Press, big\",10.0.0.4,,\"north\r\nline4\"\r\n"
        "\r\n"
        "# end of the north hall\r\n"
        "\"#7 Oven\",10.0.0.7:5000,ovens/oven7.VeltAbRioAdpt,south ovens\r\n"
        "\"#3, Conveyor\",10.0.0.3,,\r\n";
    EXPECT_EQ(expected, editor.Text());
    EXPECT_TRUE(editor.Modified());
    EXPECT_FALSE(editor.ChangedOnDisk());
    ASSERT_FALSE(editor.Save());
    EXPECT_EQ(expected, ReadWholeFile(path));

    // The file as saved loads, the new module with its name, port and tags.
    Inventory inventory;
    ASSERT_FALSE(LoadInventory(path, kDefaultModulePort, inventory));
    ASSERT_EQ(4u, inventory.Modules.size());
    EXPECT_EQ("#7 Oven", inventory.Modules[2].Name);
    EXPECT_EQ("#3, Conveyor", inventory.Modules[3].Name);
    EXPECT_EQ("10.0.0.7:5000", inventory.Modules[2].AddressText());
    EXPECT_EQ((std::vector<std::string>{"south", "ovens"}), inventory.Modules[2].Tags);

    // Another program writes the file: the editor can tell.
    Write(path, expected + "NEW,10.0.0.9,,\r\n");
    EXPECT_TRUE(editor.ChangedOnDisk());
}

TEST(InventoryEditor, TheInventorysRulesWithTheirTextsAndRows) {
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    Write(path, kInventory);
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path));
    const struct {
        size_t Row;
        InventoryRow Edit;
        std::string Error;
    } cases[] = {
        {0, {"LINE3-RIO", "10.1.2", "", ""}, "plant.csv line 3: address \"10.1.2\" is not an IPv4 address"},
        {2,
         {"line3-rio", "10.0.0.9", "", ""},
         "plant.csv line 7: name \"line3-rio\" is already on line 3 (as \"LINE3-RIO\"; Windows file names "
         "ignore case)"},
        {2, {"SPARE", "10.0.0.3", "", ""}, "plant.csv line 7: address \"10.0.0.3\" is already on line 3"},
        {2, {"CON", "10.0.0.9", "", ""}, "plant.csv line 7: name \"CON\" cannot be a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        InventoryEditor edit = editor;
        edit.Set(c.Row, c.Edit);
        std::optional<size_t> row;
        const ErrorText error = edit.Check(&row);
        ASSERT_TRUE(error);
        EXPECT_EQ(0u, error->find(c.Error)) << *error;
        EXPECT_EQ(c.Row, row);
        EXPECT_TRUE(edit.Save());
        EXPECT_EQ(kInventory, ReadWholeFile(path)) << "a refused save writes nothing";
    }
    EXPECT_FALSE(editor.Check());
}

// Each text opens with the rows the parser reads, named and addressed as the parser has them, and is
// written back byte for byte when nothing was edited. One cell edited: its row alone is written anew,
// the cells the user did not touch with their text as it was, and the row set back to what the file
// holds is written as it was again.
TEST(InventoryEditor, TextsOpenAsTheParserReadsThemAndOnlyEditedRowsAreWrittenAnew) {
    for (const test::InventoryText& c : test::InventoryTexts()) {
        SCOPED_TRACE(c.Label);
        test::TempDir dir;
        const std::string path = dir.File("plant.csv");
        Write(path, c.Text);
        InventoryEditor editor;
        ASSERT_FALSE(editor.Load(path));

        Inventory parsed;
        ASSERT_FALSE(ParseInventory(c.Text, "plant.csv", "", kDefaultModulePort, parsed));
        ASSERT_EQ(c.Names.size(), editor.Size());
        ASSERT_EQ(parsed.Modules.size(), editor.Size());
        for (size_t i = 0; i < editor.Size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.Names[i], editor.Row(i).Name);
            EXPECT_EQ(parsed.Modules[i].Name, editor.Row(i).Name);
            EXPECT_EQ(parsed.Modules[i].AddressText(), editor.Row(i).Address);
            EXPECT_EQ(parsed.Modules[i].File, editor.Row(i).File);
            EXPECT_FALSE(editor.RowChanged(i));
        }
        EXPECT_EQ(c.Text, editor.Text());
        EXPECT_FALSE(editor.Modified());
        EXPECT_FALSE(editor.Check());
        ASSERT_FALSE(editor.Save());
        EXPECT_EQ(c.Text, ReadWholeFile(path));

        const InventoryRow before = editor.Row(c.EditRow);
        EXPECT_TRUE(editor.SetField(c.EditRow, c.EditColumn, c.EditTyped));
        EXPECT_FALSE(editor.SetField(c.EditRow, c.EditColumn, c.EditTyped)) << "typed again: no change";
        for (size_t i = 0; i < editor.Size(); ++i) EXPECT_EQ(i == c.EditRow, editor.RowChanged(i)) << i;
        EXPECT_EQ(c.Edited, editor.Text());
        EXPECT_TRUE(editor.Modified());
        EXPECT_FALSE(editor.Check());

        editor.Set(c.EditRow, before);
        EXPECT_FALSE(editor.RowChanged(c.EditRow));
        EXPECT_EQ(c.Text, editor.Text());
        EXPECT_FALSE(editor.Modified());

        EXPECT_TRUE(editor.SetField(c.EditRow, c.EditColumn, c.EditTyped));
        ASSERT_FALSE(editor.Save());
        EXPECT_EQ(c.Edited, ReadWholeFile(path));
        EXPECT_FALSE(editor.RowChanged(c.EditRow));
        EXPECT_FALSE(editor.Modified());
    }
}

// After a byte-order mark and a comment line the header is the header: the rows are the modules, and
// an error is found on the row the user edited.
TEST(InventoryEditor, AByteOrderMarkAndACommentLineBeforeTheHeader) {
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    const std::string text =
        "\xEF\xBB\xBF# plant of hall 2\r\n"
        "name,address,file,tags\r\n"
        "PRESS-1,10.0.0.1,press1.VeltAbRioAdpt,north\r\n"
        "PRESS-2,10.0.0.2,,\r\n";
    Write(path, text);
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path));
    ASSERT_EQ(2u, editor.Size());
    EXPECT_EQ((InventoryRow{"PRESS-1", "10.0.0.1", "press1.VeltAbRioAdpt", "north"}), editor.Row(0));

    editor.SetField(1, 1, "10.0.0.1");
    std::optional<size_t> row;
    const ErrorText error = editor.Check(&row);
    ASSERT_TRUE(error);
    EXPECT_EQ("plant.csv line 4: address \"10.0.0.1\" is already on line 3", *error);
    EXPECT_EQ(1u, row);

    // A row added to an inventory of a header alone goes on a line of its own, after the mark.
    Write(path, "\xEF\xBB\xBFname,address,file,tags");
    ASSERT_FALSE(editor.Load(path));
    EXPECT_EQ(0u, editor.Size());
    editor.Add({"PRESS-1", "10.0.0.1", "", ""});
    EXPECT_EQ("\xEF\xBB\xBFname,address,file,tags\nPRESS-1,10.0.0.1,,\n", editor.Text());
}

TEST(InventoryEditor, TheApprovedFileIsKeptRelativeToTheInventory) {
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    Write(path, "name,address,file,tags\r\n");
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path)) << "an empty inventory is one to fill";
    EXPECT_EQ(0u, editor.Size());
    EXPECT_EQ("ovens/oven7.VeltAbRioAdpt",
              editor.FileEntry(
                  PathInFolder(PathInFolder(Utf8FromPath(dir.Path()), "ovens"), "oven7.VeltAbRioAdpt")));
    EXPECT_EQ("line3.VeltAbRioAdpt", editor.FileEntry(dir.File("line3.VeltAbRioAdpt")));
    const std::string outside =
        PathInFolder(FolderPartOf(Utf8FromPath(dir.Path())), "elsewhere.VeltAbRioAdpt");
    EXPECT_EQ(outside, editor.FileEntry(outside));
    EXPECT_EQ((InventoryRow{"LINE3-RIO", "192.168.1.10", "line3.VeltAbRioAdpt", ""}),
              editor.ModuleRow("LINE3-RIO", 0xC0A8010Au, dir.File("line3.VeltAbRioAdpt")));
    EXPECT_EQ("", editor.ModuleRow("NoName", 0, outside).Address) << "no address chosen yet";
}

}  // namespace
}  // namespace velt
