// The menu bar, the toolbar and the five popups as the user sees them, compared with the program's
// published layout written out here as data.
#include <QMenuBar>
#include <QToolButton>
#include <map>
#include <set>
#include <vector>

#include "AppFixture.h"
#include "commands/ItemActions.h"
#include "model/ItemTag.h"

namespace velt::apptest {
namespace {

// One entry: id (0 = separator), text, prompt, tooltip, shortcut. nullptr means none.
struct Entry {
    // A value of -1 marks an entry without a command id to compare, such as a submenu or the
    // placeholder of an empty recent list. ExpectEntries then leaves out the id, the tooltip and
    // the What's This text.
    int Id;
    // Null leaves the text unchecked, as in the toolbar's rows.
    const char* Text;
    // Null demands an empty status tip, unlike a null Text, which skips the check. "*" accepts any
    // wording that is not empty.
    const char* Prompt;
    // Null leaves the tooltip unchecked.
    const char* Tooltip;
    // Null demands that the action has no shortcut, so a key added to a command without an entry
    // here fails the test.
    const char* Shortcut;
};
// ExpectEntries looks at nothing but the id of a separator, so the other fields can stay null.
constexpr Entry Sep{0, nullptr, nullptr, nullptr, nullptr};

// One menu of the bar with its entries from top to bottom. Separators count as entries, because
// the number and the position of the actions are compared as well.
struct MenuData {
    // cppcheck-suppress unusedStructMember ; read where the tests walk Menus()
    const char* Title;
    // cppcheck-suppress unusedStructMember ; read where the tests walk Menus()
    std::vector<Entry> Entries;
};

// clang-format off
const std::vector<MenuData>& Menus() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the tests can index it repeatedly.
    static const std::vector<MenuData> table = {
    {"&File", {
        {57601, "&Open", "Open an existing RIO Configuration", "Open", "Ctrl+O"},
        {57600, "&New", "Create a new RIO Configuration", "New", "Ctrl+N"},
        {57603, "&Save", "Save the current RIO Configuration", "Save", "Ctrl+S"},
        {57604, "Save &As", "Save the current RIO Configuration with a new name", "Save As", nullptr},
        Sep,
        {32840, "Archive &Templates", "Archive templates to project directory", "Archive Templates", nullptr},
        {32841, "Archive Template Chec&k", "Compare project templates with system templates", "Check Templates", nullptr},
        Sep,
        {32901, "Export &Report...", "Write the I/O report of the configuration as a web page", "Export Report", "Ctrl+Shift+E"},
        {32902, "&Print Report...", "Print the I/O report of the configuration", "Print Report", "Ctrl+P"},
        Sep,
        {-1, "P&lant", nullptr, nullptr, nullptr},
        Sep,
        {57665, "E&xit", "Quit the application", "Exit", nullptr},
        {-1, "Recent File", nullptr, nullptr, nullptr}}},
    {"&Edit", {
        {57643, "&Undo", "Undo the last change to the configuration", "Undo", "Ctrl+Z"},
        {57644, "&Redo", "Redo the change that was undone", "Redo", "Ctrl+Y"}}},
    {"&Configure", {
        {32804, "&AutoConfigure", "Autoconfigure from online Remote I/O network", "Autoconfigure", nullptr},
        Sep,
        {139, "&Upload Configuration", "Upload Configuration from VELT-AB-RIO Adapter Module", "Upload Config From Module", nullptr},
        {32801, "&Download Configuration", "Download Configuration to VELT-AB-RIO Module", "Download Config To Module", nullptr},
        Sep,
        {32900, "Co&mpare with Module...", "Compare the configuration with the one stored in the VELT-AB-RIO module", "Compare With Module", "Ctrl+Shift+M"}}},
    {"Ma&p", {
        {32805, "Auto &Map Any Unassigned", "Auto-address any unassigned items", "Auto-Address", nullptr},
        {32835, "&Re-Map All", "Remap all items", "Remap All", nullptr},
        {32834, "&Clear All Mappings", "Clear all mappings", "Clear mappings", nullptr}}},
    {"Co&mmunication", {
        {32788, "Select VELT IP Address", "Choose an VELT-AB-RIO Module by Selecting the IP Address", "Select VELT IP", nullptr}}},
    {"Mo&nitor", {
        {32791, "Discrete Monitored &Outputs", "Monitor VELT-AB-RIO Discrete Monitored Output Values", "Monitor Discrete Monitored Outputs", nullptr},
        {32790, "Discrete Monitored &Inputs", "Monitor VELT-AB-RIO Discrete Monitored Input Values", "Monitor Discrete Monitored Inputs", nullptr},
        {32844, "Discrete &Active Inputs", "Monitor VELT-AB-RIO Discrete Active Input Values", "Monitor Discrete Active Inputs", nullptr},
        {32795, "&Diagnostic Counters", "Monitor VELT-AB-RIO Diagnostic Counters", "Monitor Diagnostic Counters", nullptr}}},
    {"&Tools", {
        {32836, "&Export Alias File...", "Export aliases", "Export Aliases", nullptr},
        {32845, "Export Scanner Configuration File...", nullptr, nullptr, nullptr}}},
    {"&View", {
        {59392, "&Toolbar", "Show or hide the toolbar", "Toggle ToolBar", nullptr},
        {59393, "&Status Bar", "Show or hide the status bar", "Toggle StatusBar", nullptr},
        {32903, "&Block Map", "Show or hide the map of the scheduled blocks", "Toggle Block Map", "Ctrl+B"}}},
    {"&Help", {
        {57667, "&Help Topics", "List Help topics", "Help Topics", nullptr},
        {57670, "Help for This &Window", "Display help for current task or command", "Help", "F1"},
        Sep,
        // The About prompt is left to the program: only its id, text and tooltip are fixed.
        {57664, "&About VeltAbRioCfgAdpt...", "*", "About", nullptr}}},
    };
    return table;
}

// The toolbar from left to right. Its buttons show icons, so the rows give no text and rely on the
// id, prompt, tooltip and shortcut. The ids are those of the menu commands, apart from 57669,
// which stands in no menu table here.
const std::vector<Entry>& Toolbar() {
    static const std::vector<Entry> table = {
    {57603, nullptr, "Save the current RIO Configuration", "Save", "Ctrl+S"},
    {57643, nullptr, "Undo the last change to the configuration", "Undo", "Ctrl+Z"},
    {57644, nullptr, "Redo the change that was undone", "Redo", "Ctrl+Y"}, Sep,
    {139, nullptr, "Upload Configuration from VELT-AB-RIO Adapter Module", "Upload Config From Module", nullptr},
    {32801, nullptr, "Download Configuration to VELT-AB-RIO Module", "Download Config To Module", nullptr}, Sep,
    {32804, nullptr, "Autoconfigure from online Remote I/O network", "Autoconfigure", nullptr},
    {32805, nullptr, "Auto-address any unassigned items", "Auto-Address", nullptr}, Sep,
    {32790, nullptr, "Monitor VELT-AB-RIO Discrete Monitored Input Values", "Monitor Discrete Monitored Inputs", nullptr},
    {32791, nullptr, "Monitor VELT-AB-RIO Discrete Monitored Output Values", "Monitor Discrete Monitored Outputs", nullptr},
    {32795, nullptr, "Monitor VELT-AB-RIO Diagnostic Counters", "Monitor Diagnostic Counters", nullptr}, Sep,
    {57669, nullptr, "Display help for clicked on buttons, menus and windows", "Help", "Shift+F1"},
    };
    return table;
}

// The tag is put into the model's SelItem before the popup is asked for, so it has to name an item
// that exists in the small example plant.
struct PopupData {
    uint32_t Tag;  // the item right-clicked in the small example plant
    std::vector<Entry> Entries;
};

// One case for each kind of popup. Module slots appear twice because the popup depends on the
// module: slot 4 holds a block transfer module and gets five entries, slot 0 gets the properties
// entry alone. EveryCommandIsReachable walks this table too, so a row taken out here also narrows
// what that test can reach.
const std::vector<PopupData>& Popups() {
    static const std::vector<PopupData> table = {
    {kRootTag, {
        {32806, "VELT-AB-RIO &Properties...", "Display VELT-AB-RIO module properties dialog", "VELT-AB-RIO Module Properties", nullptr},
        {32814, "&Add Rack...", "Add a rack", "Add Rack", nullptr},
        {32801, "&Download to Module", "Download Configuration to VELT-AB-RIO Module", "Download Config To Module", nullptr},
        {32795, "&Monitor Diagnostics", "Monitor VELT-AB-RIO Diagnostic Counters", "Monitor Diagnostic Counters", nullptr}}},
    {ItemTag(ItemKind::Rack, 3), {
        {32791, "Monitor Discrete Monitored &Outputs", "Monitor VELT-AB-RIO Discrete Monitored Output Values", "Monitor Discrete Monitored Outputs", nullptr},
        {32790, "Monitor Discrete Monitored &Inputs", "Monitor VELT-AB-RIO Discrete Monitored Input Values", "Monitor Discrete Monitored Inputs", nullptr},
        {32844, "Monitor Discrete Ac&tive Inputs", "Monitor VELT-AB-RIO Discrete Active Input Values", "Monitor Discrete Active Inputs", nullptr},
        {32817, "&Add Rack...", "Add a partial rack to the current rack", "Add Partial Rack", nullptr},
        {32810, "&Delete Rack(s)", "Delete a rack", "Delete rack", nullptr},
        {32807, "Rack Map Discretes - Assign &Manually...", "Map rack discrete data", "Map Rack Discretes", nullptr},
        {32837, "Rack Map Discretes - &Clear", "Clear rack discrete mappings", "Clear Rack Mappings", nullptr}}},
    {ItemTag(ItemKind::PartialRack, 12), {
        {32850, "&Resize Partial Rack", nullptr, nullptr, nullptr},
        {32816, "&Delete Partial Rack", "Delete partial rack", "Delete Partial Rack", nullptr}}},
    {ItemTag(ItemKind::ModuleSlot, 4), {
        {32811, "Module &Properties...", "Display module properties", "Module Properties", nullptr},
        {32792, "&Monitor BT Module", "Monitor Module's Data, Status and Diagnostics", "Monitor Module", nullptr},
        {32838, "BT Module Velt Map - &Assign Manually...", "Assign block transfer module mapping", "Map BT Module Data", nullptr},
        {32839, "BT Module Velt Map - &Clear", "Clear block transfer module data mapping", "Clear BT Module Mapping", nullptr},
        {32843, "&Delete BT Module", "Delete block transfer module", "Delete BT Module", nullptr}}},
    {ItemTag(ItemKind::ModuleSlot, 0), {
        {32811, "Module &Properties...", "Display module properties", "Module Properties", nullptr}}},
    };
    return table;
}
// clang-format on

QString Text(const char* s) {
    // A null pointer gives a null QString, which Qt treats as equal to an empty one. That is how a
    // null Prompt or Shortcut comes to mean "must be empty".
    return s ? QString::fromLatin1(s) : QString();
}

// Compares the actions of a menu, toolbar or popup with the expected entries, one by one.
void ExpectEntries(const QList<QAction*>& actions, const std::vector<Entry>& expected, const char* where) {
    // A different count ends the comparison here, since the loop indexes both lists with the same
    // i. The assertion leaves this function only; the calling test goes on with its next check.
    ASSERT_EQ(expected.size(), static_cast<size_t>(actions.size())) << where;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Entry& e = expected[i];
        const QAction* a = actions[static_cast<qsizetype>(i)];
        // Adds the place and the entry's index to each failure below, as the same lines run for
        // all menus, the toolbar and the popups.
        SCOPED_TRACE(testing::Message() << where << " entry " << i);
        EXPECT_EQ(e.Id == 0, a->isSeparator());
        // A separator has no text, prompt or key to compare. The check above works both ways: a
        // command where a separator is expected fails as well.
        if (e.Id == 0) continue;
        if (e.Id > 0) {
            EXPECT_EQ(e.Id, a->data().toInt());
        }
        if (e.Text) {
            EXPECT_EQ(Text(e.Text), a->text());
        }
        // The "*" has to be tested before the plain comparison, which would otherwise look for a
        // status tip made of that one character.
        if (e.Prompt && std::string(e.Prompt) == "*")
            EXPECT_FALSE(a->statusTip().isEmpty());
        else
            EXPECT_EQ(Text(e.Prompt), a->statusTip());
        // Qt gives an action without a tooltip its text as tooltip; such commands have no button.
        if (e.Id > 0 && e.Tooltip) {
            EXPECT_EQ(Text(e.Tooltip), a->toolTip());
        }
        // This is the action's primary shortcut alone. A second key, such as Redo's Ctrl+Shift+Z,
        // passes unnoticed here and is checked in tests of its own.
        EXPECT_EQ(QKeySequence(Text(e.Shortcut)), a->shortcut());
        // Each real command must have a What's This text; submenus and placeholders are let off.
        if (e.Id > 0) {
            EXPECT_FALSE(a->whatsThis().isEmpty());
        }
    }
}

