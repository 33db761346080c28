/*
 * Shows a plant's inventory as a sortable, filtered table and runs checks and backups of its
 * modules while the window stays usable. A run copies the chosen modules and hands them to one
 * worker thread, whose results come back as calls posted through calls_, so that table, models and
 * widgets are changed on the window's thread. StartRun locks the commands that must not overlap a
 * run, and EndRun, posted last by the worker, joins it and unlocks them. A window closed during a
 * run only hides, and EndRun deletes it, since the worker still uses its members.
 */
#include "plant/PlantWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <utility>

#include "QtHost.h"
#include "QtText.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "plant/PlantBackup.h"
#include "plant/PlantCheck.h"
#include "plant/PlantHooks.h"
#include "plant/PlantTableModel.h"
#include "plant/UtcTime.h"
#include "platform/PathNames.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* whatsThis) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setWhatsThis(QString::fromLatin1(whatsThis));
    return b;
}

}  // namespace

// The order of building matters: the table comes before the models that refer to it, and the view
// gets its model before its selection model is connected, since setModel creates a new one.
PlantWindow::PlantWindow(velt::Inventory inventory, velt::InventoryPlace place, QString templatesDir,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      inventory_(std::move(inventory)),
      place_(std::move(place)),
      templatesDir_(std::move(templatesDir)),
      by_(velt::ThisRunBy()) {
    RegisterDialogViews(views_);
    ownHost_ = std::make_unique<QtHost>(this, views_);
    host_ = ownHost_.get();
    setObjectName(QStringLiteral("plantWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Plant - %1").arg(ToQt(velt::FileNamePartOf(place_.Path))));
    setWhatsThis(QStringLiteral(
        "Every module of the plant's inventory: its state against its approved file, when it was last "
        "checked, backed up and changed. A backup older than the days set under Plant > Settings, or none, "
        "shows in red."));

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterText_ = new QLineEdit(this);
    filterText_->setObjectName(QStringLiteral("filterText"));
    filterText_->setClearButtonEnabled(true);
    filterText_->setWhatsThis(
        QStringLiteral("Shows only the rows whose name, address, file or state holds this text."));
    filterLabel->setBuddy(filterText_);
    auto* tagLabel = new QLabel(QStringLiteral("T&ag:"), this);
    filterTag_ = new QComboBox(this);
    filterTag_->setObjectName(QStringLiteral("filterTag"));
    filterTag_->setWhatsThis(QStringLiteral("Shows only the modules with this tag."));
    tagLabel->setBuddy(filterTag_);
    bar->addWidget(filterLabel);
    bar->addWidget(filterText_, 1);
    bar->addWidget(tagLabel);
    bar->addWidget(filterTag_);
    layout->addLayout(bar);

    auto* runs = new QHBoxLayout;
    checkAll_ = Button(this, "checkAll", "&Check All",
                       "Reads every module and compares it with its approved file, as plant check does; the "
                       "rows fill in as the modules are done, and the window stays usable.");
    checkSelected_ =
        Button(this, "checkSelected", "Check &Selected", "Checks the modules of the selected rows only.");
    backUpAll_ = Button(this, "backUpAll", "&Back Up All",
                        "Reads every module into the backup folder, as plant backup does: a module's file is "
                        "written only when its configuration changed, the version it replaces kept in its "
                        "history. Nothing is written to the modules.");
    backUpSelected_ = Button(this, "backUpSelected", "Back &Up Selected",
                             "Backs up the modules of the selected rows only.");
    cancel_ = Button(this, "cancel", "Cancel",
                     "Stops the run: the connections close at once; the rows done keep their result, the "
                     "rest say stopped.");
    cancel_->setEnabled(false);
    for (QPushButton* b : {checkAll_, checkSelected_, backUpAll_, backUpSelected_}) runs->addWidget(b);
    runs->addStretch(1);
    runs->addWidget(cancel_);
    layout->addLayout(runs);

    // Modules left out by a '#' are named first.
    std::vector<std::string> notes = inventory_.CommentedOut;
    const std::string dir = velt::BackupsDirOf(place_);
    // Both LogOf calls add what they could not read to notes, so the notes are shown only after
    // the table is built.
    table_ = std::make_unique<velt::PlantTable>(inventory_, LogOf(velt::kCheckLogName, notes),
                                                LogOf(velt::kBackupLogName, notes), velt::SystemNow(),
                                                place_.StaleDays);
    // ApplyFilter takes the item's data as the tag, not its label, so "(all)" is never looked for
    // as a tag.
    filterTag_->addItem(QStringLiteral("(all)"), QString());
    for (const auto& tag : table_->Tags()) filterTag_->addItem(ShownText(tag), ToQt(tag));

    model_ = new PlantTableModel(*table_, this);
    filter_ = new PlantFilterModel(*table_, this);
    // From here on the view's row numbers are the filter's; each must pass through mapToSource
    // before it is used on the table.
    filter_->setSourceModel(model_);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("plantTable"));
    view_->setModel(filter_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(-1, Qt::AscendingOrder);  // the inventory's order until a header is clicked
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setSectionsMovable(true);
    view_->setWordWrap(false);
    // Measured in the font the window is drawn with (the system's, set when it is polished).
    view_->ensurePolished();
    view_->resizeColumnsToContents();
    // The cells that fill in later: wide enough for their longest texts from the start, so that a check
    // shows them whole without the columns jumping.
    const QFontMetrics metrics = view_->fontMetrics();
    const int padding = 2 * view_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const int mark = view_->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
    const struct {
        velt::PlantColumn Column;
        const char* Longest;
    } later[] = {{velt::PlantColumn::State, "not an adapter"},
                 {velt::PlantColumn::LastChecked, "2026-12-31 23:59:59 UTC"},
                 {velt::PlantColumn::LastBackup, "2026-12-31 23:59:59 UTC (99 days ago)"},
                 {velt::PlantColumn::LastChange, "2026-12-31 23:59:59 UTC"}};
    for (const auto& l : later) {
        const int section = PlantTableModel::SectionOf(l.Column);
        // Only the State column draws a mark beside its text, so only it needs the mark's width on
        // top.
        const int extra = l.Column == velt::PlantColumn::State ? mark : 0;
        // Widens but never narrows: a column measured at 180 pixels whose longest text needs 150
        // stays at 180.
        view_->setColumnWidth(
            section, std::max(view_->columnWidth(section),
                              metrics.horizontalAdvance(QString::fromLatin1(l.Longest)) + padding + extra));
    }
    // Comes after the measured widths, so that the layout the user left wins over them.
    if (!place_.Columns.empty())
        view_->horizontalHeader()->restoreState(
            QByteArray(place_.Columns.data(), static_cast<qsizetype>(place_.Columns.size())));
    view_->setWhatsThis(QStringLiteral(
        "One row a module, in the inventory's order; a click on a column's header sorts by it. The mark "
        "shows the state: red could not be checked, orange differs, grey no approved file or not checked, "
        "green the same. The row's tooltip is the state's message. Double-click a row for its differences "
        "(or its approved file); right-click it for its history and the restore."));
    layout->addWidget(view_, 1);

    auto* foot = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setVisible(false);
    foot->addWidget(summary_, 1);
    foot->addWidget(progress_);
    layout->addLayout(foot);
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("backupFolder"));
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder_->setText(QStringLiteral("Backup folder: %1").arg(ShownText(dir)));
    layout->addWidget(folder_);
    schedule_ = new QLabel(this);
    schedule_->setObjectName(QStringLiteral("schedule"));
    schedule_->setWordWrap(true);
    schedule_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(schedule_);
    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setWordWrap(true);
    notes_->setVisible(false);
    layout->addWidget(notes_);
    ShowNotes(notes);
    // Must come before the first UpdateRowActions, which uses the actions made here.
    BuildMenus(layout);

    connect(filterText_, &QLineEdit::textChanged, this, &PlantWindow::ApplyFilter);
    connect(filterTag_, &QComboBox::currentIndexChanged, this, &PlantWindow::ApplyFilter);
    connect(checkAll_, &QPushButton::clicked, this, &PlantWindow::CheckAll);
    connect(checkSelected_, &QPushButton::clicked, this, &PlantWindow::CheckSelected);
    connect(backUpAll_, &QPushButton::clicked, this, &PlantWindow::BackUpAll);
    connect(backUpSelected_, &QPushButton::clicked, this, &PlantWindow::BackUpSelected);
    connect(cancel_, &QPushButton::clicked, this, &PlantWindow::Cancel);
    connect(view_, &QTableView::customContextMenuRequested, this, &PlantWindow::ShowRowMenu);
    connect(view_, &QTableView::activated, this, &PlantWindow::OnActivated);
    // Selection and current row can change apart from each other, as with Ctrl+click. The buttons
    // for selected rows depend on the one and the module menu on the other, so both signals are
    // connected.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PlantWindow::UpdateRowActions);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PlantWindow::UpdateRowActions);
    ShowSummary();
    ShowSchedule();
    UpdateRowActions();
    // Taken once the table has read the logs, as EndRun takes it after a run has written to them,
    // so that what is already shown counts as seen.
    logsSeen_ = LogsStamp();
    auto* logWatch = new QTimer(this);
    logWatch->setObjectName(QStringLiteral("logWatch"));
    connect(logWatch, &QTimer::timeout, this, &PlantWindow::ReloadIfLogsChanged);
    // Every 5 seconds.
    logWatch->start(5000);
    // A saved size of 0 or less means none: the width is then fitted to the columns and the height
    // is 440.
    resize(place_.Width > 0 ? place_.Width : FittingWidth(), place_.Height > 0 ? place_.Height : 440);
}

