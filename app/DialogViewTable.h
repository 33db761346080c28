#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <typeindex>

#include "host/Host.h"

// The Qt views of the dialogs, found by the type of the dialog's state. A view runs modally on the
// state and returns true for OK.
class DialogViewTable {
  public:
    using View = std::function<bool(velt::DialogState&, QWidget* parent, velt::Host& host)>;

    template <typename State>
    void Register(std::function<bool(State&, QWidget*, velt::Host&)> view) {
        views_[std::type_index(typeid(State))] = [view](velt::DialogState& s, QWidget* p, velt::Host& h) {
            return view(static_cast<State&>(s), p, h);
        };
    }

    // The view for the state's type, or nullptr when none is registered.
    [[nodiscard]] const View* Find(const velt::DialogState& state) const {
        auto it = views_.find(std::type_index(typeid(state)));
        return it == views_.end() ? nullptr : &it->second;
    }

    // Called for a state without a view: a programming error. Tests make it fail the test.
    std::function<void(const velt::DialogState&)> OnMissingView;

  private:
    std::map<std::type_index, View> views_;
};

// Registers the view of every dialog of the program.
void RegisterDialogViews(DialogViewTable& table);
