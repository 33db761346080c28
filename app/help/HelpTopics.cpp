/*
 * Decides which topic of the guide belongs to a widget and lists the guide's pages. SetTopic
 * stores a topic on a widget; TopicFor climbs from a widget to its window looking for such a topic
 * or a known object name, and falls back to the start page. GuidePages also registers the guide's
 * resources on its first call, which the help window relies on when it reads the pages right
 * afterwards.
 */
#include "HelpTopics.h"

#include <QVariant>
#include <QWidget>
#include <map>

// The guide is compiled into the program's library; a static library's resources must be registered
// by hand.
static void RegisterGuide() {
    // The macro must be used outside any namespace, which is why this function stands above the
    // help namespace.
    Q_INIT_RESOURCE(help);
}

namespace help {
namespace {

// SetTopic writes under this key and TopicFor reads it back.
constexpr const char* kTopicProperty = "helpTopic";

// The windows the program builds itself, by object name. Dialogs mark themselves (ApplyDialogHelp).
const std::map<QString, QString>& KnownWindows() {
    // The keys must equal the names given with setObjectName, such as "helpWindow" in the
    // HelpWindow constructor; a renamed window silently loses its topic.
    static const std::map<QString, QString> windows = {
        {QStringLiteral("ioView"), QStringLiteral("tree.html")},
        {QStringLiteral("toolBar"), QStringLiteral("commands.html#toolbar")},
        {QStringLiteral("statusBar"), QStringLiteral("commands.html#status-bar")},
        {QStringLiteral("blockMapDock"), QStringLiteral("commands.html#block-map")},
        {QStringLiteral("compareWindow"), QStringLiteral("commands.html#configure-menu")},
        {QStringLiteral("helpWindow"), QStringLiteral("index.html#help")},
        {QStringLiteral("aboutDialog"), QStringLiteral("commands.html#help-menu")},
        {QStringLiteral("mainFrame"), QStringLiteral("index.html")},
        {QStringLiteral("plantWindow"), QStringLiteral("plant.html")},
        {QStringLiteral("plantTable"), QStringLiteral("plant.html#table")},
        {QStringLiteral("historyDialog"), QStringLiteral("plant.html#history")},
        {QStringLiteral("plantSettings"), QStringLiteral("plant.html#settings")},
        {QStringLiteral("inventoryEditor"), QStringLiteral("plant.html#inventory")},
    };
    return windows;
}

}  // namespace

const std::vector<GuidePage>& GuidePages() {
    // The comma expression calls RegisterGuide and yields true, so the static's initialisation
    // runs it once, however often the list is asked for.
    static const bool registered = (RegisterGuide(), true);
    (void)registered;
    static const std::vector<GuidePage> pages = {
        {"Getting started", "index.html"},
        {"The network tree", "tree.html"},
        {"Scheduled blocks and mapping", "mapping.html"},
        {"Menus, toolbar and keys", "commands.html"},
        {"Context menus", "popups.html"},
        {"Dialogs", "dialogs.html"},
        {"Files", "files.html"},
        {"Working with the module", "online.html"},
        {"Messages of the online commands", "messages.html"},
        {"Exports", "exports.html"},
        {"Trying it with the simulator", "simulator.html"},
        {"The plant: every module at a glance", "plant.html"},
        {"The command-line tool veltcfg", "veltcfg.md"},
        {"A whole plant", "plant.md"},
        {"Machine-readable output (--json)", "json.md"},
    };
    return pages;
}

// The list can hold duplicates: "index.html" comes once from "mainFrame" and again as the start
// topic.
QStringList KnownTopics() {
    QStringList topics = DialogTopics();
    for (const auto& [name, topic] : KnownWindows()) topics << topic;
    topics << QString::fromLatin1(kStartTopic);
    return topics;
}

QString TopicFor(const QWidget* widget) {
    // Each step tries the property before the object name, so a known name close by wins over a
    // property further up: an unmarked cell editor inside "plantTable" gives "plant.html#table"
    // even if its window carries a topic. A null widget skips the loop.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(kTopicProperty);
        if (topic.isValid() && !topic.toString().isEmpty()) return topic.toString();
        auto it = KnownWindows().find(w->objectName());
        if (it != KnownWindows().end()) return it->second;
        // A dialog's parentWidget is its owner; without this stop an unmarked dialog would take
        // the topic of the window behind it.
        if (w->isWindow()) break;
    }
    return QString::fromLatin1(kStartTopic);
}

// The widget must not be null. An empty topic counts as none, and TopicFor then looks further.
void SetTopic(QWidget* widget, const QString& topic) {
    widget->setProperty(kTopicProperty, topic);
}

QString TreeItemWhatsThis(velt::ItemKind kind) {
    switch (kind) {
        case velt::ItemKind::Root:
            return QStringLiteral(
                "The module: its name, the RIO baud rate and how many input and output tags of scheduled "
                "blocks the configuration uses. Double-click for the module's properties; right-click for "
                "its menu.");
        case velt::ItemKind::Rack:
            return QStringLiteral(
                "A rack (octal number) with the block addresses of its monitored outputs (MonOut), "
                "monitored inputs (MonInp) and active inputs (ActInp); Ix/Ox.Data[xxx] is not mapped yet. "
                "Right-click to monitor, add a partial rack, map or delete.");
        case velt::ItemKind::PartialRack:
            return QStringLiteral(
                "A partial rack: the I/O groups it covers. Its picture shows which groups and whether it is "
                "active (the module supplies its inputs) or monitored. Double-click to resize it.");
        case velt::ItemKind::ModuleSlot:
            return QStringLiteral(
                "A module slot R<rack>_G<group>_S<slot>: Discrete, or a BT module with its type and the "
                "addresses of its write data (MonBTW) and read data (MonBTR or ActBTR). Double-click for "
                "the module's properties.");
    }
    // A kind without a case above gets a null string. With no default label, compilers can warn
    // when a new kind is left out.
    return {};
}

}  // namespace help
