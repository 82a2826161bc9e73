#pragma once
// Every economy test starts from a fresh install: an empty settings store in a folder of this
// test process (never the player's own data folder), no message listeners, and only this
// folder's small templates as resources.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/DataDir.h"
#include "engine/resources/ResourceStore.h"
#include "engine/settings/SettingsStore.h"
#include "engine/templates/TemplateStore.h"
#include "framework/message/MessageCenter.h"

class EconomyFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("wash_test_economy_" + std::to_string(::getpid()));
        Engine::SetDataDir(dir);
        // Registered before the store opens, so it runs after the store has closed at exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(DataFolder(), ec);
        });
        ASSERT_EQ(Store().File().parent_path(), dir) << "the store must not be the player's own";
    }

    void SetUp() override {
        Store().DeleteAll();
        MessageCenter::Clear();
        Engine::ResourceStore::Instance().UnmountAll();
        ASSERT_TRUE(Engine::ResourceStore::Instance().Mount(WASH_ECONOMY_TEST_DATA));
        Engine::TemplateStore::Instance().Clear();
    }

    void TearDown() override {
        MessageCenter::Clear();
        Engine::TemplateStore::Instance().Clear();
    }

    static const std::filesystem::path& DataFolder() {
        static const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("wash_test_economy_" + std::to_string(::getpid()));
        return dir;
    }
    static Engine::SettingsStore& Store() { return Engine::SettingsStore::Instance(); }
};
