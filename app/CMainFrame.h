#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <memory>
#include <optional>

#include "CommandActions.h"
#include "DialogViewTable.h"
#include "FrameCommands.h"
#include "QtHost.h"
#include "WindowLayout.h"
#include "history/ConfigHistory.h"
#include "model/RioModel.h"
#include "module/ModuleLink.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

class BlockMapView;
class CIoView;
class QDockWidget;
class QTextDocument;
class HelpController;
class CommandRouter;
class OnlineRunner;
namespace velt {
class DocumentState;
class DocumentListener;
}  // namespace velt

// The main window: owns the configuration model, the module connection and the template record,
// and assembles the tree, the menus, the toolbar, the status bar and the Host.
class PlantWindows;

class CMainFrame : public QMainWindow, public FrameCommands {
    Q_OBJECT

  public:
    // modulePort: the TCP port of the module (a simulator may listen elsewhere).
    explicit CMainFrame(velt::StartupSettings& settings, uint16_t modulePort = velt::kDefaultModulePort);
    ~CMainFrame() override;

    // Links the document: the model's reports reach the tree and the document, commands are routed.
    void AttachDocument(velt::DocumentState& doc);
    // The dock layout of the last run, before the window is first shown. Without one (first start), or
    // with one that does not restore, the block map dock takes a third of the height at most.
    void RestoreLayout(const WindowLayout& layout);
    // The dock layout as the window closed; none before the window was shown and closed.
    [[nodiscard]] const std::optional<WindowLayout>& ClosedLayout() const { return closedLayout_; }

    velt::RioModel& Model() { return *model_; }
    velt::BtModTpl& CurTpl() { return *curTpl_; }
    velt::ModuleLink& Link() { return link_; }
    QtHost& Host() { return host_; }
    DialogViewTable& DialogViews() { return views_; }
    CIoView& View() { return *view_; }
    BlockMapView& BlockMap() { return *blockMap_; }
    QDockWidget& BlockMapDock() { return *blockMapDock_; }
    CommandActions& Actions() { return *actions_; }
    QToolBar& ToolBar() { return *toolBar_; }
    OnlineRunner& Runner() { return *runner_; }
    HelpController& Help() { return *help_; }

    // Runs a command as the menus do; false for an id no route knows.
    bool RunCommand(int id);
    // After New or Open (DocumentState::OnReplaced): the loaded configuration is the only state, the saved
    // one.
    void ClearHistory();
    [[nodiscard]] const velt::ConfigHistory& History() const { return *history_; }
    // The popup of the item that SelItem names, as shown on a right-click; nullptr when none.
    std::unique_ptr<QMenu> PopupForSelection();
    // The report as a document to print, its block map pictures drawn from the configuration.
    std::unique_ptr<QTextDocument> ReportDocument(const QString& html);
    void RefreshRecentFiles();
    // The Plant menu's commands go to these windows; their recent inventories are listed in it.
    void SetPlantWindows(PlantWindows* plant);
    void RefreshRecentInventories();
    [[nodiscard]] QMenu* PlantMenu() { return plantMenu_; }
    void RefreshCaption();
    // Records the step the command made, if it changed the configuration, and shows what can be undone.
    void RecordStep(int id);
    void RefreshUndoActions();

    // The commands the router hands to the window.
    void Undo() override;
    void Redo() override;
    void PrintReport(const QString& html) override;
    void ShowComparison(const std::vector<velt::ConfigDifference>& differences) override;
    void CloseWindow() override { close(); }
    void ToggleToolbar() override;
    void ToggleStatusBar() override;
    void ToggleBlockMap() override;
    void ShowAbout() override;
    void ShowHelp(int id) override;
    void ShowStatus(const QString& text) override;

    static QString IdleStatusText() { return QStringLiteral("For Help, press F1"); }

    // The first show sizes the block map dock (FitDockOnFirstShow).
    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    // A recent list at the end of menu: "&1 path" ... "1&0 path" (the digit the access key), entry i
    // running firstId + i; the placeholder, greyed, while there are none.
    void FillRecentList(QMenu& menu, QList<QAction*>& actions, const std::vector<std::string>& paths,
                        int firstId, const char* placeholder, const char* tip);
    void BuildToolBar();
    void BuildStatusBar();
    void BuildBlockMap();
    void OnItemContextMenu(uint32_t tag, const QPoint& globalPos);
    void OnItemActivated(uint32_t tag);
    void UpdateViewChecks();

    // The axis on which the tree and the block map dock share the window, and their extents on it; none
    // while the dock is hidden or floating.
    struct SplitNow {
        Qt::Orientation Axis = Qt::Vertical;
        velt::DockSplit Split;
    };
    [[nodiscard]] std::optional<SplitNow> CurrentSplit() const;
    // Just before the window first shows, laid out: the dock a third of the space at first start, or the
    // last run's split fitted to this window.
    void FitDockOnFirstShow();

    velt::StartupSettings& settings_;
    std::unique_ptr<velt::RioModel> model_;
    velt::ModuleLink link_;
    std::unique_ptr<velt::BtModTpl> curTpl_;
    DialogViewTable views_;
    QtHost host_;
    CIoView* view_ = nullptr;
    BlockMapView* blockMap_ = nullptr;
    QDockWidget* blockMapDock_ = nullptr;
    CommandActions* actions_ = nullptr;
    HelpController* help_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QList<QAction*> recentActions_;
    QMenu* plantMenu_ = nullptr;
    QList<QAction*> recentInventoryActions_;
    PlantWindows* plant_ = nullptr;
    velt::DocumentState* doc_ = nullptr;
    std::unique_ptr<velt::DocumentListener> listener_;
    OnlineRunner* runner_ = nullptr;
    std::unique_ptr<CommandRouter> router_;
    bool closeWhenIdle_ = false;
    std::unique_ptr<velt::ConfigHistory> history_;
    bool layoutRestored_ = false;
    std::optional<velt::DockSplit> restoredSplit_;
    bool shown_ = false;
    std::optional<WindowLayout> closedLayout_;
};
