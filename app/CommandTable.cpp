/*
 * Holds the command texts and the order in which menus, toolbar and popups show them. The layouts
 * carry bare ids, and an id is the key that joins them to a row of CommandTable, to the actions
 * built by CommandActions and to the cases of CommandRouter. A new command therefore needs its id
 * in the enum, a row here, a place in a layout and a route. Each table is a constant static that
 * is filled on the first call and then handed out by reference, so callers may keep references and
 * pointers into it while the program runs.
 */
#include "CommandTable.h"

#include <algorithm>

#include "icons/ToolbarIcons.h"

// The tables are built on first use, not before main, where a failed allocation could not be caught.
// clang-format off
const std::vector<CommandInfo>& CommandTable() {
    using namespace Cmd;
    // Fields follow the order of CommandInfo, and adjacent string literals join into one, so a
    // lost comma merges two fields. An id may appear once only: FindCommand stops at the first
    // match, whereas CommandActions keeps the last action made. A row with both a menu and a popup
    // text, such as Download, gets a second action without a shortcut. ContextHelp has neither
    // text, so its action is labelled with the tooltip, "Help". A null prompt or tooltip, as in
    // ExportScanner, shows nothing. "Ctrl+Y; Ctrl+Shift+Z" gives Redo two key sequences; shortcuts
    // apply to the whole application, so no two rows may share one.
    static const std::vector<CommandInfo> table = {
    {FileOpen, "&Open", nullptr, "Open an existing RIO Configuration", "Open",
     "Opens a configuration file (.VeltAbRioAdpt) and shows it in the tree.", "Ctrl+O", -1},
    {FileNew, "&New", nullptr, "Create a new RIO Configuration", "New",
     "Starts a new, empty configuration.", "Ctrl+N", -1},
    {FileSave, "&Save", nullptr, "Save the current RIO Configuration", "Save",
     "Saves the configuration to its file; a configuration never saved asks for a name.", "Ctrl+S",
     ToolIcon::Save},
    {EditUndo, "&Undo", nullptr, "Undo the last change to the configuration", "Undo",
     "Takes back the last change to the configuration; the menu entry names it.", "Ctrl+Z", ToolIcon::Undo},
    {EditRedo, "&Redo", nullptr, "Redo the change that was undone", "Redo",
     "Makes the last undone change again; the menu entry names it.", "Ctrl+Y; Ctrl+Shift+Z", ToolIcon::Redo},
    {FileSaveAs, "Save &As", nullptr, "Save the current RIO Configuration with a new name", "Save As",
     "Saves the configuration under a new file name.", nullptr, -1},
    {ArchiveTemplates, "Archive &Templates", nullptr, "Archive templates to project directory",
     "Archive Templates",
     "Copies the template of every BT module of the configuration into the folder of its file.", nullptr, -1},
    {ArchiveCheck, "Archive Template Chec&k", nullptr, "Compare project templates with system templates",
     "Check Templates",
     "Compares the templates kept beside the configuration file with the program's templates.", nullptr, -1},
    {ExportReport, "Export &Report...", nullptr, "Write the I/O report of the configuration as a web page",
     "Export Report", "Writes the configuration's I/O list (racks, slots, addresses and the block map) as an "
     "HTML page, for a browser or another program.", "Ctrl+Shift+E", -1},
    {PrintReport, "&Print Report...", nullptr, "Print the I/O report of the configuration", "Print Report",
     "Shows the configuration's I/O list in a print preview, from which it is printed.", "Ctrl+P", -1},
    {PlantOpenInventory, "Open &Inventory...", nullptr, "Open a plant's inventory in the Plant window",
     "Open Inventory", "Opens the Plant window of an inventory: every module of the plant in a row with its "
     "state against its approved file, its last check, backup and change, its history and the restore.",
     nullptr, -1},
    {PlantNewInventory, "&New Inventory...", nullptr, "Start a new plant inventory", "New Inventory",
     "Writes a new, empty inventory (its header line only) and opens its Plant window.", nullptr, -1},
    {PlantAddModule, "&Add This Module to a Plant...", nullptr,
     "Add the configuration's module to a plant's inventory", "Add to Plant",
     "Opens a plant's inventory with this configuration's module as a new row: its name, the address the "
     "online commands use and this file as its approved file.", nullptr, -1},
    {AppExit, "E&xit", nullptr, "Quit the application", "Exit",
     "Closes the program; a changed configuration is offered for saving first.", nullptr, -1},
    {AutoConfigure, "&AutoConfigure", nullptr, "Autoconfigure from online Remote I/O network", "Autoconfigure",
     "Builds a new configuration from the racks and BT modules the module hears on the RIO network, "
     "maps it and writes it to the module.", nullptr, ToolIcon::AutoConfigure},
    {Upload, "&Upload Configuration", nullptr, "Upload Configuration from VELT-AB-RIO Adapter Module",
     "Upload Config From Module", "Replaces the configuration with the one stored in the module.", nullptr,
     ToolIcon::Upload},
    {Download, "&Download Configuration", "&Download to Module", "Download Configuration to VELT-AB-RIO Module",
     "Download Config To Module", "Writes the configuration into the module.", nullptr, ToolIcon::Download},
    {CompareModule, "Co&mpare with Module...", nullptr,
     "Compare the configuration with the one stored in the VELT-AB-RIO module", "Compare With Module",
     "Reads the module's configuration and lists, item by item, where it differs from this one. Nothing in "
     "this configuration changes.", "Ctrl+Shift+M", -1},
    {AutoMap, "Auto &Map Any Unassigned", nullptr, "Auto-address any unassigned items", "Auto-Address",
     "Gives every rack and BT module without an address the first free words of the scheduled blocks.",
     nullptr, ToolIcon::AutoMap},
    {ReMapAll, "&Re-Map All", nullptr, "Remap all items", "Remap All",
     "Clears every address, after confirmation, and assigns all of them again.", nullptr, -1},
    {ClearAllMaps, "&Clear All Mappings", nullptr, "Clear all mappings", "Clear mappings",
     "Removes every scheduled-block address, after confirmation.", nullptr, -1},
    {SelectIp, "Select VELT IP Address", nullptr, "Choose an VELT-AB-RIO Module by Selecting the IP Address",
     "Select VELT IP", "Sets the IP address of the module that the online commands talk to.", nullptr, -1},
    {MonDiscMonOut, "Discrete Monitored &Outputs", "Monitor Discrete Monitored &Outputs",
     "Monitor VELT-AB-RIO Discrete Monitored Output Values", "Monitor Discrete Monitored Outputs",
     "Starts the discrete monitor for the monitored outputs.", nullptr, ToolIcon::MonitorOutputs},
    {MonDiscMonInp, "Discrete Monitored &Inputs", "Monitor Discrete Monitored &Inputs",
     "Monitor VELT-AB-RIO Discrete Monitored Input Values", "Monitor Discrete Monitored Inputs",
     "Starts the discrete monitor for the monitored inputs.", nullptr, ToolIcon::MonitorInputs},
    {MonDiscActInp, "Discrete &Active Inputs", "Monitor Discrete Ac&tive Inputs",
     "Monitor VELT-AB-RIO Discrete Active Input Values", "Monitor Discrete Active Inputs",
     "Starts the discrete monitor for the active inputs.", nullptr, -1},
    {MonDiag, "&Diagnostic Counters", "&Monitor Diagnostics", "Monitor VELT-AB-RIO Diagnostic Counters",
     "Monitor Diagnostic Counters", "Starts the monitor of the module's diagnostic counters.", nullptr,
     ToolIcon::MonitorDiagnostics},
    {ExportAliases, "&Export Alias File...", nullptr, "Export aliases", "Export Aliases",
     "Writes an RSLogix 5000 alias file that names every mapped data word.", nullptr, -1},
    {ExportScanner, "Export Scanner Configuration File...", nullptr, nullptr, nullptr,
     "Writes a configuration file for the companion scanner module.", nullptr, -1},
    {ViewToolbar, "&Toolbar", nullptr, "Show or hide the toolbar", "Toggle ToolBar",
     "Shows or hides the toolbar.", nullptr, -1},
    {ViewStatusBar, "&Status Bar", nullptr, "Show or hide the status bar", "Toggle StatusBar",
     "Shows or hides the status bar.", nullptr, -1},
    {ViewBlockMap, "&Block Map", nullptr, "Show or hide the map of the scheduled blocks", "Toggle Block Map",
     "Shows or hides the block map: the 15 input and 15 output blocks of the controller, each word in the "
     "colour of the rack or BT module that uses it. Point at a word to see its item and address; click it "
     "to select the item in the tree.",
     "Ctrl+B", -1},
    {HelpTopics, "&Help Topics", nullptr, "List Help topics", "Help Topics", "Opens the user guide.", nullptr,
     -1},
    {AppAbout, "&About VeltAbRioCfgAdpt...", nullptr, "Display program information and version number",
     "About", "Shows the program's version.", nullptr, -1},
    {ContextHelp, nullptr, nullptr, "Display help for clicked on buttons, menus and windows", "Help",
     "Click this, then any button, menu item or window to learn what it does.", "Shift+F1",
     ToolIcon::ContextHelp},
    {Help, "Help for This &Window", nullptr, "Display help for current task or command", "Help",
     "Opens the user guide at the topic of the current window.", "F1", -1},
    {ModuleProperties, nullptr, "VELT-AB-RIO &Properties...", "Display VELT-AB-RIO module properties dialog",
     "VELT-AB-RIO Module Properties", "Edits the module's name, baud rate and options.", nullptr, -1},
    {AddRack, nullptr, "&Add Rack...", "Add a rack", "Add Rack", "Adds a rack, or a partial rack of it.",
     nullptr, -1},
    {AddPartialRack, nullptr, "&Add Rack...", "Add a partial rack to the current rack", "Add Partial Rack",
     "Adds a partial rack to this rack; greyed when all eight I/O groups are in use.", nullptr, -1},
    {DeleteRacks, nullptr, "&Delete Rack(s)", "Delete a rack", "Delete rack",
     "Deletes every partial rack of this rack, after confirmation.", nullptr, -1},
    {MapRackManually, nullptr, "Rack Map Discretes - Assign &Manually...", "Map rack discrete data",
     "Map Rack Discretes", "Chooses by hand where the rack's discrete data lies in the scheduled blocks.",
     nullptr, -1},
    {ClearRackMaps, nullptr, "Rack Map Discretes - &Clear", "Clear rack discrete mappings",
     "Clear Rack Mappings", "Removes the rack's three addresses, after confirmation.", nullptr, -1},
    {ResizePartialRack, nullptr, "&Resize Partial Rack", nullptr, nullptr,
     "Changes the I/O groups that the partial rack covers, or its kind.", nullptr, -1},
    {DeletePartialRack, nullptr, "&Delete Partial Rack", "Delete partial rack", "Delete Partial Rack",
     "Deletes the partial rack, after confirmation.", nullptr, -1},
    {IoModuleProperties, nullptr, "Module &Properties...", "Display module properties", "Module Properties",
     "Makes the slot discrete or a BT module of a template's type, with its lengths.", nullptr, -1},
    {MonitorBtModule, nullptr, "&Monitor BT Module", "Monitor Module's Data, Status and Diagnostics",
     "Monitor Module", "Starts the monitor of this BT module.", nullptr, -1},
    {MapBtManually, nullptr, "BT Module Velt Map - &Assign Manually...", "Assign block transfer module mapping",
     "Map BT Module Data", "Chooses by hand where the BT module's data lies in the scheduled blocks.", nullptr,
     -1},
    {ClearBtMap, nullptr, "BT Module Velt Map - &Clear", "Clear block transfer module data mapping",
     "Clear BT Module Mapping", "Removes the BT module's two addresses, after confirmation.", nullptr, -1},
    {DeleteBtModule, nullptr, "&Delete BT Module", "Delete block transfer module", "Delete BT Module",
     "Makes the slot discrete again, after confirmation.", nullptr, -1},
};
    return table;
}
// clang-format on

