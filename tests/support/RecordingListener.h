/*
 * Turns the model's change reports into text lines in one public list, so a test can compare both
 * the reports and their order with what it expects. Reports that carry a number go through Add,
 * which puts it after the name; the others push their bare name.
 */
#pragma once

#include <string>
#include <vector>

#include "model/ModelListener.h"

namespace velt::test {

// Records every change report as a line ("InsertPartialRackItem 20", "MarkModified"), in order.
class RecordingListener : public ModelListener {
  public:
    void MarkModified() override { calls.push_back("MarkModified"); }
    void RebuildTree() override { calls.push_back("RebuildTree"); }
    void UpdateAllLabels() override { calls.push_back("UpdateAllLabels"); }
    void UpdateRootLabel() override { calls.push_back("UpdateRootLabel"); }
    void UpdateRackLabel(int rack) override { Add("UpdateRackLabel", rack); }
    void UpdatePartialRackLabel(int q) override { Add("UpdatePartialRackLabel", q); }
    void UpdateModuleLabel(int m) override { Add("UpdateModuleLabel", m); }
    void InsertPartialRackItem(int q) override { Add("InsertPartialRackItem", q); }
    void DeleteRackItem(int rack) override { Add("DeleteRackItem", rack); }
    void DeletePartialRackItem(int q) override { Add("DeletePartialRackItem", q); }
    void DeleteModuleItem(int m) override { Add("DeleteModuleItem", m); }

    // Nothing here empties it, so reports from a test's set-up stay ahead of later ones unless the
    // test clears it.
    std::vector<std::string> calls;

  private:
    void Add(const char* name, int arg) { calls.push_back(std::string(name) + " " + std::to_string(arg)); }
};

}  // namespace velt::test
