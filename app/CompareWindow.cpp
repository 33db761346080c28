/*
 * Shows a list of configuration differences in a dialog, one row per difference, or a single line
 * of text when there are none. The shorter constructor serves the comparison with the module and
 * passes fixed titles to the general one, which builds all the widgets. The differences are turned
 * into texts during construction, so the caller's list is not needed afterwards.
 */
#include "CompareWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "QtText.h"

CompareWindow::CompareWindow(const std::vector<velt::ConfigDifference>& differences, QWidget* parent)
    : CompareWindow(differences, QStringLiteral("Compare with Module"), QStringLiteral("This file"),
                    QStringLiteral("Module"), parent) {
    // Runs after the general constructor has finished, and so replaces the neutral text set there.
    setWhatsThis(
        QStringLiteral("Where the module's configuration differs from this one: each row names the item "
                       "as the tree does, what this configuration holds and what the module holds "
                       "(\"-\" where one side has no such item)."));
}

CompareWindow::CompareWindow(const std::vector<velt::ConfigDifference>& differences, const QString& title,
                             const QString& a, const QString& b, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("compareWindow"));
    setWindowTitle(title);
    setWhatsThis(
        QStringLiteral("Where two configurations differ: each row names the item as the tree does "
                       "and what each side holds there (\"-\" where one side has no such item)."));
    auto* layout = new QVBoxLayout(this);
    if (differences.empty()) {
        auto* none = new QLabel(QString::fromLatin1(velt::kNoDifferences), this);
        none->setObjectName(QStringLiteral("noDifferences"));
        layout->addWidget(none);
    } else {
        auto* count =
            new QLabel(differences.size() == 1 ? QStringLiteral("1 difference")
                                               : QStringLiteral("%1 differences").arg(differences.size()),
                       this);
        count->setObjectName(QStringLiteral("count"));
        layout->addWidget(count);
        auto* list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("differences"));
        list->setRootIsDecorated(false);
        // The labels must keep the order of the row texts below: Subject, then side A, then side
        // B.
        list->setHeaderLabels({QStringLiteral("Item"), a, b});
        // Constructing an item with the list as parent adds it as a row and gives the list its
        // ownership, so no pointer is kept.
        for (const velt::ConfigDifference& d : differences)
            new QTreeWidgetItem(list, {ShownText(d.Subject), ShownText(d.A), ShownText(d.B)});
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list->setMinimumSize(560, 360);
        layout->addWidget(list);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in a button box, so a click arrives as rejected and not as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
