// The queue of typed keys the window and the page share: bounded, with one overflow for a
// paste beyond it.
#include <gtest/gtest.h>

#include <string>

#include "shell/typed_keys.hpp"

namespace vk {
namespace {

std::size_t takeAll(TypedKeys& keys) {
    std::size_t taken = 0;
    while (!keys.take().empty()) ++taken;
    return taken;
}

TEST(TypedKeys, APasteBeyondTheQueueKeepsItsStartAndOverflowsOnce) {
    TypedKeys keys;
    for (std::size_t i = 0; i < TypedKeys::capacity; ++i) keys.push(std::to_string(i % 10));
    EXPECT_FALSE(keys.takeOverflow()) << "a full queue has dropped nothing";
    for (int i = 0; i < 1000; ++i) keys.push("x");
    EXPECT_TRUE(keys.takeOverflow());
    EXPECT_FALSE(keys.takeOverflow()) << "one overflow for one paste";
    EXPECT_EQ(keys.take(), "0") << "the first keys are kept";
    keys.push("y");  // room for one again, and no more
    keys.push("z");
    EXPECT_FALSE(keys.takeOverflow()) << "still the same paste";
    EXPECT_EQ(takeAll(keys), TypedKeys::capacity);

    // Once emptied, the next paste that overflows is a new one.
    for (std::size_t i = 0; i <= TypedKeys::capacity; ++i) keys.push("1");
    EXPECT_TRUE(keys.takeOverflow());
    keys.discard();
    for (std::size_t i = 0; i <= TypedKeys::capacity; ++i) keys.push("1");
    EXPECT_TRUE(keys.takeOverflow()) << "a discard ends the paste too";
}

}  // namespace
}  // namespace vk
