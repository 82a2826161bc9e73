#pragma once
// Every economy test starts from a fresh install: an empty settings store in a folder of this
// test process (never the player's own data folder), no message listeners, and only this
// folder's small templates as resources.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/ResourceStore.h"
#include "engine/settings/SettingsStore.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/UIResources.h"
#include "framework/message/MessageCenter.h"
#include "support/TestDataDir.h"

class EconomyFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path& dir = DataFolder();  // set before the store first opens
        ASSERT_EQ(Store().File().parent_path(), dir) << "the store must not be the player's own";
    }

    void SetUp() override {
        Store().DeleteAll();
        MessageCenter::Clear();
        Engine::ResourceStore::Instance().UnmountAll();
        ASSERT_TRUE(Engine::ResourceStore::Instance().Mount(WASH_ECONOMY_TEST_DATA));
        Engine::TemplateStore::Instance().Clear();
        // Sprites (and misses, logged once) are kept per path for the run; the mounts just
        // changed, and a repeated test must see its misses reported again.
        Engine::UI::UIResources::Instance().Clear();
    }

    void TearDown() override {
        MessageCenter::Clear();
        Engine::TemplateStore::Instance().Clear();
    }

    static const std::filesystem::path& DataFolder() {
        return TestSupport::UseTestDataDir("economy");
    }
    static Engine::SettingsStore& Store() { return Engine::SettingsStore::Instance(); }
};
