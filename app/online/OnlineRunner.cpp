/*
 * Runs one online command on a worker thread while a progress window keeps the user interface
 * responsive. Run gives the command copies of the model, the settings and the template, and a host
 * and a document that pass calls to the user-interface thread. Once the worker has ended, the
 * copies are taken over into the originals, or dropped after a cancel. The module link is not
 * copied, so the worker uses the same one.
 */
#include "online/OnlineRunner.h"

#include <thread>

#include "online/ReportRecorder.h"
#include "online/UiThreadCalls.h"
#include "online/WorkerHost.h"

using namespace velt;

namespace {

// The document as the worker sees it: every call is carried out on the user-interface thread.
class WorkerDocument : public DocumentLink {
  public:
    WorkerDocument(UiThreadCalls& calls, DocumentLink& doc, StartupSettings& uiSettings,
                   const StartupSettings& workerSettings)
        : calls_(calls), doc_(doc), uiSettings_(uiSettings), workerSettings_(workerSettings) {}

    [[nodiscard]] bool IsModified() const override {
        bool modified = false;
        // The lambda writes to a local of this function, so Run must not return before the call
        // has been carried out. The other methods rely on this too.
        calls_.Run([&] { modified = doc_.IsModified(); });
        return modified;
    }
    [[nodiscard]] std::string SaveName() const override {
        std::string name;
        calls_.Run([&] { name = doc_.SaveName(); });
        return name;
    }
    bool Save() override {
        bool saved = false;
        calls_.Run([&] { saved = doc_.Save(); });
        return saved;
    }
    void SetUntitled() override {
        calls_.Run([&] { doc_.SetUntitled(); });
    }
    void RefreshTitle() override {
        // The identification has just put the module's name into the worker's settings.
        calls_.Run([&] {
            // Done on the user-interface thread, which owns these settings, and before the title
            // is refreshed from them.
            uiSettings_.ConnectedModuleName = workerSettings_.ConnectedModuleName;
            doc_.RefreshTitle();
        });
    }

  private:
    UiThreadCalls& calls_;
    DocumentLink& doc_;
    StartupSettings& uiSettings_;
    const StartupSettings& workerSettings_;
};

}  // namespace

OnlineRunner::OnlineRunner(QWidget* window, Host& ui, RioModel& model, StartupSettings& settings,
                           ModuleLink& link, BtModTpl& curTpl, DocumentLink& doc)
    : QObject(window),
      parent_(window),
      ui_(ui),
      model_(model),
      settings_(settings),
      link_(link),
      curTpl_(curTpl),
      doc_(doc) {}

OnlineRunner::~OnlineRunner() {
    // The link must not keep the address of cancel_, which goes with this object.
    link_.SetCancel(nullptr);
}

void OnlineRunner::RequestCancel() {
    if (busy_ && window_) window_->RequestCancel();
}

bool OnlineRunner::Run(const QString& name, const Command& command) {
    // The window's event loop below can lead back here; a second command is refused with false,
    // the same result as a cancel.
    if (busy_) return false;
    busy_ = true;
    cancel_.Reset();
    link_.SetCancel(&cancel_);

    auto workerModel = std::make_unique<RioModel>(model_);
    ReportRecorder reports;
    // Changes to the copy are noted in reports instead of reaching the tree from the worker
    // thread.
    workerModel->SetListener(&reports);
    StartupSettings workerSettings = settings_;
    // Needed for a cancel, since RefreshTitle can change the name in settings_ during the run.
    const std::string nameBefore = settings_.ConnectedModuleName;
    auto workerTpl = std::make_unique<BtModTpl>(curTpl_);

    ProgressWindow window(name, parent_);
    window_ = &window;
    connect(&window, &ProgressWindow::CancelClicked, this, [this] { cancel_.Raise(); });

    UiThreadCalls calls;
    WorkerHost host(ui_, window, cancel_, calls);
    WorkerDocument doc(calls, doc_, settings_, workerSettings);
    OnlineContext context{host, *workerModel, workerSettings, link_, *workerTpl, doc};

    std::thread worker([&] {
        command(context);
        // The window belongs to the user-interface thread, so the worker only posts the call.
        calls.Post([&window] { window.Finish(); });
    });
    window.exec();
    // Joining before the event loop has run would block the thread that the worker's calls wait
    // for. The worker uses locals of this function by reference, so it must end before they do.
    worker.join();

    const bool cancelled = cancel_.IsRaised();
    link_.SetCancel(nullptr);
    window_ = nullptr;
    busy_ = false;
    if (cancelled) {
        // The title may already show what the identification did; a cancel changes nothing.
        settings_.ConnectedModuleName = nameBefore;
        doc_.RefreshTitle();
    } else {
        TakeOnlineSettings(settings_, workerSettings);
        curTpl_ = *workerTpl;
        // What the command read from the module counts even when the configuration did not change
        // (the scanner capture, for one); it is not part of the tree.
        model_.TakeModuleReads(*workerModel);
        if (reports.structure || reports.labels || reports.modified) {
            // Keeps the assignment from leaving model_ with the address of reports, which is a
            // local.
            workerModel->SetListener(&model_.Listener());
            model_ = *workerModel;
            if (reports.structure)
                model_.Listener().RebuildTree();
            else
                model_.Listener().UpdateAllLabels();
            // The worker's own notice reached only the recorder, so the real model is marked here.
            if (reports.modified) model_.MarkModified();
        }
    }
    Q_EMIT Finished();
    return !cancelled;
}