// Each test starts the program anew with its own temporary settings file, so without
// OpenSmallPlant there is no recent file and no step to undo.
class CommandLayoutTest : public AppFixture {
  protected:
    // Needed before a test selects racks or modules. Opening also enters the file in the recent
    // list, which changes the end of the File menu.
    void OpenSmallPlant() {
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
    }
};

// No file is opened first: the expected layout is that of a fresh start, with the "Recent File"
// placeholder in place and Undo and Redo greyed.
TEST_F(CommandLayoutTest, MenuBarMatchesTheLayout) {
    const QList<QAction*> menus = Frame().menuBar()->actions();
    ASSERT_EQ(Menus().size(), static_cast<size_t>(menus.size()));
    for (size_t m = 0; m < Menus().size(); ++m) {
        QAction* menuAction = menus[static_cast<qsizetype>(m)];
        EXPECT_EQ(Text(Menus()[m].Title), menuAction->text());
        // Asserted and not just expected, because the next line goes through the pointer.
        ASSERT_NE(nullptr, menuAction->menu());
        ExpectEntries(menuAction->menu()->actions(), Menus()[m].Entries, Menus()[m].Title);
    }
    // The placeholder of the empty recent-file list and Undo/Redo without a step are greyed; everything
    // else is enabled.
    const std::set<QString> greyed = {QStringLiteral("Recent File"), QStringLiteral("&Undo"),
                                      QStringLiteral("&Redo")};
    // The comparison holds in both directions: a greyed entry outside the set fails, and so does
    // an enabled one in it. Entries are known by their text, so renaming one of the three means
    // changing the set.
    for (QAction* menuAction : menus)
        for (QAction* a : menuAction->menu()->actions())
            EXPECT_EQ(!greyed.contains(a->text()), a->isEnabled()) << a->text().toStdString();
    // File > Plant: the inventories' commands, then the recent inventories (none yet: the placeholder).
    QMenu* plant = menus.front()->menu()->actions()[11]->menu();
    // Index 11 counts the separators: eight commands and three separators, at 4, 7 and 10, stand
    // before Plant. An entry added above it in the File menu moves the index.
    ASSERT_NE(nullptr, plant);
    // The submenu needs its own comparison, since ExpectEntries does not descend into the menus of
    // the entries it checks.
    ExpectEntries(plant->actions(),
                  {{32910, "Open &Inventory...", "Open a plant's inventory in the Plant window",
                    "Open Inventory", nullptr},
                   {32911, "&New Inventory...", "Start a new plant inventory", "New Inventory", nullptr},
                   {32912, "&Add This Module to a Plant...",
                    "Add the configuration's module to a plant's inventory", "Add to Plant", nullptr},
                   Sep,
                   {-1, "Recent Inventory", nullptr, nullptr, nullptr}},
                  "File > Plant");
    // Three commands and a separator come first, so index 4 is the placeholder.
    EXPECT_FALSE(plant->actions()[4]->isEnabled());
    // The order counts: Ctrl+Y must be first, as that is the one the menu and toolbar tables see
    // as the shortcut.
    EXPECT_EQ((QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}),
              Frame().Actions().Action(57644)->shortcuts());
}

