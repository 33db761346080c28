/*
 * Assembles the main window and turns menu, toolbar, tree and popup input into commands. The
 * constructor builds the parts around an empty configuration, and AttachDocument later adds the
 * pieces that need a document: listener, online runner, undo history and router. Command ids then
 * pass through RunCommand, which serves the plant and recent-file ranges itself, hands the rest to
 * the router and records an undo step afterwards. Model changes travel the other way, through the
 * listener to the tree and the document, and from the tree's Changed signal to the block map.
 * Closing is refused while the runner is busy, and an accepted close leaves the window rectangle
 * and dock layout for the application to store.
 */
#include "CMainFrame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>

#include "BlockMapView.h"
#include "CAboutDlg.h"
#include "CIoView.h"
#include "CommandRouter.h"
#include "CompactMenuBarStyle.h"
#include "CompareWindow.h"
#include "LockKeyPanes.h"
#include "PrintPreview.h"
#include "QtText.h"
#include "commands/ItemActions.h"
#include "document/DocumentListener.h"
#include "document/DocumentState.h"
#include "export/IoReport.h"
#include "help/HelpController.h"
#include "icons/TreeIcons.h"
#include "model/FieldText.h"
#include "online/OnlineRunner.h"
#include "plant/PlantWindows.h"

using namespace velt;

// Builds in dependency order: the actions come before the menus and the toolbar, which look them
// up, and the tree comes before the block map, which connects to it. Until AttachDocument has run
// there is no router, runner or history, so the build steps must not need them.
CMainFrame::CMainFrame(StartupSettings& settings, uint16_t modulePort)
    : settings_(settings),
      model_(std::make_unique<RioModel>()),
      link_(modulePort),
      curTpl_(std::make_unique<BtModTpl>()),
      host_(this, views_) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(TreeIcon(0));
    // The tree and the block map take a reference to this model, so it holds a defined empty
    // configuration before either is built.
    model_->ResetConfig();
    RegisterDialogViews(views_);

    actions_ = new CommandActions(this);
    // Single entry for triggered actions: they arrive here by id and take the same route as a
    // direct RunCommand call.
    connect(actions_, &CommandActions::Triggered, this, [this](int id) { RunCommand(id); });
    for (const CommandInfo& info : CommandTable())
        if (QAction* a = actions_->Action(info.Id)) addAction(a);  // shortcuts work without a menu entry

    view_ = new CIoView(*model_, this);
    setCentralWidget(view_);
    connect(view_, &CIoView::ItemContextMenu, this, &CMainFrame::OnItemContextMenu);
    connect(view_, &CIoView::ItemActivated, this, &CMainFrame::OnItemActivated);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildBlockMap();
    help_ = new HelpController(this);
    host_.OnProgress = [this](const QString& text) { ShowStatus(text); };

    // The restored rectangle of the last run; neither limited in size nor moved onto the screen.
    setGeometry(settings_.WinMinX, settings_.WinMinY, settings_.WinMaxX - settings_.WinMinX,
                settings_.WinMaxY - settings_.WinMinY);
}

CMainFrame::~CMainFrame() {
    // listener_ is declared after model_ and so is destroyed first; without this the model would
    // keep a pointer to a dead listener. The tree is a child widget that Qt deletes after the
    // members, so its teardown must not read the model.
    model_->SetListener(nullptr);
    // Closing hides the bars while the window is already half destroyed: their reports must not reach it.
    toolBar_->disconnect(this);
    blockMapDock_->disconnect(this);
}

// The parts are created in the order they use each other: the listener needs the tree, the router
// needs the runner, and the history starts from the model as it is now. The window keeps a plain
// pointer to doc and does not own it.
void CMainFrame::AttachDocument(DocumentState& doc) {
    doc_ = &doc;
    listener_ = std::make_unique<DocumentListener>(*view_, doc);
    model_->SetListener(listener_.get());
    runner_ = new OnlineRunner(this, host_, *model_, settings_, link_, *curTpl_, doc);
    history_ = std::make_unique<ConfigHistory>(*model_);
    // Completes a close that was put off while a command ran. The close is queued rather than
    // called here, so it runs from the event loop after the runner has finished emitting its
    // signal.
    connect(runner_, &OnlineRunner::Finished, this, [this] {
        if (closeWhenIdle_)
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
    });
    router_ =
        std::make_unique<CommandRouter>(*this, host_, *model_, settings_, link_, *curTpl_, doc, *runner_);
    // Both callbacks capture this window, so the document must not call them once the window is
    // gone.
    doc.OnTitleChanged = [this] { RefreshCaption(); };
    doc.OnReplaced = [this] { ClearHistory(); };
    RefreshCaption();
    RefreshRecentFiles();
    RefreshUndoActions();
}

