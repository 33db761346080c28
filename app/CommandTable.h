#pragma once

#include <string>
#include <vector>

// The ids of the program's commands.
namespace Cmd {
enum : int {
    FileOpen = 57601,
    FileNew = 57600,
    FileSave = 57603,
    FileSaveAs = 57604,
    EditUndo = 57643,
    EditRedo = 57644,
    ArchiveTemplates = 32840,
    ArchiveCheck = 32841,
    ExportReport = 32901,
    PrintReport = 32902,
    AppExit = 57665,
    RecentFileFirst = 57616,
    RecentFileLast = 57625,
    AutoConfigure = 32804,
    Upload = 139,
    Download = 32801,
    CompareModule = 32900,
    AutoMap = 32805,
    ReMapAll = 32835,
    ClearAllMaps = 32834,
    SelectIp = 32788,
    MonDiscMonOut = 32791,
    MonDiscMonInp = 32790,
    MonDiscActInp = 32844,
    MonDiag = 32795,
    ExportAliases = 32836,
    ExportScanner = 32845,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    ViewBlockMap = 32903,
    HelpTopics = 57667,
    AppAbout = 57664,
    ContextHelp = 57669,
    Help = 57670,
    ModuleProperties = 32806,
    AddRack = 32814,
    AddPartialRack = 32817,
    DeleteRacks = 32810,
    MapRackManually = 32807,
    ClearRackMaps = 32837,
    ResizePartialRack = 32850,
    DeletePartialRack = 32816,
    IoModuleProperties = 32811,
    MonitorBtModule = 32792,
    MapBtManually = 32838,
    ClearBtMap = 32839,
    DeleteBtModule = 32843,
    PlantOpenInventory = 32910,
    PlantNewInventory = 32911,
    PlantAddModule = 32912,
    PlantRecentFirst = 32920,
    PlantRecentLast = 32929,
};
// In a menu's layout: the Plant submenu (its entries and recent inventories are the frame's own).
inline constexpr int kPlantSubmenu = -2;
}  // namespace Cmd

// One command: its texts and keys, written here once. Menus, the toolbar and the popups are lists of
// ids that take their texts from this table.
struct CommandInfo {
    int Id;
    const char* MenuText;   // the main menu's text; nullptr when the command has no menu entry
    const char* PopupText;  // the context menu's text where it differs, else nullptr
    const char* Prompt;     // the status-bar prompt while the entry is highlighted
    const char* Tooltip;    // the toolbar button's tooltip
    const char* WhatsThis;  // the short explanation of context help
    const char* Shortcut;   // key sequences in portable text, "; " between two, or nullptr
    int Icon;               // the toolbar picture (ToolbarIcons.h), or -1
};

const std::vector<CommandInfo>& CommandTable();
const CommandInfo* FindCommand(int id);
// The command's name as an undo step names it: its menu (else popup) text without '&' and "...".
std::string StepName(const CommandInfo& info);

// A menu or popup: the command ids in order; 0 is a separator line.
struct MenuLayout {
    const char* Title;
    std::vector<int> Items;
};

const std::vector<MenuLayout>& MainMenuLayout();
// The toolbar's buttons in order; 0 is a gap.
const std::vector<int>& ToolbarLayout();

// The context popups.
enum class Popup { Root, Rack, RackMg, ModuleBT, ModuleDisc };
const std::vector<int>& PopupLayout(Popup popup);

// The text shown for the recent file n (0-9) of the File menu.
inline constexpr const char* kRecentFilePlaceholder = "Recent File";
inline constexpr const char* kRecentInventoryPlaceholder = "Recent Inventory";
