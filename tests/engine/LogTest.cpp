/*
 * Checks that a capture object collects log entries, with level, tag and text intact, for as long
 * as it lives.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <thread>

using Engine::LogCapture;
using Engine::LogLevel;
namespace Log = Engine::Log;

TEST(Log, CaptureSeesTextTagAndLevelExactly) {
    LogCapture capture;
    Log::Warning("ShowUI,UI不存在 =>MenuUI", "Qet");
    Log::Error("plain error");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].tag, "Qet");
    EXPECT_EQ(entries[0].text, "ShowUI,UI不存在 =>MenuUI");
    EXPECT_EQ(entries[1].tag, "");
    // With a text argument the count covers matching entries; without one, as below, it covers the
    // whole level.
    EXPECT_EQ(capture.Count(LogLevel::Error, "plain error"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Info), 0);
}

TEST(Log, CaptureRecordsOnlyWhileAliveAndFromEveryThread) {
    Log::Info("before");
    LogCapture capture;
    std::thread worker([] { Log::Info("from worker"); });
    // Joining first means the worker's entry is already written when the capture is read.
    worker.join();
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "worker"));
}
