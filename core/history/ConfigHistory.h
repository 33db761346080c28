#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "history/ConfigSnapshot.h"
#include "model/RioModel.h"

namespace velt {

inline constexpr size_t kHistoryDepth = 100;

// Undo and redo of the configuration: a line of snapshots, one per state, with the name of the
// command that led from each state to the next ("Delete Partial Rack"). The history always holds the
// state the model is in now; a front end runs a command and then calls Record with the command's name,
// so a command that changed nothing (cancelled, refused) leaves no step. The saved point follows the
// file: the modified flag is !IsSaved().
class ConfigHistory {
  public:
    explicit ConfigHistory(const RioModel& model, size_t depth = kHistoryDepth);

    // Forgets every step: the model's state is the only one, and the saved one (File > New, Open).
    void Clear(const RioModel& model);

    // Records the step that led to the model's state, named text. False, and nothing recorded, when the
    // configuration is what the history holds now. Steps that could be redone are dropped; the oldest
    // step is forgotten when more than the depth would be kept.
    bool Record(const std::string& text, const RioModel& model);

    [[nodiscard]] bool CanUndo() const { return index_ > 0; }
    [[nodiscard]] bool CanRedo() const { return index_ + 1 < states_.size(); }
    // The name of the step Undo or Redo would take back or do again; empty when there is none.
    [[nodiscard]] std::string UndoText() const;
    [[nodiscard]] std::string RedoText() const;

    // Puts the state before (Undo) or after (Redo) the current step into the model, keeping its listener,
    // selection and module tables, then reports RebuildTree to its listener. False when there is no step.
    bool Undo(RioModel& model);
    bool Redo(RioModel& model);

    // The configuration now is what the file holds (after a save).
    void SetSaved() { saved_ = index_; }
    // Whether the model is at the saved state; never again once that state was dropped.
    [[nodiscard]] bool IsSaved() const { return saved_ == index_; }

    [[nodiscard]] size_t StepCount() const { return states_.size() - 1; }
    [[nodiscard]] size_t Depth() const { return depth_; }
    // The memory the snapshots and texts take.
    [[nodiscard]] size_t MemoryBytes() const;

  private:
    struct State {
        std::unique_ptr<ConfigSnapshot> Snapshot;
        std::string Text;  // the command that led to this state; empty for the first
    };

    void Restore(RioModel& model) const;

    size_t depth_;
    std::deque<State> states_;
    size_t index_ = 0;
    std::optional<size_t> saved_;
};

}  // namespace velt
