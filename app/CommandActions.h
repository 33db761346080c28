#pragma once

#include <QAction>
#include <QObject>
#include <map>

#include "CommandTable.h"

// One QAction per command of the table, with its texts, prompt, tooltip, What's This text, shortcut
// and picture; a second action where a context menu shows another text. Every action reports its
// command id through Triggered.
class CommandActions : public QObject {
    Q_OBJECT

  public:
    explicit CommandActions(QObject* parent);

    // The main menu's and toolbar's action; nullptr for an unknown id.
    [[nodiscard]] QAction* Action(int id) const;
    // The context menu's action: the main one, or its twin with the context menu's text.
    [[nodiscard]] QAction* PopupAction(int id) const;

  Q_SIGNALS:
    void Triggered(int id);

  private:
    QAction* Make(const CommandInfo& info, const char* text);

    std::map<int, QAction*> actions_;
    std::map<int, QAction*> popupActions_;
};