// Tries three routes in turn: plant commands, recent files, then the router. True means that a
// route took the id, not that the command succeeded or changed anything.
bool CMainFrame::RunCommand(int id) {
    // Plant commands return before RecordStep, so they add no undo step.
    if (id == Cmd::PlantOpenInventory || id == Cmd::PlantNewInventory || id == Cmd::PlantAddModule ||
        (id >= Cmd::PlantRecentFirst && id <= Cmd::PlantRecentLast)) {
        if (!plant_ || !doc_) return false;
        if (id == Cmd::PlantOpenInventory)
            plant_->ChooseAndOpen();
        else if (id == Cmd::PlantNewInventory)
            plant_->CreateAndOpen();
        else if (id == Cmd::PlantAddModule)
            plant_->AddModule(doc_->PathName(), FieldText(model_->Cfg.VeltName), settings_.VeltIp);
        else
            plant_->OpenRecent(static_cast<size_t>(id - Cmd::PlantRecentFirst));
        return true;
    }
    // The id's offset from the first one is the index in the list: RecentFileFirst + 2 opens the
    // third entry. No step is recorded here, because a replaced document resets the history
    // through OnReplaced.
    if (id >= Cmd::RecentFileFirst && id <= Cmd::RecentFileLast) {
        if (router_) router_->OpenRecent(static_cast<size_t>(id - Cmd::RecentFileFirst));
        return router_ != nullptr;
    }
    if (!router_) return false;
    const bool known = router_->Run(id);
    // An online command returns once its worker is over; one started from a running command's window
    // leaves its change to the outer command's step.
    if (known && !runner_->Busy()) RecordStep(id);
    return known;
}

// Undo and redo are left out because they move within the history; recording them would add the
// restored state as a new step. An id without a table entry records no step, but the saved mark
// and the menu entries are still brought up to date.
void CMainFrame::RecordStep(int id) {
    if (!history_ || id == Cmd::EditUndo || id == Cmd::EditRedo) return;
    const CommandInfo* info = FindCommand(id);
    if (info) history_->Record(StepName(*info), *model_);
    // The document knows best whether the state now is what a file holds: after a save, and after an
    // upload, which leaves a new untitled configuration.
    if (!doc_->IsModified()) history_->SetSaved();
    RefreshUndoActions();
}

// The modified flag follows the history's position: undoing back to the saved state clears it, and
// undoing past that state sets it again. When there is nothing to undo the flag stays as it was.
void CMainFrame::Undo() {
    if (history_->Undo(*model_)) doc_->SetModified(!history_->IsSaved());
    RefreshUndoActions();
}

void CMainFrame::Redo() {
    if (history_->Redo(*model_)) doc_->SetModified(!history_->IsSaved());
    RefreshUndoActions();
}

// Needs the history that AttachDocument creates; the current model becomes its starting state.
void CMainFrame::ClearHistory() {
    history_->Clear(*model_);
    RefreshUndoActions();
}

// Works before a document is attached too: without a history both entries are disabled and show
// their plain text.
void CMainFrame::RefreshUndoActions() {
    const struct {
        int Id;
        bool Can;
        std::string Text;
    } entries[] = {{Cmd::EditUndo, history_ && history_->CanUndo(), history_ ? history_->UndoText() : ""},
                   {Cmd::EditRedo, history_ && history_->CanRedo(), history_ ? history_->RedoText() : ""}};
    for (const auto& e : entries) {
        QAction* a = actions_->Action(e.Id);
        // The text is rebuilt from the command table each time; appending to the action's current
        // text would pile up the step names of earlier refreshes.
        const QString base = QString::fromLatin1(FindCommand(e.Id)->MenuText);
        a->setEnabled(e.Can);
        a->setText(e.Can ? base + QLatin1Char(' ') + ToQt(e.Text) : base);
    }
}

