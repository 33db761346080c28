#pragma once

#include <cstdint>

namespace velt {

// Receives the model's change reports: the tree operations of the network view and the document's
// modified flag. The defaults do nothing, so the model runs headless (veltcfg, tests, benchmarks).
class ModelListener {
  public:
    virtual ~ModelListener() = default;

    virtual void MarkModified() {}

    virtual void RebuildTree() {}
    virtual void UpdateAllLabels() {}
    virtual void UpdateRootLabel() {}
    virtual void UpdateRackLabel(int /*rack*/) {}
    virtual void UpdatePartialRackLabel(int /*rackQtrIdx*/) {}
    virtual void UpdateModuleLabel(int /*btModIdx*/) {}
    virtual void InsertPartialRackItem(int /*rackQtrIdx*/) {}
    virtual void DeleteRackItem(int /*rack*/) {}
    virtual void DeletePartialRackItem(int /*rackQtrIdx*/) {}
    virtual void DeleteModuleItem(int /*btModIdx*/) {}
};

// The listener of a model that nobody watches.
ModelListener& NullModelListener();

}  // namespace velt
