/*
 * Passes each model notification on unchanged to one of two receivers, so the model can report to
 * a single listener while tree and document both stay current.
 */
#pragma once

#include "document/DocumentState.h"
#include "model/ModelListener.h"

namespace velt {

// The model's listener in the desktop program: tree operations go to the tree view, MarkModified to
// the document.
class DocumentListener : public ModelListener {
  public:
    DocumentListener(ModelListener& tree, DocumentState& doc) : tree_(tree), doc_(doc) {}

    // DocumentState acts on the first call after a clean state and ignores repeats, so the model
    // may report every change.
    void MarkModified() override { doc_.MarkModified(); }
    void RebuildTree() override { tree_.RebuildTree(); }
    void UpdateAllLabels() override { tree_.UpdateAllLabels(); }
    void UpdateRootLabel() override { tree_.UpdateRootLabel(); }
    void UpdateRackLabel(int rack) override { tree_.UpdateRackLabel(rack); }
    void UpdatePartialRackLabel(int q) override { tree_.UpdatePartialRackLabel(q); }
    void UpdateModuleLabel(int m) override { tree_.UpdateModuleLabel(m); }
    void InsertPartialRackItem(int q) override { tree_.InsertPartialRackItem(q); }
    void DeleteRackItem(int rack) override { tree_.DeleteRackItem(rack); }
    void DeletePartialRackItem(int q) override { tree_.DeletePartialRackItem(q); }
    void DeleteModuleItem(int m) override { tree_.DeleteModuleItem(m); }

  private:
    // Both receivers are borrowed, not owned, and must outlive this listener.
    ModelListener& tree_;
    DocumentState& doc_;
};

}  // namespace velt