void CMainFrame::BuildMenus() {
    auto* barStyle = new CompactMenuBarStyle;
    // QWidget::setStyle does not take ownership, so the menu bar is made the parent and deletes
    // the style with itself.
    barStyle->setParent(menuBar());
    menuBar()->setStyle(barStyle);
    for (const MenuLayout& layout : MainMenuLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(layout.Title));
        menu->setObjectName(QStringLiteral("menu") +
                            QString::fromLatin1(layout.Title).remove(QLatin1Char('&')));
        for (int id : layout.Items) {
            // An id of 0 in a layout stands for a separator, here and in the toolbar.
            if (id == 0) {
                menu->addSeparator();
            } else if (id == Cmd::kPlantSubmenu) {
                plantMenu_ = menu->addMenu(QStringLiteral("P&lant"));
                plantMenu_->setObjectName(QStringLiteral("menuPlant"));
                plantMenu_->addAction(actions_->Action(Cmd::PlantOpenInventory));
                plantMenu_->addAction(actions_->Action(Cmd::PlantNewInventory));
                plantMenu_->addAction(actions_->Action(Cmd::PlantAddModule));
                plantMenu_->addSeparator();
                // No plant windows are set at this point, so this puts in the greyed placeholder;
                // SetPlantWindows fills the list later.
                RefreshRecentInventories();
            } else {
                menu->addAction(actions_->Action(id));
            }
        }
        // The File menu is recognised by its first command, not by its title. RefreshRecentFiles
        // dereferences fileMenu_, so one layout has to begin with FileOpen, and no layout may be
        // empty.
        if (layout.Items.front() == Cmd::FileOpen) fileMenu_ = menu;
    }
    actions_->Action(Cmd::ViewToolbar)->setCheckable(true);
    actions_->Action(Cmd::ViewStatusBar)->setCheckable(true);
    actions_->Action(Cmd::ViewBlockMap)->setCheckable(true);
}

void CMainFrame::BuildToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    // saveState and restoreState identify toolbars and docks by object name; changing this one
    // would lose the toolbar's place in stored layouts.
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : ToolbarLayout()) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_->Action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
    // The bar can also be hidden without the command, for instance from Qt's own context menu, so
    // the check mark follows the signal as well.
    connect(toolBar_, &QToolBar::visibilityChanged, this, [this] { UpdateViewChecks(); });
    UpdateViewChecks();
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    new LockKeyPanes(*bar);
    // Qt reports an empty text when a message is cleared, and the idle text then takes its place.
    // Showing it emits the signal again, but with a non-empty text, so the handler does not loop.
    connect(bar, &QStatusBar::messageChanged, this, [bar](const QString& text) {
        if (text.isEmpty()) bar->showMessage(IdleStatusText());
    });
    bar->showMessage(IdleStatusText());
    UpdateViewChecks();
}

void CMainFrame::BuildBlockMap() {
    // Created without a parent: the scroll area takes ownership of the map, and the dock takes
    // ownership of the scroll area.
    blockMap_ = new BlockMapView(*model_);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("blockMapScroll"));
    scroll->setWidget(blockMap_);
    scroll->setBackgroundRole(QPalette::Base);
    blockMapDock_ = new QDockWidget(QStringLiteral("Block Map"), this);
    blockMapDock_->setObjectName(QStringLiteral("blockMapDock"));
    blockMapDock_->setWidget(scroll);
    // Below the tree, sized when the window is first shown (FitDockOnFirstShow); the map scrolls.
    addDockWidget(Qt::BottomDockWidgetArea, blockMapDock_);
    connect(blockMapDock_, &QDockWidget::visibilityChanged, this, [this] { UpdateViewChecks(); });
    // A click on the map goes through the tree's selection, which keeps one path for selecting an
    // item.
    connect(blockMap_, &BlockMapView::ItemClicked, this, [this](uint32_t tag) { view_->SelectTag(tag); });
    // The tree reports every operation; one refresh after a burst of them is enough.
    auto* refresh = new QTimer(this);
    refresh->setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop, and each start while
    // it is pending only restarts it. Ten Changed signals from one operation therefore give one
    // Refresh.
    refresh->setInterval(0);
    connect(refresh, &QTimer::timeout, blockMap_, &BlockMapView::Refresh);
    connect(view_, &CIoView::Changed, refresh, qOverload<>(&QTimer::start));
    UpdateViewChecks();
}

