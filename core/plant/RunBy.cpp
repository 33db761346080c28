/*
 * Gathers the account and computer names and words them as one phrase, minding whichever is empty.
 */
#include "plant/RunBy.h"

#include "platform/UserAndComputer.h"

namespace velt {

RunBy ThisRunBy() {
    return {CurrentUserName(), ComputerName()};
}

std::string RunByText(const RunBy& by) {
    if (by.Computer.empty()) return by.User;
    return (by.User.empty() ? std::string("someone") : by.User) + " on " + by.Computer;
}

}  // namespace velt
