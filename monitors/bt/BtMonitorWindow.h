#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "BtSnapshot.h"
#include "MonitorArgs.h"
#include "MonitorSession.h"

class QLabel;
class QTableWidget;

namespace velt::mon {

class PollThread;
class TrendWidget;

// VeltBtMonAdpt's window: one BT module's diagnostic record, its 64 BTW words in decimal, hexadecimal
// and binary, and the trend of its two update times, read again and again on a thread of its own.
class BtMonitorWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit BtMonitorWindow(const MonitorArgs& args, QWidget* parent = nullptr);
    ~BtMonitorWindow() override;

  private:
    void ShowResult(const PollResult& result);
    void ShowSnapshot(const BtSnapshot& snapshot);

    MonitorArgs args_;
    QLabel* btwLen_ = nullptr;
    QLabel* btrLen_ = nullptr;
    QLabel* btwTime_ = nullptr;
    QLabel* btrTime_ = nullptr;
    QTableWidget* words_ = nullptr;
    TrendWidget* trend_ = nullptr;
    QLabel* status_ = nullptr;
    std::optional<BtSnapshot> last_;
    PollThread* poller_ = nullptr;
};

}  // namespace velt::mon