// Call this after construction, since restoreState can only place bars and docks that exist, and
// before the first show, when FitDockOnFirstShow uses the result.
void CMainFrame::RestoreLayout(const WindowLayout& layout) {
    // Qt checks the state before it applies any of it: a damaged one or one of another version changes
    // nothing.
    layoutRestored_ = !layout.State.isEmpty() && restoreState(layout.State, WindowLayout::kVersion);
    // A split belongs to the dock arrangement it was measured in, so it is dropped when that
    // arrangement was not restored.
    restoredSplit_ = layoutRestored_ ? layout.Split : std::nullopt;
    UpdateViewChecks();
}

// Left and right docks share the width with the tree, top and bottom docks the height. A bottom
// dock 200 high under a tree 400 high gives Qt::Vertical with Dock 200 and Tree 400.
std::optional<CMainFrame::SplitNow> CMainFrame::CurrentSplit() const {
    if (blockMapDock_->isHidden() || blockMapDock_->isFloating()) return std::nullopt;
    const Qt::DockWidgetArea area = dockWidgetArea(blockMapDock_);
    const Qt::Orientation axis =
        area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
    const auto extent = [axis](const QWidget* w) { return axis == Qt::Vertical ? w->height() : w->width(); };
    return SplitNow{axis, {extent(blockMapDock_), extent(view_)}};
}

void CMainFrame::FitDockOnFirstShow() {
    const std::optional<SplitNow> now = CurrentSplit();
    if (!now) return;
    // The space is what the two share now, without bars or the separator: a dock of 200 and a tree
    // of 400 give 600, from which the wanted dock extent is worked out.
    const int space = now->Split.Dock + now->Split.Tree;
    std::optional<int> dock;
    // Three cases: no restored layout uses the first-start size, a restored split is fitted to the
    // present space, and a restored layout without a split leaves dock empty, so Qt's own sizes
    // stand.
    if (!layoutRestored_)
        dock = FirstStartDockExtent(space);
    else if (restoredSplit_)
        dock = RestoredDockExtent(*restoredSplit_, space);
    // Skips a missing or non-positive size, and one the dock already has.
    if (!dock || *dock <= 0 || *dock == now->Split.Dock) return;
    resizeDocks({blockMapDock_}, {*dock}, now->Axis);
    layout()->activate();
}

void CMainFrame::setVisible(bool visible) {
    // Before the window first shows: its layout can be settled then and the extents measured, and the
    // first picture of the window is already the final one.
    if (visible && !shown_) {
        // Set before the work so that it is done once; later hide and show cycles keep the sizes
        // the user chose. closeEvent also reads this flag to tell whether there is a layout worth
        // keeping.
        shown_ = true;
        layout()->activate();
        FitDockOnFirstShow();
    }
    QMainWindow::setVisible(visible);
}

void CMainFrame::ShowStatus(const QString& text) {
    // Shown without a timeout, so the text stays until another message replaces it or it is
    // cleared.
    statusBar()->showMessage(text);
}

// Also called while the window is still being built, hence the null checks. It uses isHidden
// rather than isVisible: before the main window is shown its parts are not visible, yet they are
// not hidden either and should be checked.
void CMainFrame::UpdateViewChecks() {
    if (!actions_) return;
    if (QAction* a = actions_->Action(Cmd::ViewToolbar); a && toolBar_) a->setChecked(!toolBar_->isHidden());
    if (QAction* a = actions_->Action(Cmd::ViewStatusBar)) a->setChecked(!statusBar()->isHidden());
    if (QAction* a = actions_->Action(Cmd::ViewBlockMap); a && blockMapDock_)
        a->setChecked(!blockMapDock_->isHidden());
}

