/*
 * Opens inventories in Plant windows, at most one for a path, and keeps the remembered places in
 * step with the stored settings. Opening by chooser, by creation or from the recent list ends in
 * Open, which raises a window that is already there or loads the inventory and makes one. windows_
 * finds a window by its path with native separators, and a window takes itself out when it is
 * destroyed. Changed places come back through Remember, which stores them and tells listeners.
 */
#include "plant/PlantWindows.h"

#include <QDir>

#include "AppSettings.h"
#include "QtText.h"
#include "host/Host.h"
#include "plant/Inventory.h"
#include "plant/InventoryEditor.h"
#include "plant/PlantWindow.h"
#include "platform/AtomicFile.h"

namespace {

velt::FileChooser InventoryChooser(const char* title) {
    velt::FileChooser chooser;
    chooser.Title = title;
    chooser.Filter = "Inventories (*.csv)|*.csv|All Files (*.*)|*.*||";
    chooser.DefaultExt = "csv";
    return chooser;
}

}  // namespace

PlantWindows::PlantWindows(AppSettings& store, velt::Host& host, QString templatesDir, QObject* parent)
    : QObject(parent), store_(store), host_(host), templatesDir_(std::move(templatesDir)) {
    places_.Assign(store_.LoadInventoryPlaces());
}

PlantWindows::~PlantWindows() {
    CloseAll();
}

// A closing window reports its size and columns through PlaceChanged, so the store must still
// exist here; the destructor calls this for the same reason.
void PlantWindows::CloseAll() {
    for (auto& [path, window] : windows_)
        if (window) window->close();  // saves its place; deletes itself
    windows_.clear();
}

// The path is brought to native separators as in Open, so "C:/plant/a.csv" and "C:\plant\a.csv"
// find the same window on Windows.
PlantWindow* PlantWindows::WindowOf(const QString& path) const {
    const auto it = windows_.find(FromQt(QDir::toNativeSeparators(path)));
    return it == windows_.end() ? nullptr : it->second.data();
}

// Stores and signals only when the list reports a change.
void PlantWindows::Remember(const velt::InventoryPlace& place) {
    if (places_.Remember(place)) {
        store_.SaveInventoryPlaces(places_.Entries());
        Q_EMIT PlacesChanged();
    }
}

// Returns null when the inventory does not read; the user has then been told, and nothing was
// remembered.
PlantWindow* PlantWindows::Open(const QString& given) {
    const QString path = QDir::toNativeSeparators(given);
    if (PlantWindow* open = WindowOf(path)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    const std::string key = FromQt(path);
    velt::Inventory inventory;
    if (auto error = velt::LoadInventory(key, velt::kDefaultModulePort, inventory, true)) {
        host_.Ask(*error, "Open Inventory", velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return nullptr;
    }
    // Copied before Remember below changes the list.
    const velt::InventoryPlace place = places_.Find(key);
    auto* window = new PlantWindow(std::move(inventory), place, templatesDir_);
    windows_[key] = window;
    connect(window, &PlantWindow::PlaceChanged, this, &PlantWindows::Remember);
    connect(window, &PlantWindow::OpenConfiguration, this, [this](const QString& file, bool copy) {
        if (OnOpenConfiguration) OnOpenConfiguration(file, copy);
    });
    // The key is captured by value, since the window is already being destroyed when this runs and
    // can't be asked for its path.
    connect(window, &QObject::destroyed, this, [this, key] { windows_.erase(key); });
    Remember(place);
    window->show();
    return window;
}

PlantWindow* PlantWindows::ChooseAndOpen() {
    velt::FileChooser chooser = InventoryChooser("Open Inventory");
    // Starts the chooser at the first remembered inventory, if there is one.
    if (!places_.Entries().empty()) chooser.InitialPath = places_.Entries().front().Path;
    const auto path = host_.ChooseOpenFile(chooser);
    return path ? Open(ToQt(*path)) : nullptr;
}

// Writes an inventory with just its header line and opens it like an existing one. If the write
// fails, nothing opens.
PlantWindow* PlantWindows::CreateAndOpen() {
    velt::FileChooser chooser = InventoryChooser("New Inventory");
    chooser.InitialPath = "plant.csv";
    chooser.ConfirmOverwrite = true;
    const auto path = host_.ChooseSaveFile(chooser);
    if (!path) return nullptr;
    // Atomically: an inventory chosen to be replaced is never left half written.
    std::string header = velt::kInventoryHeader;
    header += "\r\n";
    if (auto error = velt::WriteFileAtomically(*path, header)) {
        host_.Ask(*path + ": " + *error, "New Inventory", velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return nullptr;
    }
    return Open(ToQt(*path));
}

PlantWindow* PlantWindows::OpenRecent(size_t index) {
    const std::vector<std::string> recent = places_.RecentPaths();
    // The index may come from a list shown earlier, so one past the end opens nothing.
    if (index >= recent.size()) return nullptr;
    return Open(ToQt(recent[index]));
}

PlantWindow* PlantWindows::OpenLast() {
    return places_.Entries().empty() ? ChooseAndOpen() : OpenRecent(0);
}

// Needs a saved configuration, because the new row names its file. The user picks the inventory,
// and the row is offered in that window's editor; it reaches the file when saved there.
void PlantWindows::AddModule(const std::string& configPath, const std::string& moduleName, uint32_t address) {
    if (configPath.empty()) {
        host_.Ask("Save the configuration first: the inventory names the module's approved file.",
                  "Add This Module to a Plant", velt::MsgButtons::Ok, velt::MsgIcon::Information);
        return;
    }
    PlantWindow* window = ChooseAndOpen();
    if (!window) return;
    velt::InventoryEditor editor;
    (void)editor.Load(window->Place().Path);  // the window has just read it; the editor says if not
    // The editor here just makes the row; EditInventory loads its own and adds the row to that.
    window->EditInventory(editor.ModuleRow(moduleName, address, configPath));
}