PlantWindow::~PlantWindow() {
    // The signal goes first, since the join below waits until the worker has ended.
    cancelSignal_.Raise();
    // A worker that asks something now is answered No at once: this thread no longer serves it.
    calls_.Close();
    // The worker's function holds this, so it must end before any member goes; destroying a thread
    // that is still joinable would also end the program.
    if (worker_.joinable()) worker_.join();
    // The view and its models read the table, which is gone before QWidget deletes its children (and
    // a closing window still asks its header for texts).
    delete view_;
    delete filter_;
    delete model_;
}

// Whatever must not run beside a worker belongs in runActions_, which StartRun disables and EndRun
// enables. Settings, Schedule and Close are left out and so stay usable during a run.
void PlantWindow::BuildMenus(QLayout* layout) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("plantMenuBar"));
    QMenu* plant = bar->addMenu(QStringLiteral("&Plant"));
    // The slot may be a member of this window, a QWidget slot such as close, or a lambda; a null
    // shortcut means none.
    auto add = [this](QMenu* menu, const char* text, const char* shortcut, auto slot) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        if (shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    runActions_.push_back(add(plant, "&Check All", "F5", &PlantWindow::CheckAll));
    runActions_.push_back(add(plant, "Check &Selected", "Ctrl+F5", &PlantWindow::CheckSelected));
    runActions_.push_back(add(plant, "&Back Up All", nullptr, &PlantWindow::BackUpAll));
    runActions_.push_back(add(plant, "Back &Up Selected", nullptr, &PlantWindow::BackUpSelected));
    plant->addSeparator();
    runActions_.push_back(add(plant, "&Export Plant Report...", nullptr, &PlantWindow::ExportReport));
    runActions_.push_back(add(plant, "&Print Plant Report...", "Ctrl+P", &PlantWindow::PrintReport));
    plant->addSeparator();
    runActions_.push_back(add(plant, "Edit &Inventory...", "Ctrl+E", [this] { EditInventory(); }));
    add(plant, "Se&ttings...", nullptr, &PlantWindow::EditSettings);
    add(plant, "Sc&hedule...", nullptr, &PlantWindow::EditSchedule)
        ->setObjectName(QStringLiteral("Schedule"));
    removeSchedule_ = add(plant, "&Remove Schedule", nullptr, &PlantWindow::RemoveSchedule);
    removeSchedule_->setObjectName(QStringLiteral("Remove Schedule"));
    plant->addSeparator();
    add(plant, "&Close", "Ctrl+W", &QWidget::close);

    rowMenu_ = bar->addMenu(QStringLiteral("&Module"));
    rowMenu_->setObjectName(QStringLiteral("moduleMenu"));
    // The row is looked up when the command is triggered, not when the menu is built, and is
    // handed over as the table's row number. Without a current row nothing happens.
    auto row = [this](const char* text, const char* shortcut, void (PlantWindow::*command)(size_t)) {
        QAction* a = rowMenu_->addAction(QString::fromLatin1(text));
        if (shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, [this, command] {
            if (const auto r = CurrentRow()) (this->*command)(*r);
        });
        return a;
    };
    openApproved_ = row("&Open Approved File", "Ctrl+O", &PlantWindow::OpenApprovedFile);
    showDifferences_ = row("Show &Differences", "Ctrl+D", &PlantWindow::ShowDifferences);
    history_ = row("&History...", "Ctrl+H", &PlantWindow::ShowHistory);
    restore_ = row("&Restore...", nullptr, &PlantWindow::RestoreApproved);
    // Listed here so that a run disables it. EndRun enables the whole list, so UpdateRowActions
    // must follow there to switch it off again for a row without an approved file.
    runActions_.push_back(restore_);
    // text() returns a copy, so the label keeps its mnemonic while the name loses it: "&Open
    // Approved File" is named "Open Approved File".
    for (QAction* a : rowMenu_->actions()) a->setObjectName(a->text().remove(QLatin1Char('&')));

    // The Plant window is no child of the main window, whose F1 and Shift+F1 do not reach it.
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("Help T&opics")), &QAction::triggered, this,
            [this] { HelpWindow::ShowIn(help_, this, QString::fromLatin1(help::kStartTopic)); });
    QAction* topic = help->addAction(QStringLiteral("Plant &Help"));
    topic->setShortcut(QKeySequence(Qt::Key_F1));
    connect(topic, &QAction::triggered, this, [this] {
        // The focus may be nowhere or in another window, such as a dialog; the topic is then the
        // one for this window as a whole.
        QWidget* focus = QApplication::focusWidget();
        HelpWindow::ShowIn(help_, this, help::TopicFor(focus && focus->window() == this ? focus : this));
    });
    QAction* whatsThis = help->addAction(QStringLiteral("What's &This?"));
    whatsThis->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(whatsThis, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
    layout->setMenuBar(bar);
}