void CMainFrame::ToggleToolbar() {
    // Flips the bar's own state and not the action's check mark, which UpdateViewChecks then sets
    // to match.
    toolBar_->setVisible(toolBar_->isHidden());
    UpdateViewChecks();
}

void CMainFrame::ToggleStatusBar() {
    statusBar()->setVisible(statusBar()->isHidden());
    UpdateViewChecks();
}

void CMainFrame::ToggleBlockMap() {
    blockMapDock_->setVisible(blockMapDock_->isHidden());
    UpdateViewChecks();
}

void CMainFrame::ShowComparison(const std::vector<ConfigDifference>& differences) {
    CompareWindow window(differences, this);
    window.exec();
}

std::unique_ptr<QTextDocument> CMainFrame::ReportDocument(const QString& html) {
    auto report = std::make_unique<QTextDocument>();
    // The block map as pictures at three times the size they are shown, so that print stays sharp.
    blockMap_->Refresh();
    for (bool output : {false, true})
        report->addResource(QTextDocument::ImageResource,
                            QUrl(QString::fromLatin1(output ? kReportOutputPicture : kReportInputPicture)),
                            blockMap_->SideImage(output, 3 * kReportPictureWidth));
    // The HTML is set after the pictures are registered, so its image references find them in the
    // document.
    report->setHtml(html);
    return report;
}

void CMainFrame::PrintReport(const QString& html) {
    const std::unique_ptr<QTextDocument> report = ReportDocument(html);
    PreviewAndPrint(*report, QStringLiteral("Print Report"), this);
}

void CMainFrame::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::ShowHelp(int id) {
    switch (id) {
        case Cmd::HelpTopics:
            help_->ShowContents();
            break;
        case Cmd::Help:
            help_->ShowForFocus();
            break;
        case Cmd::ContextHelp:
            HelpController::EnterWhatsThis();
            break;
        default:
            break;
    }
}

void CMainFrame::RefreshCaption() {
    if (doc_) setWindowTitle(ToQt(doc_->WindowCaption()));
}

// Replaces the entries of the previous call, which are remembered in actions, and appends the new
// ones at the end of the menu. Entries that other code added stay in place.
void CMainFrame::FillRecentList(QMenu& menu, QList<QAction*>& actions, const std::vector<std::string>& paths,
                                int firstId, const char* placeholder, const char* tip) {
    for (QAction* a : actions) {
        menu.removeAction(a);
        a->deleteLater();  // it may be the one whose command brought this refresh
    }
    actions.clear();
    if (paths.empty()) {
        auto* none = new QAction(QLatin1String(placeholder), this);
        none->setEnabled(false);
        // The placeholder joins the list as well, so the next refresh removes it like any other
        // entry.
        actions << none;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const int id = firstId + static_cast<int>(i);
        // "&1 path" ... "1&0 path": the digit is the access key.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        auto* a = new QAction(number + QLatin1Char(' ') + ShownText(paths[i]), this);
        a->setObjectName(QStringLiteral("command%1").arg(id));
        a->setStatusTip(QString::fromLatin1(tip));
        // These actions are not part of actions_, so they call RunCommand themselves; id is
        // captured by value because it changes with each pass.
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        actions << a;
    }
    menu.addActions(actions);
}

void CMainFrame::RefreshRecentFiles() {
    FillRecentList(*fileMenu_, recentActions_,
                   doc_ ? doc_->RecentFiles().Entries() : std::vector<std::string>{}, Cmd::RecentFileFirst,
                   kRecentFilePlaceholder, "Open this document");
}

// The window does not own plant. Null is accepted: the plant commands then return false and the
// menu shows its placeholder.
void CMainFrame::SetPlantWindows(PlantWindows* plant) {
    plant_ = plant;
    if (plant_) connect(plant_, &PlantWindows::PlacesChanged, this, &CMainFrame::RefreshRecentInventories);
    RefreshRecentInventories();
}

void CMainFrame::RefreshRecentInventories() {
    if (!plantMenu_) return;
    const std::vector<std::string> paths =
        plant_ ? plant_->Places().RecentPaths() : std::vector<std::string>{};
    FillRecentList(*plantMenu_, recentInventoryActions_, paths, Cmd::PlantRecentFirst,
                   kRecentInventoryPlaceholder, "Open this inventory in the Plant window");
}

