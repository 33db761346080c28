// The POSIX cases of waiting for a started program (DetachedProcessReapTest_posix.cpp), which have
// nothing to test on Windows.
#include <gtest/gtest.h>

#include "support/SystemCases.h"

namespace velt {
namespace {

TEST(DetachedProcessThreads, NoThreadForTheWaitMeansNoStartAndNoEnd) {
    GTEST_SKIP() << *test::UnlessZombies() << ": a start needs no thread that waits for the program";
}

TEST(DetachedProcessThreads, OtherChildrenAreLeftToTheirOwner) {
    GTEST_SKIP() << *test::UnlessZombies() << ": no wait can take another child's end";
}

}  // namespace
}  // namespace velt