TEST_F(CommandLayoutTest, RecentFilesFollowExitAtTheEndOfTheFileMenu) {
    OpenSmallPlant();
    QMenu* file = Frame().menuBar()->actions().front()->menu();
    const QList<QAction*> actions = file->actions();
    // The same 15 as in the table with the placeholder: the first recent file takes its place and
    // is not added after it. Exit stays at 13, behind Plant at 11 and a separator.
    ASSERT_EQ(15, actions.size());
    EXPECT_EQ(QStringLiteral("E&xit"), actions[13]->text());
    // The digit is the entry's access key. The folder in between depends on where the sources lie,
    // so only the start and the end of the text are compared.
    EXPECT_TRUE(actions[14]->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(actions[14]->text().endsWith(QStringLiteral("small-plant.VeltAbRioAdpt")));
    EXPECT_EQ(QStringLiteral("Open this document"), actions[14]->statusTip());
    EXPECT_TRUE(actions[14]->isEnabled());
}

TEST_F(CommandLayoutTest, ToolbarMatchesTheLayoutWithSixteenPixelButtons) {
    ExpectEntries(Frame().ToolBar().actions(), Toolbar(), "toolbar");
    EXPECT_EQ(QSize(16, 16), Frame().ToolBar().iconSize());
    for (QAction* a : Frame().ToolBar().actions())
        if (!a->isSeparator()) {
            // The table has no field for icons, and a button without one would have nothing to
            // show, so this is checked apart.
            EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
        }
}

TEST_F(CommandLayoutTest, PopupsMatchTheLayout) {
    OpenSmallPlant();
    for (const PopupData& p : Popups()) {
        // The selection is set in the model directly, without a click in the tree;
        // PopupForSelection builds the menu to suit it.
        Model().SelItem = p.Tag;
        auto menu = Frame().PopupForSelection();
        // Tags are printed in hexadecimal.
        ASSERT_NE(nullptr, menu) << std::hex << p.Tag;
        ExpectEntries(menu->actions(), p.Entries, "popup");
    }
}

TEST_F(CommandLayoutTest, AddPartialRackIsGreyedOnlyForAFullRack) {
    OpenSmallPlant();
    // Racks 0 and 2 stand for the full ones and rack 3 for one with room left.
    for (auto [rack, enabled] : {std::pair{0, false}, std::pair{2, false}, std::pair{3, true}}) {
        Model().SelItem = ItemTag(ItemKind::Rack, rack);
        auto menu = Frame().PopupForSelection();
        ASSERT_NE(nullptr, menu);
        // The left side is the state each entry should have. For any id but 32817 it is true, so
        // the entry must be enabled; for 32817 it is the row's flag. On rack 0 that makes 32817
        // greyed while 32810, the delete entry, stays enabled.
        for (QAction* a : menu->actions())
            EXPECT_EQ(a->data().toInt() != 32817 || enabled, a->isEnabled())
                << "rack " << rack << " " << a->text().toStdString();
    }
}

TEST_F(CommandLayoutTest, NoShortcutIsUsedTwiceAndTheKeysAreThePublishedOnes) {
    std::map<QString, int> keys;
    // The search goes through all levels below the frame and meets each action object once,
    // however many menus and bars show it. A command in both the File menu and the toolbar is
    // therefore not counted as a double use.
    for (QAction* a : Frame().findChildren<QAction*>()) {
        // All keys of an action are taken, so Redo adds two entries to the map.
        for (const QKeySequence& shortcut : a->shortcuts()) {
            // The portable form spells keys alike on all platforms and in all languages, which the
            // literals below depend on.
            const QString key = shortcut.toString(QKeySequence::PortableText);
            // The text after the check is put together only on a failure, when the key is already
            // in the map, so keys[key] names the earlier owner and adds no empty entry.
            EXPECT_EQ(0u, keys.count(key))
                << key.toStdString() << " on " << a->data().toInt() << " and " << keys[key];
            keys[key] = a->data().toInt();
        }
    }
    const std::map<QString, int> expected = {{QStringLiteral("Ctrl+N"), 57600},
                                             {QStringLiteral("Ctrl+O"), 57601},
                                             {QStringLiteral("Ctrl+S"), 57603},
                                             {QStringLiteral("Ctrl+Z"), 57643},
                                             {QStringLiteral("Ctrl+Y"), 57644},
                                             {QStringLiteral("Ctrl+Shift+Z"), 57644},
                                             {QStringLiteral("F1"), 57670},
                                             {QStringLiteral("Shift+F1"), 57669},
                                             // Keys of the commands this program adds.
                                             {QStringLiteral("Ctrl+B"), 32903},
                                             {QStringLiteral("Ctrl+P"), 32902},
                                             {QStringLiteral("Ctrl+Shift+E"), 32901},
                                             {QStringLiteral("Ctrl+Shift+M"), 32900}};
    // Comparing whole maps finds a missing key, an extra one and a key on the wrong command at
    // once.
    EXPECT_EQ(expected, keys);
}

TEST_F(CommandLayoutTest, EveryCommandIsReachable) {
    // From the menus, the toolbar, a key or a popup of some item of the small example plant.
    OpenSmallPlant();
    // Gathers the ids from all the ways in. Actions without an id may put a 0 in the set, which
    // does no harm, as the set is only asked for ids of the command table.
    std::set<int> reachable;
    for (QAction* m : Frame().menuBar()->actions())
        for (QAction* a : m->menu()->actions()) {
            reachable.insert(a->data().toInt());
            // One level of submenus is enough for File > Plant; a deeper one would need a further
            // loop.
            if (a->menu())
                for (QAction* sub : a->menu()->actions()) reachable.insert(sub->data().toInt());
        }
    for (QAction* a : Frame().ToolBar().actions()) reachable.insert(a->data().toInt());
    // A command can have a key without standing in any menu, so the table is searched for those as
    // well.
    for (const CommandInfo& c : CommandTable())
        if (QAction* a = Frame().Actions().Action(c.Id); a && !a->shortcut().isEmpty())
            reachable.insert(c.Id);
    for (const PopupData& p : Popups()) {
        // A popup offers only what suits the selected item, so each kind of item is selected in
        // turn.
        Model().SelItem = p.Tag;
        for (QAction* a : Frame().PopupForSelection()->actions()) reachable.insert(a->data().toInt());
    }
    for (const CommandInfo& c : CommandTable()) {
        // A set holds an id once at most, so the count is 1 or 0, and a 0 means a command the user
        // has no way to call.
        EXPECT_EQ(1u, reachable.count(c.Id)) << c.Id;
    }
}

}  // namespace
}  // namespace velt::apptest
