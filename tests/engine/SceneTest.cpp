/*
 * Checks the scene tree: lookups, component lifecycle order, deferred destruction, cloning and
 * parenting. The lifecycle tests attach probes that write each hook call into a journal owned by
 * the test, then drive the scene by hand with RunStarts, RunUpdate and FlushDestroyed, so the
 * exact order of calls can be compared. Objects are created without naming a scene, so a fixture
 * makes its own scene the active one before each test.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"

using namespace Engine;

namespace {

// Records every lifecycle call as "name:Hook" into a shared journal.
class Probe : public ComponentBase<Probe> {
public:
    // A null journal is allowed, so a probe can serve the clone test, which needs only its
    // reference.
    explicit Probe(std::vector<std::string>* into = nullptr) : journal(into) {}
    std::vector<std::string>* journal;
    Ref<GameObject> buddy;  // a reference into the same tree, remapped on clone

    // Points the clone's buddy at the matching object in the cloned tree; without it the copy
    // would still refer to the template's wheel.
    void RemapReferences(const CloneMap& map) override { map.Remap(buddy); }

protected:
    // The owner's name goes in front, so several probes can share one journal and the order
    // between objects shows.
    void Note(const char* hook) {
        if (journal) journal->push_back(gameObject()->Name() + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { Scene::SetActive(&scene); }
    // Runs before the fixture's scene member is destroyed, so the active pointer never refers to a
    // dead scene.
    void TearDown() override { Scene::SetActive(nullptr); }
    Scene scene{"test"};
};

using SceneFind = SceneFixture;
using SceneLifecycle = SceneFixture;
using SceneClone = SceneFixture;
using SceneTransform = SceneFixture;

TEST_F(SceneFind, ByRootPathRelativePathAndName) {
    GameObject* root = GameObject::Create("ModelRoot");
    GameObject* model = GameObject::Create("Model", root->transform());
    GameObject* leftUp = GameObject::Create("LeftUp", model->transform());
    GameObject* skin = GameObject::Create("Skin", leftUp->transform());

    EXPECT_EQ(scene.Find("/ModelRoot"), root);
    EXPECT_EQ(scene.Find("/ModelRoot/Model/LeftUp/Skin"), skin);
    // Without a leading slash the search is not tied to the roots: Model is found although it is a
    // child of ModelRoot.
    EXPECT_EQ(scene.Find("Model"), model);
    EXPECT_EQ(model->transform()->Find("LeftUp/Skin"), skin->transform());
    // A relative path can begin at a deeper object too; LeftUp is two levels below the root.
    EXPECT_EQ(scene.Find("LeftUp/Skin"), skin);
    EXPECT_EQ(scene.Find("/Model"), nullptr);  // not a root
    EXPECT_EQ(scene.Find("/ModelRoot/Nope"), nullptr);

    // Scene lookups skip inactive objects; Transform::Find does not.
    leftUp->SetActive(false);
    // Skin was not switched off itself; an inactive ancestor is enough to hide it from the scene
    // lookup.
    EXPECT_EQ(scene.Find("/ModelRoot/Model/LeftUp/Skin"), nullptr);
    EXPECT_EQ(model->transform()->Find("LeftUp/Skin"), skin->transform());
}

TEST_F(SceneLifecycle, AwakeEnableStartUpdateInOrder) {
    std::vector<std::string> journal;
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>(&journal);
    // Awake and OnEnable run inside AddComponent, while Start waits for RunStarts.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    scene.RunStarts();
    scene.RunUpdate();
    // The second round shows that Start is given once, while Update comes on each pass.
    scene.RunStarts();
    scene.RunUpdate();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                 "A:Update"}));
}

TEST_F(SceneLifecycle, InactiveObjectGetsAwakeOnlyWhenActivated) {
    std::vector<std::string> journal;
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    // The child is active itself, but its parent is not, so adding the probe calls no hook yet.
    auto* probe = child->AddComponent<Probe>(&journal);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
    // This writes the third entry, C:OnDisable. Switching the parent off afterwards must add
    // nothing, so the size stays 3.
    probe->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "C:OnDisable");
    EXPECT_EQ(journal.size(), 3u);  // a disabled component is not disabled twice
}

TEST_F(SceneLifecycle, DestroyIsDeferredToEndOfFrameChildrenFirst) {
    std::vector<std::string> journal;
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Probe>(&journal);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>(&journal);
    // Drops the Awake and OnEnable entries, leaving the journal to hold only what destruction
    // writes.
    journal.clear();
    Ref<GameObject> parentRef = parent, childRef = child;

    Scene::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    // Lookups stop finding the object as soon as Destroy is called, although references to it stay
    // valid until the flush.
    EXPECT_EQ(scene.Find("/P"), nullptr);
    scene.FlushDestroyed();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Only the parent was passed to Destroy. The child goes with it and gets both of its hooks
    // before the parent gets its first.
    EXPECT_EQ(journal, (std::vector<std::string>{"C:OnDisable", "C:OnDestroy", "P:OnDisable",
                                                 "P:OnDestroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(SceneClone, CloneGetsSuffixCopiesTreeAndRemapsInnerReferences) {
    auto temp = GameObject::CreateDetached("Car");
    GameObject* wheel = GameObject::Create("Wheel", temp->transform());
    wheel->transform()->SetLocalPosition({1, 2, 3});
    wheel->SetLayer(Layers::LevelObj);
    auto* probe = temp->AddComponent<Probe>();
    // The reference points inside the template's own tree, which is the case that cloning has to
    // remap.
    probe->buddy = wheel;

    GameObject* holder = GameObject::Create("Model");
    GameObject* clone = scene.Instantiate(*temp, holder->transform());
    EXPECT_EQ(clone->Name(), "Car(Clone)");
    EXPECT_EQ(clone->Parent(), holder);
    Transform* cloneWheel = clone->transform()->Find("Wheel");
    ASSERT_NE(cloneWheel, nullptr);
    EXPECT_EQ(cloneWheel->gameObject()->Name(), "Wheel");  // only the root is renamed
    EXPECT_EQ(cloneWheel->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(cloneWheel->gameObject()->Layer(), Layers::LevelObj);
    EXPECT_EQ(clone->GetComponent<Probe>()->buddy.Get(), cloneWheel->gameObject());
    EXPECT_EQ(probe->buddy.Get(), wheel);  // the template is untouched
}

TEST_F(SceneTransform, WorldValuesFollowParentAndSetParentKeepsWorldPose) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({0, 1, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalPosition({0, 0, -1});  // one unit along the parent's forward
    // The parent's quarter turn about Y takes (0, 0, -1) to (-1, 0, 0); adding its position (0, 1,
    // 0) gives (-1, 1, 0).
    Vec3 p = child->transform()->Position();
    EXPECT_NEAR(p.x, -1, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);

    // Passing true keeps the world pose, so the local position is rewritten and the child becomes
    // a second root beside P.
    child->transform()->SetParent(nullptr, true);
    Vec3 q = child->transform()->Position();
    EXPECT_NEAR(q.x, -1, 1e-5);
    EXPECT_NEAR(q.y, 1, 1e-5);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(scene.Roots().size(), 2u);

    // Passing false keeps the local values instead. As a root the child had a local x of -1, and
    // that number carries over unchanged under the parent.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->LocalPosition().x, -1, 1e-5);
}

TEST_F(SceneTransform, SiblingOrderAndCycleRefused) {
    GameObject* root = GameObject::Create("R");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    // Moving A to the end leaves the order B, A, so A now has index 1.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    LogCapture log;
    // A is a child of R, so this would close a loop. The call is refused: R stays a root and one
    // error is logged.
    root->transform()->SetParent(a->transform());
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