// Chooses the popup from the selection held in the model, so the selection must be up to date
// before the call. The caller owns the menu, while its actions belong to actions_ and outlive it.
std::unique_ptr<QMenu> CMainFrame::PopupForSelection() {
    Popup popup = Popup::Root;
    // The velt:: prefix is needed: without it the name would find this method instead of the free
    // function.
    switch (velt::PopupForSelection(*model_)) {
        case ItemPopup::None:
            return nullptr;
        case ItemPopup::Root:
            popup = Popup::Root;
            break;
        case ItemPopup::Rack:
            popup = Popup::Rack;
            break;
        case ItemPopup::RackMg:
            popup = Popup::RackMg;
            break;
        case ItemPopup::ModuleBT:
            popup = Popup::ModuleBT;
            break;
        case ItemPopup::ModuleDisc:
            popup = Popup::ModuleDisc;
            break;
    }
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("itemPopup"));
    for (int id : PopupLayout(popup)) {
        QAction* a = actions_->PopupAction(id);
        // The one entry that depends on the configuration: no partial rack can be added to a full rack.
        if (id == Cmd::AddPartialRack) a->setEnabled(CanAddPartialRack(*model_));
        menu->addAction(a);
    }
    return menu;
}

// The tag is not needed because the tree has already made the item the model's selection. exec
// blocks until the popup closes, and the menu lives until then.
void CMainFrame::OnItemContextMenu(uint32_t /*tag*/, const QPoint& globalPos) {
    if (auto menu = PopupForSelection()) menu->exec(globalPos);
}

void CMainFrame::OnItemActivated(uint32_t /*tag*/) {
    // Sent as the popup's entry would be: through the command's action.
    int id = 0;
    switch (DoubleClickForSelection(*model_)) {
        case ItemDoubleClick::ModuleProperties:
            id = Cmd::ModuleProperties;
            break;
        case ItemDoubleClick::ResizePartialRack:
            id = Cmd::ResizePartialRack;
            break;
        case ItemDoubleClick::IoModuleProperties:
            id = Cmd::IoModuleProperties;
            break;
        case ItemDoubleClick::None:
            return;
    }
    actions_->PopupAction(id)->trigger();
}

// Three stages: a running command puts the close off, the document may refuse it, and after that
// the window's state is captured and the close accepted.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (runner_ && runner_->Busy()) {
        // The program never ends with a command still talking to the module.
        event->ignore();
        const auto answer = host_.Ask(
            "A command is still talking to the module.\n\nWait for it to finish "
            "(Yes), or cancel it (No)?",
            "VeltAbRioCfgAdpt", MsgButtons::YesNo, MsgIcon::Question);
        // Both answers leave the close pending, and No also asks the command to stop. A Finished
        // signal after this point queues another close(), which comes back here with the runner
        // idle.
        closeWhenIdle_ = true;
        if (answer == MsgAnswer::No) runner_->RequestCancel();
        return;
    }
    // Cleared before the document is asked: if the user keeps the window open, the end of a later
    // command must not close it.
    closeWhenIdle_ = false;
    if (doc_ && !doc_->CanClose()) {
        event->ignore();
        return;
    }
    // The restored rectangle, also when the window is maximised or minimised.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings_.WinMinX = r.left();
    settings_.WinMinY = r.top();
    // The right edge is stored as left + width, one more than QRect::right(). With left 100 and
    // width 800 this stores 900, and the constructor gets 900 - 100 = 800 back; right() would
    // shrink the window by a pixel each run.
    settings_.WinMaxX = r.left() + r.width();
    settings_.WinMaxY = r.top() + r.height();
    // A window that was never shown has no settled layout, so closedLayout_ stays empty and the
    // stored layout is not overwritten.
    if (shown_) {
        const std::optional<SplitNow> now = CurrentSplit();
        closedLayout_ = WindowLayout{saveState(WindowLayout::kVersion),
                                     now ? std::optional<DockSplit>(now->Split) : std::nullopt};
    }
    event->accept();
}
