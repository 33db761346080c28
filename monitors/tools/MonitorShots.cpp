// Pictures of both monitors for review: the real windows against a running simulator, drawn offscreen
// once they have read for a while, saved as PNG files.
//   velt-monitor-shots OUTDIR PORT [IDX]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <iostream>
#include <string>

#include "BtMonitorWindow.h"
#include "DiagMonitorWindow.h"
#include "module/Ipv4Address.h"

namespace {

constexpr int kDiagReadMs = 3000;  // a few reads, so that changes are marked
constexpr int kBtReadMs = 15000;   // 30 reads for the trend

// Lets the window read for a while; false when it never got connected.
bool ReadForAWhile(QWidget& window, int readMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < readMs) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto* status = window.findChild<QLabel*>(QStringLiteral("statusText"));
    return status != nullptr && status->text().startsWith(QStringLiteral("Connected"));
}

bool Shoot(QWidget& window, const QString& path, int readMs) {
    window.show();
    if (!ReadForAWhile(window, readMs)) {
        std::cerr << "velt-monitor-shots: " << window.windowTitle().toStdString() << " did not connect\n";
        return false;
    }
    if (!window.grab().save(path)) {
        std::cerr << "velt-monitor-shots: cannot write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: velt-monitor-shots OUTDIR PORT [IDX]\n";
        return 2;
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    velt::mon::MonitorArgs args;
    args.Address = *velt::ParseIpv4("127.0.0.1");
    args.Port = static_cast<uint16_t>(std::stoi(argv[2]));
    args.BtModIdx = static_cast<uint16_t>(argc > 3 ? std::stoi(argv[3], nullptr, 16) : 0x0007);

    // One after the other, so that each picture shows only its own monitor's reads.
    {
        velt::mon::DiagMonitorWindow diag(args);
        if (!Shoot(diag, out.filePath(QStringLiteral("diag-monitor.png")), kDiagReadMs)) return 1;
    }
    velt::mon::BtMonitorWindow bt(args);
    return Shoot(bt, out.filePath(QStringLiteral("bt-monitor.png")), kBtReadMs) ? 0 : 1;
}
