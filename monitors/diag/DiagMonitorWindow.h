#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "DiagSnapshot.h"
#include "MonitorArgs.h"
#include "MonitorSession.h"

class QLabel;
class QSpinBox;
class QTableWidget;

namespace velt::mon {

class PollThread;

// VeltDiagMonAdpt's window: the detected baud, the heard BT module positions of every rack and the
// counter words of the module's global diagnostics, read again and again on a thread of its own.
class DiagMonitorWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit DiagMonitorWindow(const MonitorArgs& args, QWidget* parent = nullptr);
    ~DiagMonitorWindow() override;

  private:
    void ShowResult(const PollResult& result);
    void ShowSnapshot(const DiagSnapshot& snapshot);

    MonitorArgs args_;
    QLabel* baud_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QTableWidget* heard_ = nullptr;
    QTableWidget* counters_ = nullptr;
    QLabel* status_ = nullptr;
    std::optional<DiagSnapshot> last_;
    PollThread* poller_ = nullptr;
};

}  // namespace velt::mon
