#pragma once

#include <QTreeWidget>
#include <array>
#include <cstdint>

#include "model/ModelListener.h"
#include "model/RioModel.h"

// The network tree: the module, its racks, partial racks and module slots, each labelled with its
// scheduled-block addresses. It follows the model's tree operations and keeps only its item handles;
// every label is computed by the core from the model.
class CIoView : public QTreeWidget, public velt::ModelListener {
    Q_OBJECT

  public:
    explicit CIoView(velt::RioModel& model, QWidget* parent = nullptr);

    void RebuildTree() override;
    void UpdateAllLabels() override;
    void UpdateRootLabel() override;
    void UpdateRackLabel(int rack) override;
    void UpdatePartialRackLabel(int rackQtrIdx) override;
    void UpdateModuleLabel(int btModIdx) override;
    void InsertPartialRackItem(int rackQtrIdx) override;
    void DeleteRackItem(int rack) override;
    void DeletePartialRackItem(int rackQtrIdx) override;
    void DeleteModuleItem(int btModIdx) override;

    // The item whose label text lies under the point (viewport coordinates), or nullptr: the icon, the
    // expand button, the indentation and the empty space right of the text do not count.
    [[nodiscard]] QTreeWidgetItem* LabelItemAt(const QPoint& pos) const;
    [[nodiscard]] static uint32_t TagOf(const QTreeWidgetItem* item);
    [[nodiscard]] QTreeWidgetItem* ItemOf(uint32_t tag) const;

    // Selects the item of a tag, as a click on its label does, and shows it.
    void SelectTag(uint32_t tag);

  Q_SIGNALS:
    // The tree followed a change of the model (sent for each operation; listeners coalesce).
    void Changed();
    // A right-click on an item's label (or the context-menu key on the current item): SelItem names
    // it now; the popup goes at globalPos.
    void ItemContextMenu(uint32_t tag, const QPoint& globalPos);
    // A double-click on an item's label (or Enter on the current item): SelItem names it now.
    void ItemActivated(uint32_t tag);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, uint32_t tag, int icon);
    static void SetIcon(QTreeWidgetItem* item, int icon);
    void Select(QTreeWidgetItem* item);
    void DeleteItem(QTreeWidgetItem*& handle);
    void ForgetChildren(QTreeWidgetItem* item);
    QTreeWidgetItem*& HandleOf(uint32_t tag);

    velt::RioModel& model_;
    QTreeWidgetItem* root_ = nullptr;
    std::array<QTreeWidgetItem*, velt::kRackCount> racks_{};
    std::array<QTreeWidgetItem*, velt::kRackQtrCount> partialRacks_{};
    std::array<QTreeWidgetItem*, velt::kBtModCount> modules_{};
};