void PlantWindow::ApplyFilter() {
    filter_->SetFilter(filterText_->text(), filterTag_->currentData().toString());
}

void PlantWindow::ShowSummary() {
    summary_->setText(ShownText(table_->SummaryText()));
}

void PlantWindow::ShowNote(const std::string& text) {
    notes_->setText(ShownText(text));
    // An empty note hides the label, so that it takes no room in the layout.
    notes_->setVisible(!text.empty());
}

void PlantWindow::ShowNotes(const std::vector<std::string>& notes) {
    std::string text;
    // The line break goes before each note but the first: "a" and "b" give "a", a break, "b", with
    // none at either end.
    for (const auto& n : notes) text += (text.empty() ? "" : "\n") + n;
    ShowNote(text);
}

std::map<std::string, velt::ModuleLogSummary> PlantWindow::LogOf(const char* name,
                                                                 std::vector<std::string>& notes) const {
    std::map<std::string, velt::ModuleLogSummary> log;
    // A failed read does not stop the window from opening: the error becomes a note, and log is
    // returned with whatever it holds.
    if (auto error = velt::ReadLogSummary(velt::BackupsDirOf(place_), name, log, &notes))
        notes.push_back(*error);
    return log;
}

QString PlantWindow::BackupsDir() const {
    return ToQt(velt::BackupsDirOf(place_));
}

