#pragma once

#include <QDialog>
#include <vector>

#include "compare/ConfigDiff.h"

// Configure > Compare with Module: the differences between this configuration and the module's, one row
// per item (Item / This file / Module), or "No differences".
class CompareWindow : public QDialog {
    Q_OBJECT

  public:
    CompareWindow(const std::vector<velt::ConfigDifference>& differences, QWidget* parent);
    // Any two configurations: the window's title and what the two columns call A and B.
    CompareWindow(const std::vector<velt::ConfigDifference>& differences, const QString& title,
                  const QString& a, const QString& b, QWidget* parent);
};
