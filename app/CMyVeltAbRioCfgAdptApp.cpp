#include "CMyVeltAbRioCfgAdptApp.h"

#include <QDir>
#include <utility>

#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptDoc.h"
#include "QtText.h"
#include "plant/PlantWindow.h"
#include "plant/PlantWindows.h"

CMyVeltAbRioCfgAdptApp::CMyVeltAbRioCfgAdptApp(QString programDir, std::unique_ptr<AppSettings> store,
                                               uint16_t modulePort)
    : programDir_(std::move(programDir)), modulePort_(modulePort), store_(std::move(store)) {}

CMyVeltAbRioCfgAdptApp::~CMyVeltAbRioCfgAdptApp() {
    plant_.reset();
    doc_.reset();
    frame_.reset();
}

bool CMyVeltAbRioCfgAdptApp::InitInstance(bool show) {
    // The stored values over the defaults: rectangle, address, export names, FilePath; the module name
    // starts as "NoName" and the module as second-generation. POSIX sockets need no start-up.
    settings_ = velt::SettingsAtStartup(FromQt(programDir_), store_->Load());
    recent_.Assign(store_->LoadRecentFiles());

    // The main window resets the model; the document links to it; the tree shows the empty configuration.
    frame_ = std::make_unique<CMainFrame>(settings_, modulePort_);
    frame_->RestoreLayout(store_->LoadWindowLayout());
    doc_ = std::make_unique<CMyVeltAbRioCfgAdptDoc>(*frame_, settings_, recent_);
    velt::DocumentState& doc = doc_->State();
    doc.OnRecentFilesChanged = [this] {
        store_->SaveRecentFiles(recent_.Entries());
        frame_->RefreshRecentFiles();
    };
    frame_->AttachDocument(doc);
    const QString templates = QDir(programDir_).filePath(QStringLiteral("Templates"));
    plant_ = std::make_unique<PlantWindows>(*store_, frame_->Host(), QDir::toNativeSeparators(templates));
    plant_->OnOpenConfiguration = [this](const QString& path, bool copy) {
        if (copy)
            doc_->State().OpenCopy(FromQt(path));
        else
            doc_->State().OpenFile(FromQt(path));
        frame_->show();
        frame_->raise();
        frame_->activateWindow();
    };
    frame_->SetPlantWindows(plant_.get());
    doc.SetTitle(velt::DocumentState::kUntitled);
    frame_->View().RebuildTree();
    if (show) frame_->show();
    return true;
}

void CMyVeltAbRioCfgAdptApp::OpenCommandLine(const QStringList& arguments) {
    if (arguments.size() >= 2 && arguments.at(1) == QStringLiteral("--plant")) {
        if (arguments.size() >= 3)
            plant_->Open(arguments.at(2));
        else
            plant_->OpenLast();
        return;
    }
    if (arguments.size() < 2 || arguments.at(1).isEmpty()) return;
    // A name typed with "/" on Windows is shown and kept in the recent-file list as the system writes it.
    doc_->State().OpenFile(FromQt(QDir::toNativeSeparators(arguments.at(1))));
}

void CMyVeltAbRioCfgAdptApp::ExitInstance() {
    plant_->CloseAll();
    store_->Save(velt::SettingsToStore(settings_));
    // The docks as the window closed; a window never shown leaves the stored layout as it was.
    if (frame_ && frame_->ClosedLayout()) store_->SaveWindowLayout(*frame_->ClosedLayout());
}
