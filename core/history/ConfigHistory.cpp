/*
 * Implements undo and redo as a row of whole snapshots, with index_ at the current one. Record
 * cuts off what lies after index_ and appends; Undo and Redo move index_ and let Restore copy that
 * snapshot into the model. Whatever removes snapshots must also correct index_ and saved_, which
 * are positions in the row.
 */
#include "history/ConfigHistory.h"

#include <algorithm>

namespace velt {

ConfigHistory::ConfigHistory(const RioModel& model, size_t depth) : depth_(std::max<size_t>(depth, 1)) {
    Clear(model);
}

void ConfigHistory::Clear(const RioModel& model) {
    states_.clear();
    states_.push_back({std::make_unique<ConfigSnapshot>(ConfigSnapshot::Of(model)), {}});
    index_ = 0;
    saved_ = 0;
}

bool ConfigHistory::Record(const std::string& text, const RioModel& model) {
    if (states_[index_].Snapshot->Matches(model)) return false;
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(index_ + 1), states_.end());
    if (saved_ && *saved_ > index_) saved_.reset();  // the saved state was undone and is now replaced
    states_.push_back({std::make_unique<ConfigSnapshot>(ConfigSnapshot::Of(model)), text});
    ++index_;
    // The depth counts steps, so one more state is kept. With depth 2 a fourth state drops the
    // first and index_ goes from 3 to 2; a saved_ of 0 is lost, a saved_ of 1 becomes 0.
    if (states_.size() > depth_ + 1) {
        states_.pop_front();
        --index_;
        if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<size_t>(*saved_ - 1);
    }
    return true;
}

std::string ConfigHistory::UndoText() const {
    // A text belongs to the state it led to, hence the current state's here and the next one's in
    // RedoText.
    return CanUndo() ? states_[index_].Text : std::string();
}

std::string ConfigHistory::RedoText() const {
    return CanRedo() ? states_[index_ + 1].Text : std::string();
}

bool ConfigHistory::Undo(RioModel& model) {
    if (!CanUndo()) return false;
    --index_;
    Restore(model);
    return true;
}

bool ConfigHistory::Redo(RioModel& model) {
    if (!CanRedo()) return false;
    ++index_;
    Restore(model);
    return true;
}

void ConfigHistory::Restore(RioModel& model) const {
    states_[index_].Snapshot->ApplyTo(model);
    model.Listener().RebuildTree();
}

size_t ConfigHistory::MemoryBytes() const {
    size_t bytes = 0;
    for (const State& s : states_) bytes += sizeof(State) + sizeof(ConfigSnapshot) + s.Text.capacity();
    return bytes;
}

}  // namespace velt
