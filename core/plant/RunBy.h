#pragma once

#include <string>

namespace velt {

// Who ran a command: the user's account and the computer's name (UTF-8); each empty when unknown.
struct RunBy {
    std::string User;
    std::string Computer;

    [[nodiscard]] bool Empty() const { return User.empty() && Computer.empty(); }
    bool operator==(const RunBy&) const = default;
};

// The user and the computer this program runs as and on, as the system names them.
RunBy ThisRunBy();

// "anna on ENG-PC-3"; "anna" or "someone on ENG-PC-3" when one is unknown; empty when both are.
std::string RunByText(const RunBy& by);

}  // namespace velt
