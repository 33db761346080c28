#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "AppFixture.h"
#include "plant/InventoryEditorDialog.h"
#include "platform/PathNames.h"
#include "support/InventoryTexts.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt::apptest {
namespace {

// Whether the row's cells carry the error mark.
bool Marked(QTableWidget& table, int row) {
    for (int c = 0; c < table.columnCount(); ++c)
        if (table.item(row, c)->background() != QBrush()) return true;
    return false;
}

// Closes the dialog as its Close button does.
void ClickClose(InventoryEditorDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
}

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
    EXPECT_FALSE(Marked(table, 0));
    EXPECT_TRUE(Marked(table, 1));
    table.item(1, 1)->setText(QStringLiteral(" 10.0.0.6 "));
    EXPECT_EQ(QString(), dialog.ErrorText());
    EXPECT_FALSE(Marked(table, 1));
    EXPECT_EQ("10.0.0.6", FromQt(table.item(1, 1)->text())) << "shown as it is written";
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

// The error mark is on the row of the inventory's first error while rows come and go above it.
TEST(InventoryEditorDialogTest, TheErrorMarkIsOnTheErrorsRow) {
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    std::ofstream(FsPath(path), std::ios::binary) << "name,address,file,tags\r\n"
                                                     "A,10.0.0.1,,\r\n"
                                                     "B,10.0.0.2,,\r\n"
                                                     "C,10.0.0.3,,\r\n"
                                                     "D,10.0.0.4,,\r\n";
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path));
    test::ScriptedHost host;
    InventoryEditorDialog dialog(std::move(editor), host, nullptr);
    QTableWidget& table = dialog.Table();
    auto marks = [&table] {
        std::string marked;
        for (int r = 0; r < table.rowCount(); ++r) marked += Marked(table, r) ? 'x' : '-';
        return marked;
    };
    table.item(3, 1)->setText(QStringLiteral("10.0.0.2"));  // D as B
    EXPECT_EQ("---x", marks());
    table.item(2, 1)->setText(QStringLiteral("10.0.0.1"));  // C as A: the first error now
    EXPECT_EQ("--x-", marks());

    // Without A, C is fine and D's error is on the row C's was on before.
    table.setCurrentCell(0, 0);
    dialog.RemoveSelectedRow();
    EXPECT_EQ("plant.csv line 4: address \"10.0.0.2\" is already on line 2", FromQt(dialog.ErrorText()));
    EXPECT_EQ("--x", marks());

    dialog.AddRow({"E", "10.0.0.5", "", ""});
    EXPECT_EQ("--x-", marks());
    table.setCurrentCell(2, 0);
    dialog.RemoveSelectedRow();
    EXPECT_EQ(QString(), dialog.ErrorText());
    EXPECT_EQ("---", marks());
}

// A plant of 3,000 modules (quoted names with blanks, names that start with '#', tags with blanks,
// comments) opens with every row as the file has it and none changed; Close asks nothing.
TEST(InventoryEditorDialogTest, ALargePlantOpensUnchangedAndClosesUnasked) {
    constexpr int kRows = 3000;
    std::string text = "name,address,file,tags\r\n";
    for (int i = 0; i < kRows; ++i) {
        if (i % 100 == 0) text += "# hall " + std::to_string(i / 100) + "\r\n";
        const std::string n = std::to_string(i);
        const std::string name = i % 3 == 0   ? "\" Press " + n + "\""
                                 : i % 3 == 1 ? "\"#" + n + " Oven\""
                                              : "M" + n;
        text += name;
        text += ",10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
        text += ",m" + n + ".VeltAbRioAdpt,";
        if (i % 2 != 0) text += "\"  north line" + n + " \"";
        text += "\r\n";
    }
    test::TempDir dir;
    const std::string path = dir.File("plant.csv");
    std::ofstream(FsPath(path), std::ios::binary) << text;
    InventoryEditor editor;
    ASSERT_FALSE(editor.Load(path));
    test::ScriptedHost host;
    InventoryEditorDialog dialog(std::move(editor), host, nullptr);
    dialog.show();
    QTableWidget& table = dialog.Table();
    ASSERT_EQ(kRows, table.rowCount());
    EXPECT_EQ(" Press 2997", FromQt(table.item(2997, 0)->text()));
    EXPECT_EQ("  north line2999 ", FromQt(table.item(2999, 3)->text()));
    int changed = 0;
    for (size_t i = 0; i < dialog.Editor().Size(); ++i) changed += dialog.Editor().RowChanged(i) ? 1 : 0;
    EXPECT_EQ(0, changed);
    EXPECT_FALSE(dialog.Editor().Modified());
    EXPECT_EQ(QString(), dialog.ErrorText());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("save"))->isEnabled());

    ClickClose(dialog);
    EXPECT_TRUE(host.asked.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(text, test::ReadWholeFile(path));
}

// Each text shows the rows the parser reads with their names, addresses and files; closed unedited it
// asks nothing, saved unedited it is the same bytes, and a cell edited writes its row alone anew.
TEST(InventoryEditorDialogTest, TextsShowAsTheParserReadsThemAndSaveAsTheyWere) {
    for (const test::InventoryText& c : test::InventoryTexts()) {
        SCOPED_TRACE(c.Label);
        test::TempDir dir;
        const std::string path = dir.File("plant.csv");
        std::ofstream(FsPath(path), std::ios::binary) << c.Text;
        Inventory parsed;
        ASSERT_FALSE(ParseInventory(c.Text, "plant.csv", "", kDefaultModulePort, parsed));
        InventoryEditor editor;
        ASSERT_FALSE(editor.Load(path));
        test::ScriptedHost host;
        {
            InventoryEditorDialog dialog(editor, host, nullptr);
            dialog.show();
            QTableWidget& table = dialog.Table();
            ASSERT_EQ(static_cast<int>(parsed.Modules.size()), table.rowCount());
            for (int r = 0; r < table.rowCount(); ++r) {
                const InventoryModule& m = parsed.Modules[static_cast<size_t>(r)];
                EXPECT_EQ(m.Name, FromQt(table.item(r, 0)->text()));
                EXPECT_EQ(m.AddressText(), FromQt(table.item(r, 1)->text()));
                EXPECT_EQ(m.File, FromQt(table.item(r, 2)->text()));
                EXPECT_FALSE(dialog.Editor().RowChanged(static_cast<size_t>(r))) << r;
            }
            EXPECT_FALSE(dialog.Editor().Modified());
            ClickClose(dialog);
            EXPECT_TRUE(host.asked.empty());
            EXPECT_FALSE(dialog.isVisible());
        }
        InventoryEditorDialog dialog(editor, host, nullptr);
        ASSERT_TRUE(dialog.SaveInventory());
        EXPECT_EQ(c.Text, test::ReadWholeFile(path));
        dialog.Table()
            .item(static_cast<int>(c.EditRow), static_cast<int>(c.EditColumn))
            ->setText(ToQt(c.EditTyped));
        EXPECT_EQ(QString(), dialog.ErrorText());
        ASSERT_TRUE(dialog.SaveInventory());
        EXPECT_EQ(c.Edited, test::ReadWholeFile(path));
        EXPECT_TRUE(host.asked.empty());
    }
}

}  // namespace
}  // namespace velt::apptest
