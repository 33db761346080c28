/*
 * Feeds the rows of the core's plant table to a Qt view, and sorts and filters them by the table's
 * own rules. The model keeps no copy: a cell's text, colour and tooltip are asked of the table
 * whenever the view wants them, so a change to the table must be told to the model, through
 * RowChanged for one row or ResetRows for all. The filter model lies on top and hands source row
 * numbers to the same table. Both hold the table by reference, so it must outlive them.
 */
#include "plant/PlantTableModel.h"

#include <algorithm>

#include <QBrush>
#include <QColor>
#include <array>

#include "QtText.h"

namespace {

using velt::PlantColumn;
using velt::RowState;

// The place in this array is the column's section number, so State is section 4. Moving an entry
// also shifts what a saved header layout refers to.
constexpr std::array<PlantColumn, 9> kColumns = {
    PlantColumn::Name,       PlantColumn::Address,    PlantColumn::Tags,
    PlantColumn::File,       PlantColumn::State,      PlantColumn::LastChecked,
    PlantColumn::LastBackup, PlantColumn::LastChange, PlantColumn::Differences,
};

QString HeaderOf(PlantColumn column) {
    switch (column) {
        case PlantColumn::Name:
            return QStringLiteral("Name");
        case PlantColumn::Address:
            return QStringLiteral("Address");
        case PlantColumn::Tags:
            return QStringLiteral("Tags");
        case PlantColumn::File:
            return QStringLiteral("Approved File");
        case PlantColumn::State:
            return QStringLiteral("State");
        case PlantColumn::LastChecked:
            return QStringLiteral("Last Checked");
        case PlantColumn::LastBackup:
            return QStringLiteral("Last Backup");
        case PlantColumn::LastChange:
            return QStringLiteral("Last Change");
        case PlantColumn::Differences:
            return QStringLiteral("Differences");
    }
    return {};
}

// The state's mark: red for what failed, orange for what differs, grey for what cannot be checked or
// was not, green for the same.
QColor ColourOf(RowState state) {
    switch (state) {
        case RowState::Failed:
            return {0xC6, 0x28, 0x28};
        case RowState::Differs:
            return {0xEF, 0x6C, 0x00};
        case RowState::NoApprovedFile:
            return {0x75, 0x75, 0x75};
        case RowState::Same:
            return {0x2E, 0x7D, 0x32};
        case RowState::NotChecked:
            return {0xBD, 0xBD, 0xBD};
    }
    return {};
}

}  // namespace

PlantTableModel::PlantTableModel(const velt::PlantTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int PlantTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; another answer would make the table
    // look like a tree.
    return parent.isValid() ? 0 : static_cast<int>(table_.Size());
}

int PlantTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

PlantColumn PlantTableModel::ColumnOf(int section) {
    // at() throws beyond the last column, and a section of -1 becomes a huge index, so callers
    // check the range first.
    return kColumns.at(static_cast<size_t>(section));
}

int PlantTableModel::SectionOf(velt::PlantColumn column) {
    // LastBackup gives 6; a column missing from the array would give 9, one past the last section.
    return static_cast<int>(std::find(kColumns.begin(), kColumns.end(), column) - kColumns.begin());
}

QVariant PlantTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount({})) return {};
    const auto row = static_cast<size_t>(index.row());
    const PlantColumn column = ColumnOf(index.column());
    const velt::PlantRow& r = table_.Row(row);
    switch (role) {
        case Qt::DisplayRole:
            return ShownText(table_.CellText(row, column));
        case Qt::ToolTipRole:
            return ShownText(table_.ToolTipText(row));
        case Qt::DecorationRole:
            // Qt's delegate draws a colour given as decoration as a small filled square beside the
            // text.
            return column == PlantColumn::State ? QVariant(ColourOf(r.State)) : QVariant();
        case Qt::ForegroundRole:
            // A stale backup must show, not only in its words.
            return column == PlantColumn::LastBackup && r.StaleBackup
                       ? QVariant(QBrush(ColourOf(RowState::Failed)))
                       : QVariant();
        default:
            return {};
    }
}

QVariant PlantTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The header asks for sections beyond the columns too (section -1 while it sizes itself).
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount({}))
        return {};
    return HeaderOf(ColumnOf(section));
}

void PlantTableModel::RowChanged(size_t i) {
    const int row = static_cast<int>(i);
    Q_EMIT dataChanged(createIndex(row, 0), createIndex(row, columnCount({}) - 1));
}

void PlantTableModel::ResetRows(const std::function<void()>& change) {
    // The change must happen between the two calls, so that the view drops its old indexes and
    // reads no row halfway through.
    beginResetModel();
    change();
    endResetModel();
}

PlantFilterModel::PlantFilterModel(const velt::PlantTable& table, QObject* parent)
    : QSortFilterProxyModel(parent), table_(table) {}

void PlantFilterModel::SetFilter(const QString& text, const QString& tag) {
    text_ = FromQt(text);
    tag_ = FromQt(tag);
    // Filters again at once with the stored values, so both must be set before.
    invalidateFilter();
}

bool PlantFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Both indexes belong to the source model, so their rows are the table's own row numbers.
    return table_.Less(static_cast<size_t>(left.row()), static_cast<size_t>(right.row()),
                       PlantTableModel::ColumnOf(left.column()));
}

bool PlantFilterModel::filterAcceptsRow(int row, const QModelIndex& /*parent*/) const {
    return table_.Matches(static_cast<size_t>(row), text_, tag_);
}