std::vector<size_t> PlantWindow::AllRows() const {
    // Counts the table's rows, not the view's, so rows hidden by the filter are included.
    std::vector<size_t> rows(table_->Size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    return rows;
}

std::vector<size_t> PlantWindow::SelectedRows() const {
    std::vector<size_t> rows;
    // The selection comes in the view's numbering: with the table's first two rows filtered out
    // and no sorting, view row 0 is table row 2.
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows.push_back(static_cast<size_t>(filter_->mapToSource(index).row()));
    std::sort(rows.begin(), rows.end());  // the run and its log in the inventory's order
    return rows;
}

std::optional<size_t> PlantWindow::CurrentRow() const {
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid()) return std::nullopt;
    return static_cast<size_t>(filter_->mapToSource(index).row());
}

velt::PlantOptions PlantWindow::Options() const {
    velt::PlantOptions options;
    options.TemplatesDir = FromQt(templatesDir_);
    // A pointer, not a copy, so that Cancel reaches a run already under way. The window must
    // therefore live until the worker has ended.
    options.Cancel = &cancelSignal_;
    options.By = by_;
    return options;
}

// Copies the modules, so the worker never reads inventory_. Place k of the part belongs to
// rows[k]: for rows 2 and 5, Modules[1] is the module of row 5. The result callbacks rely on this
// pairing.
velt::Inventory PlantWindow::PartOf(const std::vector<size_t>& rows) const {
    velt::Inventory part;
    part.Name = inventory_.Name;
    for (size_t r : rows) part.Modules.push_back(inventory_.Modules.at(r));
    return part;
}

