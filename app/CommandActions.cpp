#include "CommandActions.h"

#include "icons/ToolbarIcons.h"

CommandActions::CommandActions(QObject* parent) : QObject(parent) {
    for (const CommandInfo& info : CommandTable()) {
        QAction* main = Make(info, info.MenuText ? info.MenuText : info.PopupText);
        actions_[info.Id] = main;
        if (info.MenuText && info.PopupText) {
            QAction* popup = Make(info, info.PopupText);
            popup->setShortcut({});
            popupActions_[info.Id] = popup;
        }
    }
}

QAction* CommandActions::Make(const CommandInfo& info, const char* text) {
    // Owned by the window: a popup that no menu bar opened sends the entry's prompt to the action's
    // parent, which must be the window for the status bar to show it.
    auto* action = new QAction(parent());
    action->setObjectName(QStringLiteral("command%1").arg(info.Id));
    action->setData(info.Id);
    if (text)
        action->setText(QString::fromLatin1(text));
    else if (info.Tooltip)
        action->setText(QString::fromLatin1(info.Tooltip));
    if (info.Prompt) action->setStatusTip(QString::fromLatin1(info.Prompt));
    // A command without a tooltip shows none (rather than its menu text).
    action->setToolTip(info.Tooltip ? QString::fromLatin1(info.Tooltip) : QString());
    if (info.WhatsThis) action->setWhatsThis(QString::fromLatin1(info.WhatsThis));
    if (info.Shortcut) {
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(info.Shortcut)));
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (info.Icon >= 0) action->setIcon(ToolbarIcon(info.Icon));
    const int id = info.Id;
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT Triggered(id); });
    return action;
}

QAction* CommandActions::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CommandActions::PopupAction(int id) const {
    auto it = popupActions_.find(id);
    return it == popupActions_.end() ? Action(id) : it->second;
}
