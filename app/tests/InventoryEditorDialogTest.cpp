#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "AppFixture.h"
#include "plant/InventoryEditorDialog.h"
#include "platform/PathNames.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt::apptest {
namespace {

constexpr const char* kInventory =
    "name,address,file,tags\r\n"
    "# north hall\r\n"
    "LINE3-RIO,10.0.0.3,line3.VeltAbRioAdpt,north\r\n"
    "SPARE,10.0.0.5,,\r\n";

// The editor's round trip as a user makes it: a cell edited wrong shows the inventory's error and keeps
// Save greyed, a fix brings it back; a row added with its approved file chosen (kept relative); the
// save keeps the comment and the untouched row; a file changed meanwhile is not overwritten unasked.
TEST(InventoryEditorDialogTest, EditsAreCheckedAndTheFileKeepsWhatWasNotChanged) {
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    std::ofstream(FsPath(path), std::ios::binary) << kInventory;
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path));
    test::ScriptedHost host;
    InventoryEditorDialog dialog(std::move(editor), host, nullptr);
    QTableWidget& table = dialog.Table();
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("save"));
    ASSERT_EQ(2, table.rowCount());
    EXPECT_FALSE(save->isEnabled()) << "nothing changed yet";

    table.item(1, 1)->setText(QStringLiteral("10.0.0.3"));
    EXPECT_EQ(QStringLiteral("plant.csv line 4: address \"10.0.0.3\" is already on line 3"),
              dialog.ErrorText());
    EXPECT_FALSE(save->isEnabled());
    table.item(1, 1)->setText(QStringLiteral("10.0.0.6"));
    EXPECT_EQ(QString(), dialog.ErrorText());
    EXPECT_TRUE(save->isEnabled());

    dialog.AddRow({"OVEN-7", "10.0.0.7", "", "south"});
    host.SetOpenPath(PathInFolder(PathInFolder(Utf8FromPath(dir.Path()), "ovens"), "oven7.VeltAbRioAdpt"));
    dialog.ChooseApprovedFile();
    EXPECT_EQ(QStringLiteral("ovens/oven7.VeltAbRioAdpt"), table.item(2, 2)->text());
    ASSERT_TRUE(dialog.SaveInventory());
    EXPECT_EQ(std::string("name,address,file,tags\r\n"
                          "# north hall\r\n"
                          "LINE3-RIO,10.0.0.3,line3.VeltAbRioAdpt,north\r\n"
                          "SPARE,10.0.0.6,,\r\n"
                          "OVEN-7,10.0.0.7,ovens/oven7.VeltAbRioAdpt,south\r\n"),
              test::ReadWholeFile(path));

    // Another program writes the file; the next save asks, and No leaves its file.
    const std::string theirs = std::string(kInventory) + "NEW,10.0.0.9,,\r\n";
    std::ofstream(FsPath(path), std::ios::binary) << theirs;
    dialog.RemoveSelectedRow();
    host.Expect("Edit Inventory", MsgAnswer::No);
    EXPECT_FALSE(dialog.SaveInventory());
    EXPECT_EQ(theirs, test::ReadWholeFile(path));
    EXPECT_TRUE(host.Done());
    ASSERT_FALSE(host.asked.empty());
    EXPECT_TRUE(host.asked.back().BeforeWriting) << "Enter must not overwrite another program's change";
}

}  // namespace
}  // namespace velt::apptest