void PlantWindow::StartRun() {
    // A signal still raised by an earlier Cancel would stop the new run at once, so it is reset
    // before the worker starts.
    cancelSignal_.Reset();
    for (QPushButton* b : {checkAll_, checkSelected_, backUpAll_, backUpSelected_}) b->setEnabled(false);
    for (QAction* a : runActions_) a->setEnabled(false);
    cancel_->setEnabled(true);
    progress_->setValue(0);
    progress_->setVisible(true);
}

void PlantWindow::EndRun() {
    // Runs on the window's thread as the worker's last posted call, so the join has little to wait
    // for. It is needed before the next run, since assigning to a thread that is still joinable
    // ends the program.
    if (worker_.joinable()) worker_.join();
    // Closed while the run went on: it goes now that nothing of it is left.
    if (closing_) {
        // Not a plain delete: this code is itself running in a call that came through calls_, a
        // member of the window.
        deleteLater();
        return;
    }
    // The two buttons for selected rows are left to UpdateRowActions, which enables them only if
    // something is selected.
    for (QPushButton* b : {checkAll_, backUpAll_}) b->setEnabled(true);
    for (QAction* a : runActions_) a->setEnabled(true);
    cancel_->setEnabled(false);
    progress_->setVisible(false);
    // Taken after the run has written its log lines, so that they do not count as a change by
    // another program.
    logsSeen_ = LogsStamp();
    ShowSummary();
    ShowSchedule();
    UpdateRowActions();
    // Sent last, when the worker is joined and the commands are enabled again.
    Q_EMIT RunEnded();
}