const CommandInfo* FindCommand(int id) {
    const std::vector<CommandInfo>& commands = CommandTable();
    // A linear scan in table order; the rows are grouped by menu and not sorted by id, so a binary
    // search would not work here.
    auto it =
        std::find_if(commands.begin(), commands.end(), [id](const CommandInfo& c) { return c.Id == id; });
    // The pointer refers to the row inside the static table: the caller must not delete it. Null
    // comes back for ids without a row, among them the separator 0, kPlantSubmenu and the
    // recent-file ids.
    return it == commands.end() ? nullptr : &*it;
}

// clang-format off
const std::vector<MenuLayout>& MainMenuLayout() {
    using namespace Cmd;
    // Items appear in the order given, and each 0 draws a separator. kPlantSubmenu is negative and
    // has no row in CommandTable, so code that walks a menu must test for it and for 0 before
    // looking up an action. Ids listed here need a menu text, or the entry would show the popup's
    // wording. The letters after '&' in the nine titles (F, E, C, P, M, N, T, V, H) are all
    // different, so each Alt key opens one menu; a new title needs a free letter.
    static const std::vector<MenuLayout> layout = {
    {"&File", {FileOpen, FileNew, FileSave, FileSaveAs, 0, ArchiveTemplates, ArchiveCheck, 0, ExportReport, PrintReport, 0,
               kPlantSubmenu, 0, AppExit}},
    {"&Edit", {EditUndo, EditRedo}},
    {"&Configure", {AutoConfigure, 0, Upload, Download, 0, CompareModule}},
    {"Ma&p", {AutoMap, ReMapAll, ClearAllMaps}},
    {"Co&mmunication", {SelectIp}},
    {"Mo&nitor", {MonDiscMonOut, MonDiscMonInp, MonDiscActInp, MonDiag}},
    {"&Tools", {ExportAliases, ExportScanner}},
    {"&View", {ViewToolbar, ViewStatusBar, ViewBlockMap}},
    {"&Help", {HelpTopics, Help, 0, AppAbout}},
};
    return layout;
}
// clang-format on

