#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "DialogViewTable.h"
#include "host/Host.h"

// The Host of the desktop program: message boxes, file choosers, the wait cursor and the dialogs,
// all modal on the main window.
class QtHost : public velt::Host {
  public:
    QtHost(QWidget* parent, const DialogViewTable& views) : parent_(parent), views_(views) {}

    velt::MsgAnswer Ask(const std::string& text, const std::string& caption, velt::MsgButtons buttons,
                        velt::MsgIcon icon) override;
    velt::MsgAnswer AskBeforeWriting(const std::string& text, const std::string& caption,
                                     velt::MsgButtons buttons, velt::MsgIcon icon) override;
    bool RunDialog(velt::DialogState& dialog) override;
    std::optional<std::string> ChooseOpenFile(const velt::FileChooser& chooser) override;
    std::optional<std::string> ChooseSaveFile(const velt::FileChooser& chooser) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Progress(const std::string& text) override;

    // Where progress texts go (the status bar).
    std::function<void(const QString&)> OnProgress;

    // Qt's name filter list for a chooser's "Name|pattern|Name|pattern||" filter.
    static QString QtFilter(const std::string& filter);

  private:
    velt::MsgAnswer AskWithDefault(const std::string& text, const std::string& caption,
                                   velt::MsgButtons buttons, velt::MsgIcon icon, bool safeDefault);

    std::optional<std::string> ChooseFile(const velt::FileChooser& chooser, bool save);

    QPointer<QWidget> parent_;
    const DialogViewTable& views_;
};