// Checks the given table rows on the worker thread; returns at once, and does nothing during a run
// or without rows. done, if given, gets the checks only when no module was stopped and the window
// is not closing.
void PlantWindow::Check(std::vector<size_t> rows, ChecksDone done) {
    if (Running() || rows.empty()) return;
    StartRun();
    progress_->setRange(0, static_cast<int>(rows.size()));
    ShowNote({});
    // Must be built before rows is moved into the worker's function below.
    velt::Inventory part = PartOf(rows);
    worker_ = std::thread([this, rows = std::move(rows), part = std::move(part), done = std::move(done)] {
        velt::PlantOptions options = Options();
        options.Progress = [this](size_t finished, size_t /*total*/) {
            // Widgets may be touched only on the window's thread, so the worker posts the new
            // value instead of setting it.
            calls_.Post([this, finished] { progress_->setValue(static_cast<int>(finished)); });
        };
        const std::string dir = velt::BackupsDirOf(place_);
        // One time for the whole run: the rows and the log lines carry the same stamp, and done
        // gets the time it was made from.
        const auto time = options.Clock();
        const std::string stamp = velt::UtcStamp(time);
        std::vector<velt::ModuleCheck> checks;
        std::string problem;
        // A result goes to its module's row, found by the module's name and address.
        auto show = [this, &rows, &part, stamp](size_t k, const velt::ModuleCheck& check) {
            // Everything is captured by value, since the call runs later, when rows and part may
            // be gone with the worker's function. The old row number is only a hint: if the table
            // was read anew meanwhile, Find looks for the module, and a result whose module is no
            // longer there is dropped.
            calls_.Post([this, hint = rows[k], module = part.Modules[k], check, stamp] {
                const auto row = table_->Find(module, hint);
                if (!row) return;
                table_->SetCheck(*row, check, stamp);
                model_->RowChanged(*row);
                ShowSummary();
            });
        };
        // Each row as soon as its module is done; the log in the inventory's order, as plant check's.
        velt::CheckPlant(
            part, options,
            [&](const velt::InventoryModule& m, const velt::ModuleCheck& check) {
                if (done) checks.push_back(check);
                if (check.State == velt::CheckState::NotStarted) {
                    // A module never started gets its row's result here and no log line. The
                    // subtraction gives its index, 2 for the third module, and holds only because
                    // m is an element of part.Modules itself, not a copy.
                    show(static_cast<size_t>(&m - part.Modules.data()), check);
                } else if (!velt::Stopped(check)) {
                    // Modules stopped midway are not logged. Only the first write error is kept,
                    // since a folder that cannot be written would give one for each module.
                    if (auto error = velt::AppendCheckLog(dir, stamp, m, check, options.By);
                        error && problem.empty())
                        problem = "check log: " + *error;
                }
            },
            show);
        // Worked out before checks is moved into the call below. Without done the list is empty
        // and this is true, but done is tested as well.
        const bool whole = std::none_of(checks.begin(), checks.end(),
                                        [](const velt::ModuleCheck& c) { return velt::Stopped(c); });
        calls_.Post([this, problem, done, whole, checks = std::move(checks), time] {
            ShowNote(problem);
            EndRun();
            // Comes after EndRun, so done finds the window idle. When closing, EndRun has only
            // scheduled the deletion, so closing_ can still be read here.
            if (done && whole && !closing_) done(checks, time);
        });
    });
}

// Backs up the given table rows in the same way as Check: a copy of the modules, one worker,
// results posted back row by row, and EndRun as the last call.
void PlantWindow::BackUp(std::vector<size_t> rows) {
    if (Running() || rows.empty()) return;
    StartRun();
    progress_->setRange(0, static_cast<int>(rows.size()));
    ShowNote({});
    velt::Inventory part = PartOf(rows);
    worker_ = std::thread([this, rows = std::move(rows), part = std::move(part)] {
        velt::PlantOptions options = Options();
        options.Progress = [this](size_t finished, size_t /*total*/) {
            calls_.Post([this, finished] { progress_->setValue(static_cast<int>(finished)); });
        };
        // One time for the run, so the rows show the stamp its log lines and history files carry.
        const auto now = options.Clock();
        // Replaces the clock for the run, so that whatever asks the options for the time gets the
        // same moment, even hours later.
        options.Clock = [now] { return now; };
        const std::string stamp = velt::UtcStamp(now);
        auto show = [this, &rows, &part, stamp](size_t k, const velt::ModuleBackup& backup) {
            calls_.Post([this, hint = rows[k], module = part.Modules[k], backup, stamp] {
                const auto row = table_->Find(module, hint);
                if (!row) return;
                table_->SetBackup(*row, backup, stamp, by_);
                model_->RowChanged(*row);
            });
        };
        const velt::BackupRun run = velt::BackupPlant(
            part, velt::BackupsDirOf(place_), false, options,
            [&](const velt::InventoryModule& m, const velt::ModuleBackup& backup) {
                // Only modules never started are shown from this callback; the others reach their
                // rows through show, given as the last argument.
                if (backup.State == velt::BackupState::NotStarted)
                    show(static_cast<size_t>(&m - part.Modules.data()), backup);
            },
            show);
        // A refused run has its reason as the note, any other its summary; each problem follows on
        // a line of its own.
        std::string note = run.Refused.value_or("");
        if (note.empty()) note = run.Summary.Text();
        for (const auto& p : run.Problems) note += "\n" + p;
        calls_.Post([this, note] {
            ShowNote(note);
            EndRun();
        });
    });
}

void PlantWindow::Cancel() {
    // Only asks for the stop. The run counts as ended when the worker has finished and its EndRun
    // has been carried out, so the other commands stay disabled until then.
    cancelSignal_.Raise();
    cancel_->setEnabled(false);
}

