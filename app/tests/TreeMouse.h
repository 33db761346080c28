#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <optional>

#include "CIoView.h"

namespace velt::apptest {

// Points on a tree item's row: on its label text, and on its picture left of the label.
struct ItemPoints {
    QPoint Label;
    QPoint Icon;
};

// Makes the item visible and finds its points (viewport coordinates) from visualItemRect.
inline std::optional<ItemPoints> PointsOf(CIoView& view, QTreeWidgetItem* item) {
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    view.scrollToItem(item);
    const QRect rect = view.visualItemRect(item);
    for (int x = rect.left(); x < rect.right(); ++x) {
        const QPoint p(x, rect.center().y());
        if (view.LabelItemAt(p) == item) return ItemPoints{p + QPoint(8, 0), QPoint(x - 10, p.y())};
    }
    return std::nullopt;
}

// What a popup showed: each entry's text (separators as "-") and whether it was enabled.
struct PopupSeen {
    QStringList Texts;
    QList<bool> Enabled;
};

// Right-clicks a point and records the popup that opens (QMenu::exec blocks, so a timer looks for the
// active popup and closes it, or picks the entry with the text given). nullopt when none opened.
inline std::optional<PopupSeen> RightClick(CIoView& view, QPoint pos, const QString& choose = {}) {
    std::optional<PopupSeen> seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer.stop();
        seen = PopupSeen{};
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            seen->Texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            seen->Enabled << a->isEnabled();
            if (!choose.isEmpty() && a->text() == choose) chosen = a;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    timer.start();
    // The popup runs inside the press: once the click returns, it has come and gone, or never came.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, pos);
    timer.stop();
    return seen;
}

}  // namespace velt::apptest
