/*
 * Each override adds one to its own public counter, so a test can check how often a change was
 * reported.
 */
#pragma once

#include "model/ModelListener.h"

namespace velt::test {

// Counts the model's change reports.
class CountingListener : public ModelListener {
  public:
    void MarkModified() override { ++modified; }
    void RebuildTree() override { ++rebuilds; }
    void UpdateRootLabel() override { ++rootLabels; }
    int modified = 0;
    int rebuilds = 0;
    int rootLabels = 0;
};

}  // namespace velt::test
