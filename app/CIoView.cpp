/*
 * Shows the adapter's configuration as a tree of root, racks, partial racks and module slots. Each
 * item carries a tag, and arrays of item pointers indexed by rack, quarter and slot lead from a
 * tag back to its item without a search. The tree does not follow the model by itself: the model
 * is changed first, and then the matching insert, delete or update call is made. Pointers must be
 * cleared whenever items are deleted, since later updates go through them. Clicks and keys record
 * the selection in the model and then send a signal with the item's tag.
 */
#include "CIoView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleFactory>

#include "QtText.h"
#include "help/HelpTopics.h"
#include "icons/TreeIcons.h"
#include "model/ItemTag.h"
#include "model/TreeLabels.h"

using namespace velt;

namespace {
constexpr int kTagRole = Qt::UserRole;
// Holds the number of the icon now set, so that SetIcon can tell when nothing has changed.
constexpr int kIconRole = Qt::UserRole + 1;
}  // namespace

CIoView::CIoView(RioModel& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setObjectName(QStringLiteral("ioView"));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // Lines between the items and at the root: the classic style draws them, the desktop's may not.
    if (QStyle* lined = QStyleFactory::create(QStringLiteral("Windows"))) {
        // setStyle does not take ownership, so the view is made the parent and deletes the style
        // with itself.
        lined->setParent(this);
        setStyle(lined);
    }
    setItemsExpandable(true);
    setDragEnabled(false);
    setIconSize(QSize(16, 16));
    // Lets the view measure one row and use that height for the rest, which holds only while the
    // rows are equally high.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Labels are long: scroll sideways instead of cutting them.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last column would fill the view's width and not follow the labels.
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// No item gives tag 0.
uint32_t CIoView::TagOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kTagRole).toUInt() : 0;
}

// Gives null for an item that is not shown now and for an index past the end of its array, so
// callers must check the result.
QTreeWidgetItem* CIoView::ItemOf(uint32_t tag) const {
    const int index = TagIndex(tag);
    switch (TagKind(tag)) {
        case ItemKind::Root:
            return root_;
        case ItemKind::Rack:
            return index < kRackCount ? racks_[static_cast<size_t>(index)] : nullptr;
        case ItemKind::PartialRack:
            return index < kRackQtrCount ? partialRacks_[static_cast<size_t>(index)] : nullptr;
        case ItemKind::ModuleSlot:
            return index < kBtModCount ? modules_[static_cast<size_t>(index)] : nullptr;
    }
    return nullptr;
}

// Puts the new item right after the given sibling, or first under the parent when there is none.
// The text is left to the caller, as is storing the pointer in its array.
QTreeWidgetItem* CIoView::NewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, uint32_t tag, int icon) {
    QTreeWidgetItem* item = nullptr;
    if (parent == nullptr) {
        item = new QTreeWidgetItem();  // added to the tree once its children are in place
    } else if (after == nullptr) {
        item = new QTreeWidgetItem();
        parent->insertChild(0, item);
    } else {
        item = new QTreeWidgetItem(parent, after);
    }
    item->setData(0, kTagRole, tag);
    item->setData(0, Qt::WhatsThisRole, help::TreeItemWhatsThis(TagKind(tag)));
    SetIcon(item, icon);
    return item;
}

void CIoView::SetIcon(QTreeWidgetItem* item, int icon) {
    // An item without a stored number reads as 0, which would match icon 0; the test for a null
    // icon makes sure that the first one is still set.
    if (item->data(0, kIconRole).toInt() == icon && !item->icon(0).isNull()) return;
    item->setData(0, kIconRole, icon);
    item->setIcon(0, TreeIcon(icon));
}

// Changed is sent on entry, before the items are touched, and again by the insert and label calls
// inside. One rebuild therefore sends it many times, and a receiver cannot take the tree to be up
// to date yet.
void CIoView::RebuildTree() {
    Q_EMIT Changed();
    setUpdatesEnabled(false);
    clear();
    // clear has deleted the items, so the old pointers must go before anything is inserted:
    // InsertPartialRackItem would take a leftover rack pointer for a live item.
    root_ = nullptr;
    racks_.fill(nullptr);
    partialRacks_.fill(nullptr);
    modules_.fill(nullptr);
    // The whole tree is built under a root that the widget does not know yet, so that no item's
    // insertion or label reaches the view one by one.
    root_ = NewItem(nullptr, nullptr, kRootTag, kIconRoot);
    UpdateRootLabel();
    for (int q = 0; q < kRackQtrCount; ++q)
        if (model_.Cfg.RackTbl[static_cast<size_t>(q)] != 0) InsertPartialRackItem(q);
    addTopLevelItem(root_);
    // Expanding works only on an item that is already in a view, so it comes after
    // addTopLevelItem.
    root_->setExpanded(true);
    setUpdatesEnabled(true);
}