void PlantWindow::UpdateRowActions() {
    const auto current = CurrentRow();
    // Stays null without a current row, and every action that depends on the row is then disabled.
    const velt::PlantRow* row = current ? RowAt(*current) : nullptr;
    const bool selected = !view_->selectionModel()->selectedRows().isEmpty();
    const bool idle = !Running();
    checkSelected_->setEnabled(idle && selected);
    backUpSelected_->setEnabled(idle && selected);
    openApproved_->setEnabled(row != nullptr && !row->Module.File.empty());
    showDifferences_->setEnabled(row != nullptr && !row->DifferenceRows.empty());
    history_->setEnabled(row != nullptr);
    // Unlike opening the file, showing differences or the history, a restore must also wait until
    // no run is going on.
    restore_->setEnabled(idle && row != nullptr && !row->Module.File.empty());
}

void PlantWindow::ShowRowMenu(const QPoint& at) {
    if (!view_->indexAt(at).isValid()) return;
    UpdateRowActions();
    // The position is in the viewport's coordinates, as indexAt expects; mapping it from the view
    // itself would be off by the header's height.
    rowMenu_->popup(view_->viewport()->mapToGlobal(at));
}

void PlantWindow::OnActivated(const QModelIndex& index) {
    const auto row = static_cast<size_t>(filter_->mapToSource(index).row());
    const velt::PlantRow* r = RowAt(row);
    if (r == nullptr) return;
    // The first that applies wins: a row with both differences and an approved file shows its
    // differences, and one with neither still has its history.
    if (!r->DifferenceRows.empty())
        ShowDifferences(row);
    else if (!r->Module.File.empty())
        OpenApprovedFile(row);
    else
        ShowHistory(row);
}

int PlantWindow::FittingWidth() const {
    const QMargins margins = layout()->contentsMargins();
    const int width = view_->horizontalHeader()->length() + 2 * view_->frameWidth() +
                      view_->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
    // Kept between 900 and 1600 pixels: columns needing 780 give 900, and those needing 1850 give
    // 1600 and a scroll bar.
    return std::min(std::max(width, 900), 1600);
}

void PlantWindow::showEvent(QShowEvent* event) {
    // A window never sized by the user fits every column, in the font it is shown with (a system may
    // set another than the one it was laid out with).
    if (!shown_ && place_.Width <= 0) resize(FittingWidth(), height());
    // Later show events then leave alone a size the user has set in the meantime.
    shown_ = true;
    QWidget::showEvent(event);
}

void PlantWindow::closeEvent(QCloseEvent* event) {
    // Size and columns are taken and sent out on every close, before the window can be deleted,
    // run or no run.
    place_.Width = width();
    place_.Height = height();
    const QByteArray columns = view_->horizontalHeader()->saveState();
    place_.Columns.assign(columns.constData(), static_cast<size_t>(columns.size()));
    Q_EMIT PlaceChanged(place_);
    if (Running()) {
        // The run is stopped and its question, open or still to come, answered No; the window hides
        // now and goes when the worker has ended (EndRun), since that worker may be waiting for a
        // question on this thread's stack right now.
        closing_ = true;
        cancelSignal_.Raise();
        // Otherwise Qt would delete the window right after this event, and its destructor would
        // block on the worker.
        setAttribute(Qt::WA_DeleteOnClose, false);
        // A message box left open would keep the worker waiting for its answer, and with it
        // EndRun.
        for (QMessageBox* box : findChildren<QMessageBox*>()) box->close();  // its Escape: No
    }
    QWidget::closeEvent(event);
}

PlantWindow* OpenPlantWindow(const velt::InventoryPlace& place, const QString& templatesDir,
                             QWidget* parent) {
    velt::Inventory inventory;
    // Loaded before any window exists, so a file that cannot be read leaves only the message, and
    // the caller gets null.
    if (auto error = velt::LoadInventory(place.Path, velt::kDefaultModulePort, inventory)) {
        QMessageBox::warning(parent, QStringLiteral("Open Inventory"), ShownText(*error));
        return nullptr;
    }
    // The window deletes itself once closed, so the returned pointer must not be used after that.
    auto* window = new PlantWindow(std::move(inventory), place, templatesDir, parent);
    window->show();
    return window;
}
