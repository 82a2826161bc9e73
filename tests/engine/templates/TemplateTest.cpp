/*
 * Builds object trees from JSON templates, given as text or loaded from files, and compares the
 * resulting objects, components and logged errors with what the JSON asks for. The fixture
 * registers two component readers by name, and the builder calls them for matching "type" entries.
 * One test checks a full tree and its clone, one feeds broken documents, and one goes through
 * ResourceStore and TemplateStore, which are shared instances and are therefore emptied before and
 * after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "engine/templates/TemplateStore.h"

using namespace Engine;

namespace {

// A component of the test's own, with a value and a reference into its tree.
class Marker : public ComponentBase<Marker> {
public:
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    // Cloning calls this so that target moves from the original's object to its copy. Without it,
    // the clone's marker would still point into the original tree.
    void RemapReferences(const CloneMap& map) override { map.Remap(target); }
};

// The exception leaves the reader after the component has been added. The builder has to catch it,
// log it with the object and component name, and still return the tree.
void RegisterThrower() {
    // A careless reader: get<> on a text throws inside nlohmann.
    ComponentRegistry::Register(
        "Thrower", [](GameObject& go, const nlohmann::json& p, TemplateContext&) -> Component* {
            auto* m = go.AddComponent<Marker>();
            m->speed = p.at("speed").get<float>();
            return m;
        });
}

// Reads speed and label with fallbacks of 1 and an empty text. Passing the context lets the
// helpers log a wrong type with the object's place in the template, while the build goes on.
void RegisterMarker() {
    ComponentRegistry::Register(
        "Marker", [](GameObject& go, const nlohmann::json& p, TemplateContext& ctx) -> Component* {
            auto* m = go.AddComponent<Marker>();
            m->speed = TemplateJson::Float(p, "speed", 1.0f, &ctx);
            m->label = TemplateJson::String(p, "label", "", &ctx);
            if (p.contains("target")) {
                std::string path = TemplateJson::String(p, "target", "", &ctx);
                // The path can name a child that does not exist yet while its parent's components
                // are being read, as "Body/Gun" does on the root. The lookup therefore waits until
                // the tree is complete. The path is captured by value because the local is gone by
                // then, and the Ref is tested in case the marker is gone too.
                ctx.AfterBuild([m = Ref<Marker>(m), path](TemplateContext& c) {
                    if (m) m->target = c.FindObject(path);
                });
            }
            return m;
        });
}

// Covers the forms a template may use: layers by name and by number, a mask as a list of names, a
// built-in mesh, a colour with alpha, an inactive object, a disabled component and a reference to
// a descendant. The expected values in the tests below come from this text.
constexpr const char* kRig = R"({
  "name": "Rig", "layer": "UI", "tag": "Player",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "Marker", "properties": {"speed": 4.5, "label": "root", "target": "Body/Gun"}},
    {"type": "Camera", "properties": {"depth": -1, "clearFlags": "DepthOnly",
                                      "cullingMask": ["UI", "LevelObj"],
                                      "renderTexture": {"width": 512, "height": 256}}}
  ],
  "children": [
    {"name": "Body", "active": false, "layer": 8,
     "children": [{"name": "Gun", "components": [
        {"type": "MeshFilter", "properties": {"mesh": "builtin:cube"}},
        {"type": "MeshRenderer", "enabled": false,
         "properties": {"color": "#FF000080", "lit": false, "transparent": true}}]}]},
    {"name": "Light", "components": [{"type": "Light", "properties": {"intensity": 0.5}}]}
  ]
})";

// The component registry is global, so both readers are registered before each test and taken out
// afterwards to keep them from other tests.
class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterMarker();
        RegisterThrower();
    }
    void TearDown() override {
        ComponentRegistry::Unregister("Marker");
        ComponentRegistry::Unregister("Thrower");
    }
};

TEST_F(Templates, RoundTripKeepsTreeLayersFlagsAndProperties) {
    // Must exist before the build, or errors logged during it would not be counted.
    LogCapture log;
    auto root = TemplateStore::BuildFromText(kRig, "Test/Rig");
    ASSERT_TRUE(root);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(root->Name(), "Rig");
    EXPECT_EQ(root->Layer(), Layers::UI);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->transform()->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root->transform()->LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root->transform()->LocalScale(), Vec3(2, 2, 2));

    Transform* body = root->transform()->Find("Body");
    // Find follows a slash-separated path relative to the transform and also reaches inside the
    // inactive Body.
    Transform* gun = root->transform()->Find("Body/Gun");
    ASSERT_TRUE(body && gun);
    EXPECT_FALSE(body->gameObject()->ActiveSelf());
    // ActiveSelf is the object's own flag, so Gun stays true although its parent Body is inactive.
    EXPECT_TRUE(gun->gameObject()->ActiveSelf());
    // The template gives this layer as the number 8.
    EXPECT_EQ(body->gameObject()->Layer(), Layers::LevelObj);
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->Name(), "Light");

    auto* marker = root->GetComponent<Marker>();
    ASSERT_TRUE(marker);
    EXPECT_FLOAT_EQ(marker->speed, 4.5f);
    EXPECT_EQ(marker->label, "root");
    // Shows that the lookup deferred by AfterBuild has run by the time BuildFromText returns.
    EXPECT_EQ(marker->target.Get(), gun->gameObject());

    auto* cam = root->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->depth, -1);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::DepthOnly);
    EXPECT_EQ(cam->cullingMask, Layers::MaskOf(Layers::UI) | Layers::MaskOf(Layers::LevelObj));
    ASSERT_TRUE(cam->TargetTexture());
    EXPECT_EQ(cam->TargetTexture()->Width(), 512);
    // The template gives no depth for the texture, so 16 is the default.
    EXPECT_EQ(cam->TargetTexture()->DepthBits(), 16);

    auto* mr = gun->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mr);
    EXPECT_FALSE(mr->Enabled());
    EXPECT_FALSE(mr->material.lit);
    EXPECT_TRUE(mr->material.transparent);
    // The last two digits of #FF000080 are the alpha: hex 80 is 128, about 0.502 of full.
    EXPECT_NEAR(mr->material.color.a, 128 / 255.0f, 1e-4);
    auto* mf = gun->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(mf && mf->mesh);
    // A cube has six faces of two triangles each.
    EXPECT_EQ(mf->mesh->TriangleCount(), 12u);
    auto* light = root->transform()->GetChild(1)->gameObject()->GetComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);

    // A clone points into itself and gets its own render texture.
    auto clone = Scene::CloneDetached(*root);
    auto* cm = clone->GetComponent<Marker>();
    EXPECT_EQ(cm->target.Get(), clone->transform()->Find("Body/Gun")->gameObject());
    // With a shared texture, the two cameras would draw over each other's picture.
    EXPECT_NE(clone->GetComponent<Camera>()->TargetTexture(), cam->TargetTexture());
}

// An error inside the tree costs only the part it concerns, and the root is still returned. Text
// that is not valid JSON, or whose top level is not an object, yields no root at all. Either way
// the expected fragment must appear in an error line.
TEST_F(Templates, ErrorsAreLoggedWithPathAndSkipOnlyTheBadPart) {
    struct Case {
        const char* json;
        bool builds;
        const char* logFragment;
    };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Marker"}]})", true,
         "Template T: object \"A\": unknown component type \"NoSuchThing\"; skipped"},
        {R"({"name": "A", "layer": "NoLayer"})", true, "unknown layer \"NoLayer\""},
        {R"({"name": "A", "components": [{"properties": {}}]})", true, "without a \"type\""},
        {R"({"name": "A", "components": [{"type": "Marker", "properties": {"speed": "x"}}]})", true,
         "property \"speed\" should be a number"},
        {R"({"name": "A", "components": [{"type": "Marker", "properties": {"target": "Nope"}}]})",
         true, "no object at path \"Nope\""},
        {R"({"name": "A", "children": [{"template": "Missing/Thing"}]})", true,
         "included template \"Missing/Thing\" cannot be loaded"},
        {R"({"name": "A", "components": [{"type": "Thrower", "properties": {"speed": "x"}}]})",
         true, "object \"A\", component Thrower: "},
        {R"({"name": "A", )", false, "Template T: bad JSON"},
        {R"([1, 2])", false, "Template T: the document should be a JSON object"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so that a message from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        auto root = TemplateStore::BuildFromText(c.json, "T");
        EXPECT_EQ(root != nullptr, c.builds) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logFragment)) << c.json;
        // Picks out the first case, where a known component follows the unknown one and has to
        // survive it.
        if (root && std::string(c.json).find("NoSuchThing") != std::string::npos) {
            EXPECT_TRUE(root->GetComponent<Marker>()) << "the known component is kept";
        }
    }
}

TEST_F(Templates, LoadsFromStoreCachesAndReportsMissingFiles) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "tmpl_store";
    fs::create_directories(dir / "Prefabs");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // anything loads it. Load is given the path without the .prefab ending.
    std::ofstream(dir / "Prefabs/Rig.prefab") << kRig;
    std::ofstream(dir / "Prefabs/Outer.prefab")
        << R"({"name": "Outer", "children": [{"template": "Prefabs/Rig", "name": "Inner",
              "transform": {"position": [0, 5, 0]}},
             {"template": "Prefabs/Outer"}]})";
    ResourceStore& store = ResourceStore::Instance();
    store.UnmountAll();
    ASSERT_TRUE(store.Mount(dir));
    TemplateStore& templates = TemplateStore::Instance();
    // Templates cached by earlier tests would otherwise be returned in place of the files just
    // written.
    templates.Clear();

    const GameObject* rig = templates.Load("Prefabs/Rig");
    ASSERT_TRUE(rig);
    EXPECT_EQ(templates.Load("Prefabs/Rig"), rig);  // cached

    LogCapture log;
    const GameObject* outer = templates.Load("Prefabs/Outer");
    // Including itself costs Outer only that child; the template still loads with Inner in place.
    ASSERT_TRUE(outer);
    Transform* inner = outer->transform()->Find("Inner");
    ASSERT_TRUE(inner);
    // The including entry's position replaces the (1, 2, 3) written in Rig, while Rig's children
    // are kept.
    EXPECT_EQ(inner->LocalPosition(), Vec3(0, 5, 0));
    EXPECT_TRUE(inner->Find("Body/Gun"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template \"Prefabs/Outer\" includes itself"));

    EXPECT_EQ(templates.Load("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefabs/Nothing: file not found"));
    // A path that climbs out of the mounted directory is refused with its own message, apart from
    // a missing file.
    EXPECT_EQ(templates.Load("../outside"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template ../outside: path refused"));

    Scene scene;
    // Instantiate puts its copy into the active scene, so one has to be set first.
    Scene::SetActive(&scene);
    GameObject* go = templates.Instantiate("Prefabs/Rig");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->Name(), "Rig(Clone)");
    EXPECT_EQ(scene.Find("/Rig(Clone)"), go);
    EXPECT_TRUE(go->transform()->Find("Body/Gun"));
    EXPECT_EQ(templates.Instantiate("Prefabs/Nothing"), nullptr);
    // The scene is a local variable; left active, it would be a dangling pointer after the test.
    Scene::SetActive(nullptr);
    templates.Clear();
    store.UnmountAll();
}

}  // namespace
