/*
 * Moves the program's stored values between plain structs and a QSettings store. Each load and
 * save works on its own section of the one shared settings_ object, opening it first and closing
 * it before returning; a section left open would prefix the keys of the next call. Two helpers
 * read numbers and texts and report a missing key as no value, so that defaults can be chosen
 * elsewhere. Saving ends with sync, which writes the changes out at once instead of at some later
 * time.
 */
#include "AppSettings.h"

#include "QtText.h"
#include "settings/RecentFileList.h"

namespace {

// Views, not QString objects made before main, where a failed allocation could not be caught.
constexpr QLatin1String kSettings("Settings");
constexpr QLatin1String kRecent("Recent File List");
constexpr QLatin1String kLayout("Window Layout");
constexpr QLatin1String kPlant("Plant Inventories");

// Gives nullopt both for a missing key and for text that does not parse as a number, such as
// "abc", so a caller can tell an unset value from a stored 0. The key is looked up in whatever
// group or array entry is open at the time.
std::optional<int32_t> ReadInt(QSettings& s, const char* key) {
    bool ok = false;
    const QVariant v = s.value(QLatin1String(key));
    const qlonglong n = v.toLongLong(&ok);
    if (!v.isValid() || !ok) return std::nullopt;
    return static_cast<int32_t>(n);
}

// A key stored with an empty text gives an empty string; only a missing key gives nullopt.
std::optional<std::string> ReadText(const QSettings& s, const char* key) {
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid()) return std::nullopt;
    return FromQt(v.toString());
}

}  // namespace

AppSettings::AppSettings(const QString& file) : settings_(file, QSettings::IniFormat) {}

velt::StoredSettings AppSettings::Load() {
    velt::StoredSettings v;
    settings_.beginGroup(kSettings);
    v.WinMinX = ReadInt(settings_, "WinMinX");
    v.WinMinY = ReadInt(settings_, "WinMinY");
    v.WinMaxX = ReadInt(settings_, "WinMaxX");
    v.WinMaxY = ReadInt(settings_, "WinMaxY");
    // Read as a 64-bit number: an address above 127.255.255.255 does not fit a signed 32-bit value.
    if (const QVariant ip = settings_.value(QStringLiteral("VeltIp")); ip.isValid()) {
        bool ok = false;
        const qlonglong n = ip.toLongLong(&ok);
        if (ok) v.VeltIp = static_cast<uint32_t>(n);
    }
    v.ExportFile = ReadText(settings_, "ExportFile");
    v.ScanExportFile = ReadText(settings_, "ScanExportFile");
    v.FilePath = ReadText(settings_, "FilePath");
    settings_.endGroup();
    return v;
}

// Writes each value that Load reads, with 0 or an empty text in place of an absent one. A Load
// after this finds the keys present and no longer reports those fields as missing.
void AppSettings::Save(const velt::StoredSettings& v) {
    settings_.beginGroup(kSettings);
    settings_.setValue(QStringLiteral("ExportFile"), ToQt(v.ExportFile.value_or("")));
    settings_.setValue(QStringLiteral("ScanExportFile"), ToQt(v.ScanExportFile.value_or("")));
    settings_.setValue(QStringLiteral("FilePath"), ToQt(v.FilePath.value_or("")));
    settings_.setValue(QStringLiteral("WinMinX"), v.WinMinX.value_or(0));
    settings_.setValue(QStringLiteral("WinMinY"), v.WinMinY.value_or(0));
    settings_.setValue(QStringLiteral("WinMaxX"), v.WinMaxX.value_or(0));
    settings_.setValue(QStringLiteral("WinMaxY"), v.WinMaxY.value_or(0));
    settings_.setValue(QStringLiteral("VeltIp"), static_cast<quint32>(v.VeltIp.value_or(0)));
    settings_.endGroup();
    settings_.sync();
}

// Gaps close up: with File1 and File3 stored but no File2, the result is two paths in that order.
std::vector<std::string> AppSettings::LoadRecentFiles() {
    std::vector<std::string> paths;
    settings_.beginGroup(kRecent);
    for (size_t i = 1; i <= velt::RecentFileList::kMaxEntries; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (settings_.contains(key)) paths.push_back(FromQt(settings_.value(key).toString()));
    }
    settings_.endGroup();
    return paths;
}

