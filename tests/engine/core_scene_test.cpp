// SPDX-License-Identifier: MIT

// Scene files, prefabs, the build list and scene changes with persistent objects.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"

using namespace bn;

namespace {
// The name list passed to enumField below runs in the same order as these enumerators, so change
// both together.
enum class Mode { Slow, Fast };

// Holds a field of each kind the scene reader has to fill: a number, a flag, an enum, a reference
// to an object and a reference to a component.
class SceneProbe : public Behaviour {
    BN_COMPONENT(SceneProbe, Behaviour)
public:
    int count = 0;
    bool keep = false;
    Mode mode = Mode::Slow;
    Ref<GameObject> buddy;
    Ref<SceneProbe> buddyProbe;
    // Reads `keep`, so the value from the scene file must be in place before awake runs; otherwise
    // the object would go down with its scene.
    void awake() override {
        if (keep) dontDestroyOnLoad(gameObject());
    }
};
BN_REGISTER(SceneProbe) {
    c.field("count", &SceneProbe::count);
    c.field("keep", &SceneProbe::keep);
    c.enumField("mode", &SceneProbe::mode, {"Slow", "Fast"});
    c.field("buddy", &SceneProbe::buddy);
    c.field("buddyProbe", &SceneProbe::buddyProbe);
}

// Looks up later objects of its own load while it wakes.
class LookUpProbe : public Behaviour {
    BN_COMPONENT(LookUpProbe, Behaviour)
public:
    // Filled from the scene file. The four pointers after them are not registered and only record
    // what the lookups returned.
    std::string lookFor, tagFor;
    GameObject* byName = nullptr;
    GameObject* byTag = nullptr;
    GameObject* inactive = nullptr;
    GameObject* byNameOnEnable = nullptr;
    // The results are stored rather than checked here, because awake runs inside the load; the
    // test compares them once the load has returned.
    void awake() override {
        byName = Engine::get().find(lookFor);
        byTag = Engine::get().findWithTag(tagFor);
        inactive = Engine::get().find("Background_04");
    }
    // Asks by path where awake asks by bare name, so both forms of find are covered.
    void onEnable() override { byNameOnEnable = Engine::get().find("Holder/" + lookFor); }
};
BN_REGISTER(LookUpProbe) {
    c.field("lookFor", &LookUpProbe::lookFor);
    c.field("tagFor", &LookUpProbe::tagFor);
}

class Scenes : public ::testing::Test {
protected:
    // The content root must point at the fixtures before loadBuildList, which takes no path. It
    // returns its error as text, so an empty string means success.
    void SetUp() override {
        Engine::reset();
        Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/tests/fixtures/content");
        ASSERT_EQ(Engine::get().scenes().loadBuildList(), "");
    }
    // The content root is static state and outlives the fixture; left on the test content, it
    // would mislead later tests that read the shipped files.
    void TearDown() override {
        Engine::reset();
        Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/content");
    }
    SceneManager& sm() { return Engine::get().scenes(); }
};
}  // namespace

