#include "plant/PlantWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "QtText.h"
#include "plant/PlantCheck.h"
#include "plant/PlantHooks.h"
#include "plant/PlantTableModel.h"
#include "plant/UtcTime.h"

namespace {

std::map<std::string, velt::ModuleLogSummary> LogOf(const QString& dir, const char* name,
                                                    std::vector<std::string>& notes) {
    std::map<std::string, velt::ModuleLogSummary> log;
    if (auto error = velt::ReadLogSummary(FromQt(dir), name, log, &notes)) notes.push_back(*error);
    return log;
}

}  // namespace

PlantWindow::PlantWindow(velt::Inventory inventory, const QString& inventoryPath, QString backupsDir,
                         QString templatesDir, QWidget* parent)
    : QWidget(parent, Qt::Window),
      inventory_(std::move(inventory)),
      backupsDir_(std::move(backupsDir)),
      templatesDir_(std::move(templatesDir)) {
    setObjectName(QStringLiteral("plantWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Plant - %1").arg(QFileInfo(inventoryPath).fileName()));
    setWhatsThis(QStringLiteral(
        "Every module of the plant's inventory: its state against its approved file, when it was last "
        "checked, backed up and changed. A backup older than 7 days, or none, shows in red."));

    std::vector<std::string> notes;
    const auto checks = LogOf(backupsDir_, velt::kCheckLogName, notes);
    const auto backups = LogOf(backupsDir_, velt::kBackupLogName, notes);
    table_ = std::make_unique<velt::PlantTable>(inventory_, checks, backups, velt::SystemNow());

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
    filterTag_->addItem(QStringLiteral("(all)"), QString());
    for (const auto& tag : table_->Tags()) filterTag_->addItem(ShownText(tag), ToQt(tag));
    filterTag_->setWhatsThis(QStringLiteral("Shows only the modules with this tag."));
    tagLabel->setBuddy(filterTag_);
    checkAll_ = new QPushButton(QStringLiteral("&Check All"), this);
    checkAll_->setObjectName(QStringLiteral("checkAll"));
    checkAll_->setWhatsThis(QStringLiteral(
        "Reads every module and compares it with its approved file, as plant check does; the rows fill in "
        "as the modules are done, and the window stays usable."));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setEnabled(false);
    cancel_->setWhatsThis(
        QStringLiteral("Stops the check: the connections close at once; the rows done keep their result."));
    bar->addWidget(filterLabel);
    bar->addWidget(filterText_, 1);
    bar->addWidget(tagLabel);
    bar->addWidget(filterTag_);
    bar->addSpacing(12);
    bar->addWidget(checkAll_);
    bar->addWidget(cancel_);
    layout->addLayout(bar);

    model_ = new PlantTableModel(*table_, this);
    filter_ = new PlantFilterModel(*table_, this);
    filter_->setSourceModel(model_);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("plantTable"));
    view_->setModel(filter_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(-1, Qt::AscendingOrder);  // the inventory's order until a header is clicked
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setWhatsThis(QStringLiteral(
        "One row a module, in the inventory's order; a click on a column's header sorts by it. The mark "
        "shows the state: red could not be checked, orange differs, grey no approved file or not checked, "
        "green the same. The row's tooltip is the state's message."));
    layout->addWidget(view_, 1);

    auto* foot = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, static_cast<int>(table_->Size()));
    progress_->setValue(0);
    progress_->setVisible(false);
    foot->addWidget(summary_, 1);
    foot->addWidget(progress_);
    layout->addLayout(foot);
    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setWordWrap(true);
    std::string noteText;
    for (const auto& n : notes) noteText += (noteText.empty() ? "" : "\n") + n;
    notes_->setText(ShownText(noteText));
    notes_->setVisible(!notes.empty());
    layout->addWidget(notes_);

    connect(filterText_, &QLineEdit::textChanged, this, &PlantWindow::ApplyFilter);
    connect(filterTag_, &QComboBox::currentIndexChanged, this, &PlantWindow::ApplyFilter);
    connect(checkAll_, &QPushButton::clicked, this, &PlantWindow::CheckAll);
    connect(cancel_, &QPushButton::clicked, this, &PlantWindow::Cancel);
    ShowSummary();
    resize(1120, 420);
}

PlantWindow::~PlantWindow() {
    cancelSignal_.Raise();
    if (worker_.joinable()) worker_.join();
}

void PlantWindow::ApplyFilter() {
    filter_->SetFilter(filterText_->text(), filterTag_->currentData().toString());
}

void PlantWindow::ShowSummary() {
    summary_->setText(ShownText(table_->SummaryText()));
}

void PlantWindow::CheckAll() {
    if (Running()) return;
    cancelSignal_.Reset();
    checkAll_->setEnabled(false);
    cancel_->setEnabled(true);
    progress_->setValue(0);
    progress_->setVisible(true);
    const std::string dir = FromQt(backupsDir_);
    const std::string templates = FromQt(templatesDir_);
    worker_ = std::thread([this, dir, templates] {
        velt::PlantOptions options;
        options.TemplatesDir = templates;
        options.Cancel = &cancelSignal_;
        options.Progress = [this](size_t finished, size_t /*total*/) {
            calls_.Post([this, finished] { progress_->setValue(static_cast<int>(finished)); });
        };
        const std::string stamp = velt::UtcStamp(options.Clock());
        std::string problem;
        auto show = [this, stamp](size_t i, const velt::ModuleCheck& check) {
            calls_.Post([this, i, check, stamp] {
                table_->SetCheck(i, check, stamp);
                model_->RowChanged(i);
                ShowSummary();
            });
        };
        // Each row as soon as its module is done; the log in the inventory's order, as plant check's.
        velt::CheckPlant(
            inventory_, options,
            [&](const velt::InventoryModule& m, const velt::ModuleCheck& check) {
                if (check.State == velt::CheckState::NotStarted) {
                    show(static_cast<size_t>(&m - inventory_.Modules.data()), check);
                } else if (!velt::Stopped(check)) {
                    if (auto error = velt::AppendCheckLog(dir, stamp, m, check); error && problem.empty())
                        problem = "check log: " + *error;
                }
            },
            show);
        calls_.Post([this, problem] {
            if (!problem.empty()) {
                notes_->setText(ShownText(problem));
                notes_->setVisible(true);
            }
            EndRun();
        });
    });
}

void PlantWindow::Cancel() {
    cancelSignal_.Raise();
    cancel_->setEnabled(false);
}

void PlantWindow::EndRun() {
    if (worker_.joinable()) worker_.join();
    checkAll_->setEnabled(true);
    cancel_->setEnabled(false);
    progress_->setVisible(false);
    ShowSummary();
    Q_EMIT RunEnded();
}

PlantWindow* OpenPlantWindow(const QString& path, const QString& templatesDir, QWidget* parent) {
    velt::Inventory inventory;
    if (auto error = velt::LoadInventory(FromQt(path), velt::kDefaultModulePort, inventory)) {
        QMessageBox::warning(parent, QStringLiteral("Open Inventory"), ShownText(*error));
        return nullptr;
    }
    const QString backups = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("backups"));
    auto* window =
        new PlantWindow(std::move(inventory), path, QDir::toNativeSeparators(backups), templatesDir, parent);
    window->show();
    return window;
}