// Refreshes texts and icons of items that exist; it adds and removes none. After a change in which
// partial racks there are, the insert and delete calls or a rebuild are needed.
void CIoView::UpdateAllLabels() {
    Q_EMIT Changed();
    UpdateRootLabel();
    int lastRack = -1;
    for (int q = 0; q < kRackQtrCount; ++q) {
        if (model_.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
        // Four quarters make a rack, and q only rises, so each rack is done once: for q = 4, 5 and
        // 7 the rack is 1 each time and only the first of them updates it.
        if (q / 4 != lastRack) UpdateRackLabel(lastRack = q / 4);
        UpdatePartialRackLabel(q);
        for (int m = FirstSlotOfPartialRack(q); m <= LastSlotOfPartialRack(model_, q); ++m)
            UpdateModuleLabel(m);
    }
}

void CIoView::UpdateRootLabel() {
    Q_EMIT Changed();
    if (root_) root_->setText(0, ShownText(RootLabel(model_)));
}

void CIoView::UpdateRackLabel(int rack) {
    Q_EMIT Changed();
    QTreeWidgetItem* item = racks_[static_cast<size_t>(rack)];
    if (!item) return;
    item->setText(0, ShownText(RackLabel(model_, rack)));
    SetIcon(item, RackIconIndex(model_, rack));
}

void CIoView::UpdatePartialRackLabel(int rackQtrIdx) {
    Q_EMIT Changed();
    QTreeWidgetItem* item = partialRacks_[static_cast<size_t>(rackQtrIdx)];
    if (item) item->setText(0, ShownText(PartialRackLabel(model_, rackQtrIdx)));
}

void CIoView::UpdateModuleLabel(int btModIdx) {
    Q_EMIT Changed();
    QTreeWidgetItem* item = modules_[static_cast<size_t>(btModIdx)];
    if (!item) return;
    item->setText(0, ShownText(ModuleSlotLabel(model_, btModIdx)));
    SetIcon(item, ModuleSlotIconIndex(model_, btModIdx));
}

// Adds a partial rack with its module slots, creating the rack item if this is its first quarter.
// The model must already hold the new entry, since labels, icons and the range of slots are read
// from it.
void CIoView::InsertPartialRackItem(int rackQtrIdx) {
    Q_EMIT Changed();
    if (!root_) return;
    const int rack = rackQtrIdx / 4;
    // A reference into the array: assigning the new item also stores it, which UpdateRackLabel
    // relies on to find it.
    QTreeWidgetItem*& rackItem = racks_[static_cast<size_t>(rack)];
    if (!rackItem) {
        QTreeWidgetItem* after = nullptr;
        // Finds the nearest lower rack that is shown, to keep the racks in order. With none, after
        // stays null and the item goes first.
        for (int r = rack - 1; r >= 0 && !after; --r) after = racks_[static_cast<size_t>(r)];
        rackItem = NewItem(root_, after, ItemTag(ItemKind::Rack, rack), RackIconIndex(model_, rack));
        UpdateRackLabel(rack);
    }
    QTreeWidgetItem* after = nullptr;
    // The same search within the rack: with quarters 4 and 7 shown, inserting 6 passes 5 and stops
    // at 4, so the new item lands between 4 and 7.
    for (int p = rackQtrIdx; p >= rack * 4 && !after; --p) after = partialRacks_[static_cast<size_t>(p)];
    QTreeWidgetItem* item = NewItem(rackItem, after, ItemTag(ItemKind::PartialRack, rackQtrIdx),
                                    PartialRackIconIndex(model_, rackQtrIdx));
    partialRacks_[static_cast<size_t>(rackQtrIdx)] = item;
    UpdatePartialRackLabel(rackQtrIdx);
    // Repeated for a rack that was already shown, whose label was not touched above.
    UpdateRackLabel(rack);
    QTreeWidgetItem* last = nullptr;
    for (int m = FirstSlotOfPartialRack(rackQtrIdx); m <= LastSlotOfPartialRack(model_, rackQtrIdx); ++m) {
        // The icon is provisional; UpdateModuleLabel sets the real one. It finds the item through
        // modules_, so the pointer is stored first.
        last = NewItem(item, last, ItemTag(ItemKind::ModuleSlot, m), kIconDiscreteSlot);
        modules_[static_cast<size_t>(m)] = last;
        UpdateModuleLabel(m);
    }
}

// Takes the array's own pointer by reference, so that it ends up null. The children are forgotten
// before the delete, while they can still be walked; deleting the item then destroys them too.
void CIoView::DeleteItem(QTreeWidgetItem*& handle) {
    if (!handle) return;
    ForgetChildren(handle);
    delete handle;
    handle = nullptr;
}

void CIoView::ForgetChildren(QTreeWidgetItem* item) {
    // The children go with the item: their handles must not be left pointing at deleted items.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        ForgetChildren(child);
        // Cleared only if the array still points at this very child, so a pointer to another item
        // with the same tag is kept.
        if (QTreeWidgetItem*& childHandle = HandleOf(TagOf(child)); childHandle == child)
            childHandle = nullptr;
    }
}