TEST_F(Scenes, LoadsObjectsFieldsReferencesAndPrefabOverrides) {
    ASSERT_TRUE(sm().loadSceneNow("first"));  // names match without regard to case
    // The scene was asked for as "first", but the active name has the capital of the listed name,
    // not the spelling of the request.
    EXPECT_EQ(sm().activeSceneName(), "First");
    EXPECT_EQ(sm().activeSceneIndex(), 0);
    auto* a = Engine::get().findByPath("Level/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a->transform()->position(), (Vec3{1, 2, 0}));
    auto* pa = a->getComponent<SceneProbe>();
    EXPECT_EQ(pa->count, 5);
    // B is inactive, as checked below, yet both the reference and findByPath reach it. Only `find`
    // hides inactive objects.
    EXPECT_EQ(pa->buddy.get(), Engine::get().findByPath("Level/B"));
    EXPECT_EQ(pa->buddyProbe.get(), Engine::get().findByPath("Level/B")->getComponent<SceneProbe>());
    EXPECT_EQ(pa->buddyProbe->mode, Mode::Fast);
    EXPECT_FALSE(Engine::get().findByPath("Level/B")->activeInHierarchy());
    auto* lid = Engine::get().findByPath("Crate1/Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->getComponent<SceneProbe>()->count, 9) << "the instance override wins over the prefab";
    EXPECT_EQ(lid->getComponent<SceneProbe>()->buddy.get(), lid) << "prefab references point into the copy";
    EXPECT_EQ(Engine::get().findByPath("Crate1")->tag(), "ThungGo");
}

// A level's own values on the shared template it includes: set after the template's, the rest kept.
TEST_F(Scenes, ASceneOverridesFieldsOfTheObjectsItIncludes) {
    ASSERT_TRUE(sm().loadSceneNow("Overridden"));
    auto* pa = Engine::get().findByPath("Level/A")->getComponent<SceneProbe>();
    EXPECT_EQ(pa->count, 7);
    EXPECT_FALSE(pa->enabled());
    EXPECT_EQ(pa->buddy.get(), Engine::get().findByPath("Level/B")) << "fields not named keep the template's value";
    // The same Lid has count 9 when First is loaded, where the instance's override beats the
    // prefab. Here one more layer is applied on top and gives 11, so the outermost file has the
    // last word.
    EXPECT_EQ(Engine::get().findByPath("Crate1/Lid")->getComponent<SceneProbe>()->count, 11)
        << "the scene's override wins over the instance's";
}

TEST_F(Scenes, ChangeAtTheEndOfTheFrameKeepsPersistentObjects) {
    ASSERT_TRUE(sm().loadSceneNow("First"));
    // Refs rather than raw pointers, because the tick below destroys Level. A Ref whose object is
    // gone tests false, while a raw pointer would dangle.
    Ref<GameObject> keeper = Engine::get().findByPath("Keeper");
    Ref<GameObject> level = Engine::get().findByPath("Level");
    ASSERT_TRUE(sm().loadScene("SECOND"));
    EXPECT_TRUE(level) << "the load waits for the end of the frame";
    // Carries out the change that loadScene only queued; loadSceneNow would have made it at once.
    Engine::get().tick(0.02);
    EXPECT_EQ(sm().activeSceneName(), "Second");
    EXPECT_EQ(sm().activeSceneIndex(), 1);
    EXPECT_FALSE(level);
    EXPECT_TRUE(keeper);
    EXPECT_NE(findObject("OnlyInSecond"), nullptr);
    // Asks by build index this time; 0 is First.
    sm().loadScene(0);
    Engine::get().tick(0.02);
    std::vector<GameObject*> all;
    Engine::get().roots(all);
    int keepers = 0;
    // Adds 1 for each root of that name. A lookup by name returns a single object and could not
    // show that there are two.
    for (auto* g : all) keepers += g->name() == "Keeper";
    EXPECT_EQ(keepers, 2) << "the scene's own Keeper joins the persistent one";
}

TEST_F(Scenes, UnknownOrBrokenScenesAreReportedAndTheCurrentSceneStays) {
    ASSERT_TRUE(sm().loadSceneNow("Second"));
    struct Case {
        const char* scene;
        const char* expected;
    } cases[] = {
        {"Nowhere", "Scene 'Nowhere' couldn't be loaded because it is not in the build list"},
        {"Broken", "scenes/Broken.json: X: unknown component class \"NoSuchClass\""},
        {"Malformed", "scenes/Malformed.json: not valid JSON"},
        {"BadField", "scenes/BadField.json: Root/Deep: SceneProbe.count: expected an integer, got \"seven\""},
        {"BadField", "scenes/BadField.json: Root/Deep: SceneProbe: unknown field \"colour\""},
        {"BadRef", "scenes/BadRef.json: R: SceneProbe.buddy: no object at path \"Nowhere/Thing\""},
        // Values of the wrong JSON kind are reported, not thrown: in the scene, in an instance, in a prefab.
        {"BadKinds", "scenes/BadKinds.json: objects[0]: \"name\" must be a string"},
        {"BadKinds", "scenes/BadKinds.json: Holder: \"name\" must be a string"},
        {"BadKinds", "prefabs/badname.json: (prefab): \"name\" must be a string"},
        {"BadOverride", "scenes/BadOverride.json: override for \"Level/Nope\", which is not an object of this scene"},
        {"BadOverride", "Level/A: override for missing component \"Rigidbody2D\""},
    };
    // Some scenes come up several times because each row checks one message, and a single load is
    // expected to report every fault it finds instead of stopping at the first. The capture is
    // created anew for each row, so a message logged by an earlier row cannot satisfy a later one.
    for (auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(sm().loadSceneNow(c.scene)) << c.scene;
        EXPECT_TRUE(log.contains(c.expected)) << c.scene << ": " << testing::PrintToString(log.lines());
        EXPECT_EQ(sm().activeSceneName(), "Second");
        EXPECT_NE(findObject("OnlyInSecond"), nullptr) << c.scene;
    }
    // Root is the top object of BadField, which was partly built before its errors came to light.
    EXPECT_EQ(Engine::get().findByPath("Root"), nullptr) << "a failed load leaves nothing behind";
}

TEST_F(Scenes, EveryObjectOfALoadIsFindableBeforeTheFirstAwake) {
    // The first root looks up objects placed after it, as the camera does with the backgrounds.
    ASSERT_TRUE(sm().loadSceneNow("LookUp"));
    auto* probe = Engine::get().find("Camera")->getComponent<LookUpProbe>();
    GameObject* later = Engine::get().findByPath("Holder/Background_05");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(probe->byName, later);
    EXPECT_EQ(probe->byTag, later);
    EXPECT_EQ(probe->byNameOnEnable, later);
    EXPECT_EQ(probe->inactive, nullptr) << "an object under an inactive parent stays hidden from find";

    // The same rule for an instantiated template: a copy of the whole scene root set.
    GameObject* copy = Engine::get().instantiate(*Engine::get().find("Camera"));
    // No tick runs between instantiate and this check, so the copy's awake has to run within the
    // call.
    EXPECT_EQ(copy->getComponent<LookUpProbe>()->byName, later);
}
