/*
 * Checks that a callback list keeps one stored callback object between runs, and that adding or
 * removing entries from inside a callback leaves the current run well defined.
 */
#include "engine/platform/FrameHooks.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::CallbackList;

TEST(CallbackList, StatefulCallbackKeepsItsStateAcrossRuns) {
    CallbackList list;
    std::vector<int> seen;
    list.Add([&seen, n = 0]() mutable { seen.push_back(++n); });
    list.Run();
    list.Run();
    list.Run();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(CallbackList, AddedDuringRunWaitsRemovedDuringRunIsSkipped) {
    CallbackList list;
    std::vector<char> order;
    CallbackList::Id second = 0;
    list.Add([&] {
        order.push_back('a');
        list.Remove(second);
        list.Add([&] { order.push_back('c'); });
    });
    // The first callback captures second by reference, so it sees this id when it runs, although
    // it was added earlier.
    second = list.Add([&] { order.push_back('b'); });
    list.Run();
    EXPECT_EQ(order, (std::vector<char>{'a'}));
    order.clear();
    list.Run();  // 'a' again (adding another 'c'), then the 'c' added in the first run
    EXPECT_EQ(order, (std::vector<char>{'a', 'c'}));
}
