// The generated content that the game loads by the names in its config tables: one point list,
// one level template and one icon per level record, one template and icon per gun skin. Skipped
// when the content target has not been built into this build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/ExtrasReaders.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/TemplateStore.h"
#include "support/TestAssets.h"
#include "washing/PointList.h"

namespace fs = std::filesystem;

namespace {

// Parsing is told not to throw, so a missing or malformed file yields a discarded value. That
// value contains no keys, and the callers' check for m_Datas then fails with a normal test
// message.
nlohmann::json Table(const char* name) {
    std::ifstream in(TestSupport::AssetsDir() / "Resources/Config" / (std::string(name) + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

// An unset variable gives an empty path, which SetUp treats the same as content that has not been
// built.
fs::path Generated() {
    const char* build = std::getenv("WASH_BUILD_DIR");
    return build ? fs::path(build) / "generated/Resources" : fs::path();
}

class PackagedContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The empty path is tested first: joined with LvConfig it would become a relative path and
        // be looked up in the working directory. Skipping here returns from SetUp and keeps the
        // test body from running.
        if (Generated().empty() || !fs::exists(Generated() / "LvConfig"))
            GTEST_SKIP() << "content not built in this build folder";
        // Runs before the test body, so the readers are registered by the time the first template
        // is loaded.
        Engine::RegisterExtrasComponentReaders();
    }
};

}  // namespace

TEST_F(PackagedContent, EveryLevelHasItsListTemplateAndIcon) {
    for (const char* table : {"LevelDataConfig", "ChaLvDataConfig"}) {
        const nlohmann::json doc = Table(table);
        ASSERT_TRUE(doc.contains("m_Datas")) << table;
        for (const auto& record : doc["m_Datas"]) {
            const std::string config = record["Config"], model = record["Model"];
            auto text = Engine::ResourceStore::Instance().LoadText("LvConfig/" + config);
            // The checks that later lines depend on are fatal, here because the text is
            // dereferenced next. One broken record therefore ends the whole test, leaving the
            // records after it unchecked.
            ASSERT_TRUE(text) << config;
            std::vector<GameLogic::Flux::SurfacePoint> points;
            ASSERT_TRUE(GameLogic::Flux::PointList::Read(*text, points)) << config;
            EXPECT_GE(points.size(), 2000u) << config;
            EXPECT_LE(points.size(), 10000u) << config;

            const Engine::GameObject* level =
                Engine::TemplateStore::Instance().Load("Prefabs/Level/" + model);
            ASSERT_TRUE(level) << model;
            EXPECT_EQ(level->Layer(), Engine::Layers::LevelObj) << model;
            auto* collider = level->GetComponent<Engine::MeshCollider>();
            auto* filter = level->GetComponent<Engine::MeshFilter>();
            // Both components are required, and the mesh must be present because its positions are
            // read directly below.
            ASSERT_TRUE(collider && filter && filter->mesh) << model;

            // Dirt sits on the surface: every point within the model's bounds.
            Engine::Vec3 lo = filter->mesh->positions[0], hi = lo;
            for (Engine::Vec3 p : filter->mesh->positions) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            for (const auto& p : points) {
                // Points and vertices are compared without any transform, so both must be in the
                // model's own space. The margin allows for rounding: with hi.x at 0.5, a point at
                // 0.5004 passes and one at 0.502 fails. Being fatal, it reports the first stray
                // point instead of thousands.
                ASSERT_TRUE(p.x >= lo.x - 1e-3f && p.x <= hi.x + 1e-3f && p.y >= lo.y - 1e-3f &&
                            p.y <= hi.y + 1e-3f && p.z >= lo.z - 1e-3f && p.z <= hi.z + 1e-3f)
                    << config << " " << p.x << "," << p.y << "," << p.z;
            }
            // The icon is looked for as a file on disk and is not decoded, so this shows that it
            // exists, not that it can be drawn.
            EXPECT_TRUE(
                fs::exists(Generated() / "Image/LvIcon" / (std::string(record["Icon"]) + ".png")))
                << record["Icon"];
        }
    }
}

TEST_F(PackagedContent, EverySkinHasItsTemplateAndIcon) {
    // The table is kept in a local: a range over a member of the temporary that Table() returns
    // would outlive it.
    const nlohmann::json doc = Table("GunSkinDataConfig");
    ASSERT_TRUE(doc.contains("m_Datas"));
    for (const auto& record : doc["m_Datas"]) {
        const std::string source = record["SourceName"], icon = record["Icon"];
        const Engine::GameObject* gun =
            Engine::TemplateStore::Instance().Load("Prefabs/Gun/" + source);
        ASSERT_TRUE(gun) << source;
        EXPECT_TRUE(gun->GetComponent<Engine::MeshFilter>()->mesh) << source;
        // Unlike level templates, which must carry a collider, gun templates must have none.
        EXPECT_FALSE(gun->GetComponent<Engine::MeshCollider>()) << source;
        EXPECT_TRUE(fs::exists(Generated() / "Image/SkinIcon" / (icon + ".png"))) << icon;
    }
    // These templates are fixed names that do not come from the skin table, so they are checked
    // once, outside the loop.
    for (const char* path : {"Prefabs/Show/baoxiang", "Prefabs/Dirt/Cube"})
        EXPECT_TRUE(Engine::TemplateStore::Instance().Load(path)) << path;
    const Engine::GameObject* view = Engine::TemplateStore::Instance().Load("Prefabs/SkinViewObj");
    ASSERT_TRUE(view);
    // The count is fatal so that GetChild(0) below has a child to return. The camera is expected
    // in first place, so the order of children matters there, while Gun and Box are found by name
    // and may come in either order.
    ASSERT_EQ(view->transform()->ChildCount(), 3u);
    EXPECT_EQ(
        view->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Camera>() != nullptr,
        true);
    EXPECT_TRUE(view->transform()->Find("Gun"));
    EXPECT_TRUE(view->transform()->Find("Box"));
}
