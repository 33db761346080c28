#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "plant/InventoryPlaces.h"

class AppSettings;
class PlantWindow;
class QWidget;
namespace velt {
class Host;
}

// The program's Plant windows, one per inventory, and the inventories opened recently with each one's
// settings, kept in the settings store: what the Plant menu opens and lists.
class PlantWindows : public QObject {
    Q_OBJECT

  public:
    // host: where choosers and messages go (the main window's); store: where the places are kept.
    PlantWindows(AppSettings& store, velt::Host& host, QString templatesDir, QObject* parent = nullptr);
    ~PlantWindows() override;
    PlantWindows(const PlantWindows&) = delete;
    PlantWindows& operator=(const PlantWindows&) = delete;

    // The window of the inventory at the given path: the one open already, raised, or a new one with the
    // inventory's remembered settings. Null when the inventory does not read (told in a box).
    PlantWindow* Open(const QString& given);
    // "Open Inventory...": asks for the file.
    PlantWindow* ChooseAndOpen();
    // "New Inventory...": asks for a name, writes an inventory with the header line only and opens it.
    PlantWindow* CreateAndOpen();
    // The recent inventory at index, as the Plant menu lists it.
    PlantWindow* OpenRecent(size_t index);
    // The most recent inventory, or, when there is none, the question for one (a start with "--plant"
    // and no inventory).
    PlantWindow* OpenLast();
    // "Add This Module to a Plant...": asks for the inventory, opens its window and its editor with the
    // configuration's module as a new row (the file relative to the inventory). A configuration never
    // saved has no file to name: the user is told so.
    void AddModule(const std::string& configPath, const std::string& moduleName, uint32_t address);
    // The open windows close; their settings are kept.
    void CloseAll();

    [[nodiscard]] const velt::InventoryPlaces& Places() const { return places_; }
    [[nodiscard]] PlantWindow* WindowOf(const QString& path) const;

    // A configuration a Plant window asks to show (its approved file, or a copy of a version).
    std::function<void(const QString& path, bool copy)> OnOpenConfiguration;

  Q_SIGNALS:
    // The recent inventories changed: the menu lists them anew.
    void PlacesChanged();

  private:
    void Remember(const velt::InventoryPlace& place);

    AppSettings& store_;
    velt::Host& host_;
    QString templatesDir_;
    velt::InventoryPlaces places_;
    std::map<std::string, QPointer<PlantWindow>> windows_;
};
