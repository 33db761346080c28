#pragma once

#include <QLabel>
#include <QObject>
#include <array>
#include <optional>

class QStatusBar;

// The keyboard's lock states, where the platform tells them: bit 0 Caps Lock, bit 1 Num Lock, bit 2
// Scroll Lock. Known on X11 (from the keyboard's indicators); nullopt elsewhere.
std::optional<unsigned> KeyboardLockState();

// The CAP, NUM and SCRL panes of the status bar. Each shows its text while its lock is on and is
// greyed while it is off; where the state cannot be known all three stay greyed.
class LockKeyPanes : public QObject {
    Q_OBJECT

  public:
    explicit LockKeyPanes(QStatusBar& bar);

    // Reads the lock state again (after every key and every half second).
    void Refresh();
    [[nodiscard]] bool StateKnown() const { return known_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QLabel*, 3> panes_{};
    bool known_ = false;
};