// The index is not checked here, so the tag must come from an item of this tree.
QTreeWidgetItem*& CIoView::HandleOf(uint32_t tag) {
    static QTreeWidgetItem* none = nullptr;
    const auto index = static_cast<size_t>(TagIndex(tag));
    switch (TagKind(tag)) {
        case ItemKind::Rack:
            return racks_[index];
        case ItemKind::PartialRack:
            return partialRacks_[index];
        case ItemKind::ModuleSlot:
            return modules_[index];
        default:
            none = nullptr;
            return none;
    }
}

void CIoView::DeleteRackItem(int rack) {
    Q_EMIT Changed();
    DeleteItem(racks_[static_cast<size_t>(rack)]);
}

void CIoView::DeletePartialRackItem(int rackQtrIdx) {
    Q_EMIT Changed();
    DeleteItem(partialRacks_[static_cast<size_t>(rackQtrIdx)]);
}

void CIoView::DeleteModuleItem(int btModIdx) {
    Q_EMIT Changed();
    DeleteItem(modules_[static_cast<size_t>(btModIdx)]);
}

// itemAt accepts a point anywhere along the row, so the label's own rectangle is worked out as the
// style would draw it. The position is in viewport coordinates, as mouse events deliver it.
QTreeWidgetItem* CIoView::LabelItemAt(const QPoint& pos) const {
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) return nullptr;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(item);
    option.rect = visualRect(index);
    option.icon = item->icon(0);
    option.text = item->text(0);
    // Without these flags the style would leave out the room for icon and text, and the rectangle
    // would be wrong.
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = iconSize();
    QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The style's rectangle can run on past the text, so the width is taken from the text itself.
    // A text 100 pixels wide with a margin of 3 gives 106; starting at x = 40, it takes clicks
    // from 40 to 145.
    text.setWidth(option.fontMetrics.horizontalAdvance(option.text) + 2 * margin);
    return text.contains(pos) ? item : nullptr;
}

// Does nothing when the item is not shown.
void CIoView::SelectTag(uint32_t tag) {
    if (QTreeWidgetItem* item = ItemOf(tag)) {
        Select(item);
        scrollToItem(item);
    }
}

// Records the tag in the model as well. The handlers below call this before they send their
// signal, so a receiver already finds the new selection there.
void CIoView::Select(QTreeWidgetItem* item) {
    setCurrentItem(item);
    item->setSelected(true);
    model_.SelItem = TagOf(item);
}

void CIoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // Only a click on a label selects and opens a menu; the view's own right-button handling
        // (which would select whatever row was hit) is not wanted.
        if (QTreeWidgetItem* item = LabelItemAt(event->position().toPoint())) {
            Select(item);
            Q_EMIT ItemContextMenu(TagOf(item), event->globalPosition().toPoint());
        }
        // Accepted even when no label was hit, so the press goes no further.
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CIoView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (QTreeWidgetItem* item = LabelItemAt(event->position().toPoint())) {
            // Handled here: a double-click on a label runs the item's command and never expands or
            // collapses it.
            Select(item);
            Q_EMIT ItemActivated(TagOf(item));
            event->accept();
            return;
        }
    }
    // A double-click beside the label keeps the tree's usual behaviour.
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CIoView::contextMenuEvent(QContextMenuEvent* event) {
    // Mouse right-clicks are handled on press; this is the keyboard's menu key.
    if (event->reason() != QContextMenuEvent::Keyboard) return;
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    Select(item);
    const QRect rect = visualItemRect(item);
    // The item's rectangle is in viewport coordinates, so the viewport and not the view converts
    // it; the menu opens at the row's lower left corner.
    Q_EMIT ItemContextMenu(TagOf(item), viewport()->mapToGlobal(rect.bottomLeft()));
}

void CIoView::keyPressEvent(QKeyEvent* event) {
    // Without a current item, Enter falls through to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        QTreeWidgetItem* item = currentItem();
        Select(item);
        Q_EMIT ItemActivated(TagOf(item));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