// clang-format off
const std::vector<int>& ToolbarLayout() {
    using namespace Cmd;
    // The ids here are exactly the rows of CommandTable that name a ToolIcon. A command added with
    // Icon -1 would get no picture from CommandActions, so give it one first. ContextHelp has no
    // menu entry or popup, which leaves this button and Shift+F1 as its ways in.
    static const std::vector<int> layout = {FileSave, EditUndo, EditRedo, 0, Upload, Download, 0, AutoConfigure,
                                            AutoMap, 0, MonDiscMonInp, MonDiscMonOut, MonDiag, 0, ContextHelp};
    return layout;
}
// clang-format on

const std::vector<int>& PopupLayout(Popup popup) {
    using namespace Cmd;
    // Every list is a static of its own, built the first time its popup is asked for. The braces
    // around the cases keep the variables named layout apart. Unlike the main menu, these lists
    // hold no separators.
    switch (popup) {
        // Download and MonDiag are also in the main menu; here they should be shown through
        // CommandActions::PopupAction, which gives "Download to Module" and "Monitor Diagnostics"
        // instead of the main menu's wording.
        case Popup::Root: {
            static const std::vector<int> layout = {ModuleProperties, AddRack, Download, MonDiag};
            return layout;
        }
        // Uses AddPartialRack where the root popup uses AddRack. Both read "Add Rack...", but they
        // are separate commands with separate routes, so exchanging them would change what the
        // entry does without changing its text.
        case Popup::Rack: {
            static const std::vector<int> layout = {MonDiscMonOut,  MonDiscMonInp, MonDiscActInp,
                                                    AddPartialRack, DeleteRacks,   MapRackManually,
                                                    ClearRackMaps};
            return layout;
        }
        case Popup::RackMg: {
            static const std::vector<int> layout = {ResizePartialRack, DeletePartialRack};
            return layout;
        }
        // IoModuleProperties comes first here and is the sole entry for a discrete slot, since the
        // same command turns a slot from one kind into the other.
        case Popup::ModuleBT: {
            static const std::vector<int> layout = {IoModuleProperties, MonitorBtModule, MapBtManually,
                                                    ClearBtMap, DeleteBtModule};
            return layout;
        }
        // Leaves the switch for the list below it, which also serves a value outside the
        // enumerators, so the function returns a valid list on every path.
        case Popup::ModuleDisc:
            break;
    }
    static const std::vector<int> discLayout = {IoModuleProperties};
    return discLayout;
}

// The menu text wins over the popup text, so Download is named "Download Configuration" and not
// "Download to Module". For example, "Co&mpare with Module..." loses its '&' and then its three
// dots and becomes "Compare with Module". A command with neither text, such as ContextHelp, gives
// an empty name.
std::string StepName(const CommandInfo& info) {
    // The final "" matters: building a std::string from a null pointer is undefined behaviour.
    std::string name = info.MenuText ? info.MenuText : (info.PopupText ? info.PopupText : "");
    // Removes every '&', including both of a doubled "&&", which Qt would show as one ampersand.
    // No text in the table has such a pair; one that did would lose the sign in its step name.
    std::erase(name, '&');
    // ends_with is false for names shorter than three characters, so the subtraction cannot wrap
    // below zero.
    if (name.ends_with("...")) name.resize(name.size() - 3);
    return name;
}
