#pragma once

#include "model/ModelListener.h"

// Listens to the worker's copy of the model during an online command: what the command reported is
// replayed on the window's model when the command is over.
class ReportRecorder : public velt::ModelListener {
  public:
    void MarkModified() override { modified = true; }
    void RebuildTree() override { structure = true; }
    void InsertPartialRackItem(int) override { structure = true; }
    void DeleteRackItem(int) override { structure = true; }
    void DeletePartialRackItem(int) override { structure = true; }
    void DeleteModuleItem(int) override { structure = true; }
    void UpdateAllLabels() override { labels = true; }
    void UpdateRootLabel() override { labels = true; }
    void UpdateRackLabel(int) override { labels = true; }
    void UpdatePartialRackLabel(int) override { labels = true; }
    void UpdateModuleLabel(int) override { labels = true; }

    bool modified = false;
    bool structure = false;
    bool labels = false;
};
