#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <functional>

#include "plant/PlantTable.h"

// The Plant window's table: binds the core's PlantTable to a Qt view; the columns, texts, order and
// filter are the table's own.
class PlantTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    PlantTableModel(const velt::PlantTable& table, QObject* parent);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Row i of the table changed (a check came in).
    void RowChanged(size_t i);
    // Every row changes at once (the table was read anew, or its stale days changed).
    void ResetRows(const std::function<void()>& change);
    static velt::PlantColumn ColumnOf(int section);
    static int SectionOf(velt::PlantColumn column);

  private:
    const velt::PlantTable& table_;
};

// Sorts by the table's order of a column and shows the rows its filter lets through.
class PlantFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    PlantFilterModel(const velt::PlantTable& table, QObject* parent);
    void SetFilter(const QString& text, const QString& tag);

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

  private:
    const velt::PlantTable& table_;
    std::string text_;
    std::string tag_;
};