void AppSettings::SaveRecentFiles(const std::vector<std::string>& paths) {
    settings_.beginGroup(kRecent);
    for (size_t i = 1; i <= velt::RecentFileList::kMaxEntries; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // Keys count from 1, the vector from 0. With three paths, File1 to File3 are written and
        // the higher numbers removed; otherwise entries of an earlier, longer list would come back
        // on the next load. Paths beyond kMaxEntries are not stored.
        if (i <= paths.size())
            settings_.setValue(key, ToQt(paths[i - 1]));
        else
            settings_.remove(key);
    }
    settings_.endGroup();
    settings_.sync();
}

WindowLayout AppSettings::LoadWindowLayout() {
    WindowLayout layout;
    settings_.beginGroup(kLayout);
    layout.State = settings_.value(QStringLiteral("State")).toByteArray();
    const std::optional<int32_t> dock = ReadInt(settings_, "DockExtent");
    const std::optional<int32_t> tree = ReadInt(settings_, "TreeExtent");
    // The two extents count only as a pair: if either is missing or unreadable, Split stays unset.
    if (dock && tree) layout.Split = velt::DockSplit{*dock, *tree};
    settings_.endGroup();
    return layout;
}

void AppSettings::SaveWindowLayout(const WindowLayout& layout) {
    settings_.beginGroup(kLayout);
    settings_.setValue(QStringLiteral("State"), layout.State);
    if (layout.Split) {
        settings_.setValue(QStringLiteral("DockExtent"), layout.Split->Dock);
        settings_.setValue(QStringLiteral("TreeExtent"), layout.Split->Tree);
    } else {
        // Extents from an earlier save have to go, or the next load would give a split to a layout
        // saved without one.
        settings_.remove(QStringLiteral("DockExtent"));
        settings_.remove(QStringLiteral("TreeExtent"));
    }
    settings_.endGroup();
    settings_.sync();
}

std::vector<velt::InventoryPlace> AppSettings::LoadInventoryPlaces() {
    std::vector<velt::InventoryPlace> places;
    // The count is 0 when the section is missing, so the loop does not run. setArrayIndex counts
    // from 0 but the stored keys from 1: index 0 reads 1\Path.
    const int count = settings_.beginReadArray(kPlant);
    for (int i = 0; i < count; ++i) {
        settings_.setArrayIndex(i);
        velt::InventoryPlace p;
        p.Path = ReadText(settings_, "Path").value_or("");
        p.BackupsDir = ReadText(settings_, "BackupFolder").value_or("");
        p.StaleDays = ReadInt(settings_, "StaleDays").value_or(velt::kDefaultStaleDays);
        p.Width = ReadInt(settings_, "Width").value_or(0);
        p.Height = ReadInt(settings_, "Height").value_or(0);
        const QByteArray columns = settings_.value(QStringLiteral("Columns")).toByteArray();
        // Copied with its length, so that a zero byte inside the data does not cut it short.
        p.Columns.assign(columns.constData(), static_cast<size_t>(columns.size()));
        places.push_back(std::move(p));
    }
    settings_.endArray();
    return places;
}

void AppSettings::SaveInventoryPlaces(const std::vector<velt::InventoryPlace>& places) {
    // The whole section anew: an inventory dropped from the list leaves nothing behind.
    settings_.remove(kPlant);
    // The size is written up front, so an empty list is stored as an array of 0 entries.
    settings_.beginWriteArray(kPlant, static_cast<int>(places.size()));
    for (size_t i = 0; i < places.size(); ++i) {
        const velt::InventoryPlace& p = places[i];
        settings_.setArrayIndex(static_cast<int>(i));
        settings_.setValue(QStringLiteral("Path"), ToQt(p.Path));
        settings_.setValue(QStringLiteral("BackupFolder"), ToQt(p.BackupsDir));
        settings_.setValue(QStringLiteral("StaleDays"), p.StaleDays);
        settings_.setValue(QStringLiteral("Width"), p.Width);
        settings_.setValue(QStringLiteral("Height"), p.Height);
        settings_.setValue(QStringLiteral("Columns"),
                           QByteArray(p.Columns.data(), static_cast<qsizetype>(p.Columns.size())));
    }
    settings_.endArray();
    settings_.sync();
}
