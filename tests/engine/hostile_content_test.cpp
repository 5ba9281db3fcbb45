// SPDX-License-Identifier: MIT

// Content and save files a modder or a user hands the game: files that include themselves, values
// no physics world can hold, files that are not files, stores cut short. Each gives a clear error
// (or its sound result) and the game goes on; nothing aborts, hangs or eats the memory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialize.h"
#include "engine/physics/Rigidbody2D.h"

namespace fs = std::filesystem;
using namespace bn;

namespace {
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

class HostileContent : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("bn-hostile-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "content");
        Engine::reset();
        Assets::clear();
        Paths::setContentRoot(root / "content");
    }
    void TearDown() override {
        Engine::reset();
        Assets::clear();
        Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "content");
        fs::remove_all(root);
    }
    // Builds `rel` as a scene; the joined errors ("" when it built).
    std::string build(const std::string& rel, std::vector<GameObject*>* roots = nullptr) {
        SceneBuildContext ctx(rel);
        SceneManager::buildFile(rel, ctx);
        if (!ctx.failed()) ctx.applyDeferred();
        std::string all;
        for (auto& e : ctx.errors()) all += e + "\n";
        if (ctx.failed() || !roots) ctx.discard();
        else *roots = ctx.roots();
        return all;
    }
    // Plays what was built for a few physics steps (Box2D asserts would abort here).
    static void play(const std::vector<GameObject*>& roots) {
        auto& e = Engine::get();
        e.activateNew(roots);
        for (int i = 0; i < 5; ++i) e.tick(e.time().fixedDeltaTime);
    }
};

namespace {
// A body with a box collider on a child; `body`, `child` and `box` are spliced into the objects.
std::string bodyScene(const std::string& body, const std::string& child, const std::string& box) {
    return R"({"objects": [{"name": "Body", )" + body +
           R"( "components": [{"class": "Rigidbody2D"}], "children": [{"name": "Part", )" + child +
           R"( "components": [{"class": "BoxCollider2D")" + box + "}]}]}]}";
}
}  // namespace

TEST_F(HostileContent, FilesThatContainThemselvesAreRefusedWithTheChainNamedOnce) {
    write(root / "content/prefabs/self.json", R"({"name": "P", "children": [{"prefab": "prefabs/self.json"}]})");
    write(root / "content/prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})");
    write(root / "content/prefabs/b.json", R"({"name": "B", "children": [{"prefab": "prefabs/a.json"}]})");
    std::string fan = R"({"include": [)";
    for (int i = 0; i < 10; ++i) fan += std::string(i ? "," : "") + R"("scenes/fan.json")";
    write(root / "content/scenes/fan.json", fan + "]}");
    // Ten levels of ten distinct includes each: no cycle, but a total no load may make.
    for (int level = 0; level < 6; ++level) {
        std::string inc = R"({"include": [)";
        for (int i = 0; i < 10; ++i)
            inc += std::string(i ? "," : "") + "\"scenes/wide" + std::to_string(level + 1) + "_" + std::to_string(i) +
                   ".json\"";
        for (int i = 0; i < 10; ++i)
            write(root / ("content/scenes/wide" + std::to_string(level) + "_" + std::to_string(i) + ".json"),
                  level == 5 ? R"({"objects": [{"name": "Leaf"}]})" : inc + "]}");
    }
    write(root / "content/scenes/useself.json", R"({"objects": [{"prefab": "prefabs/self.json"}]})");
    write(root / "content/scenes/usea.json", R"({"objects": [{"prefab": "prefabs/a.json"}]})");
    struct Case {
        const char* scene;
        const char* error;
    } cases[] = {
        {"scenes/useself.json", "the prefab contains itself: prefabs/self.json -> prefabs/self.json"},
        {"scenes/usea.json", "the prefab contains itself: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
        {"scenes/fan.json", "includes itself: scenes/fan.json -> scenes/fan.json"},
        {"scenes/wide0_0.json", "makes more than 256 includes"},
    };
    for (const auto& c : cases) {
        const std::string errors = build(c.scene);
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.scene << ":\n" << errors;
        // The fault is said once, not once per way of reaching it.
        EXPECT_EQ(errors.find(c.error), errors.rfind(c.error)) << c.scene << ":\n" << errors;
    }
}

TEST_F(HostileContent, ALoadBuildsABoundedNumberOfObjects) {
    // A prefab of 1000 children instantiated 1000 times would make a million objects.
    std::string wide = R"({"name": "W", "children": [)";
    for (int i = 0; i < 1000; ++i) wide += std::string(i ? "," : "") + R"({"name": "c"})";
    write(root / "content/prefabs/wide.json", wide + "]}");
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i) many += std::string(i ? "," : "") + R"({"prefab": "prefabs/wide.json"})";
    write(root / "content/scenes/many.json", many + "]}");
    const std::string errors = build("scenes/many.json");
    EXPECT_NE(errors.find("builds more than 200000 objects"), std::string::npos) << errors.substr(0, 500);
    std::vector<GameObject*> left;
    Engine::get().roots(left);
    EXPECT_TRUE(left.empty());  // nothing half-built stays behind
}

// Values that reach a Box2D assertion: refused at the scene reader, refused by `set` (the field
// setter automation uses), and held within bounds by the physics layer when written directly.
TEST_F(HostileContent, ValuesNoPhysicsWorldCanHoldNeverReachBox2D) {
    struct Case {
        const char* what;
        std::string scene;
        const char* component;  // the field `set` writes
        const char* field;
        const char* value;
        std::function<void(GameObject& body)> direct;
    } cases[] = {
        {"collider scale 1e20", bodyScene("", R"("scale": [1e20, 1e20],)", ""), "Transform", "localScale",
         "[1e20, 1e20, 1]",
         [](GameObject& b) {
             b.findChild("Part")->transform()->setLocalScale({1e20f, 1e20f, 1});
         }},
        {"collider scale 3.4e38", bodyScene("", R"("scale": [3.4e38, 3.4e38],)", ""), "Transform", "localScale",
         "[3.4e38, 3.4e38, 1]",
         [](GameObject& b) {
             b.findChild("Part")->transform()->setLocalScale({3.4e38f, 3.4e38f, 1});
         }},
        {"box size 3.4e38", bodyScene("", "", R"(, "size": [3.4e38, 3.4e38])"), "BoxCollider2D", "size",
         "[3.4e38, 3.4e38]", nullptr},
        {"body mass 3.4e38",
         R"({"objects": [{"name": "Body", "components": [{"class": "Rigidbody2D", "mass": 3.4e38},)"
         R"( {"class": "BoxCollider2D", "offset": [0.5, 0]}]}]})",
         "Rigidbody2D", "mass", "3.4e38",
         [](GameObject& b) {
             b.getComponent<Rigidbody2D>()->mass = 3.4e38f;
             b.getComponent<Rigidbody2D>()->useAutoMass = false;
         }},
        {"child of a body at 1e9", bodyScene("", R"("position": [1e9, 1e9],)", ""), "Transform", "localPosition",
         "[1e9, 1e9, 0]",
         [](GameObject& b) {
             b.findChild("Part")->transform()->setLocalPosition({1e9f, 1e9f, 0});
         }},
        {"Euler angles -3.4e38", bodyScene(R"("rotation": [0, 0, -3.4e38],)", "", ""), "Transform", "localEulerAngles",
         "[0, 0, -3.4e38]",
         [](GameObject& b) {
             b.transform()->setLocalEulerAngles({0, 0, -3.4e38f});
         }},
    };
    LogCapture log;
    for (auto& c : cases) {
        write(root / "content/scenes/bad.json", c.scene);
        EXPECT_NE(build("scenes/bad.json"), "") << c.what << ": the scene reader took it";

        // The same object with sound values, then the bad value through `set` and directly.
        std::vector<GameObject*> roots;
        write(root / "content/scenes/good.json", bodyScene("", "", ""));
        ASSERT_EQ(build("scenes/good.json", &roots), "") << c.what;
        play(roots);
        GameObject* body = roots.front();
        GameObject* target = std::string(c.field) == "mass" || std::string(c.what).find("Euler") != std::string::npos
                                 ? body
                                 : body->findChild("Part");
        const ClassInfo* ci = Registry::instance().find(c.component);
        ASSERT_TRUE(ci);
        Component* comp = target->getComponent(*ci);
        ASSERT_TRUE(comp) << c.what;
        const std::string err = setField(*comp, *ci->findField(c.field), nlohmann::json::parse(c.value),
                                         [](const std::string&) { return nullptr; });
        EXPECT_NE(err, "") << c.what << ": set took it";
        if (c.direct) c.direct(*body);
        for (int i = 0; i < 5; ++i) Engine::get().tick(Engine::get().time().fixedDeltaTime);
        Engine::get().unloadSceneObjects();
        Engine::get().tick(0);
    }
}

TEST_F(HostileContent, OnlyRegularFilesOfBoundedSizeAreRead) {
    const fs::path dir = root / "files";
    fs::create_directories(dir / "adir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    write(dir / "big", std::string(2048, 'x'));
    write(dir / "fine", "{}");
    fs::create_symlink(dir / "fine", dir / "link");
    struct Case {
        const char* name;
        ReadFault fault;
        const char* says;
    } cases[] = {
        {"fifo", ReadFault::NotAFile, "is not a regular file"},
        {"zero", ReadFault::NotAFile, "is not a regular file"},
        {"adir", ReadFault::NotAFile, "is a directory"},
        {"big", ReadFault::TooLarge, "more than the limit of 1024"},
        {"gone", ReadFault::Missing, "no such file"},
        {"link", ReadFault::None, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        const FileRead r = readFile(dir / c.name, text, 1024);
        EXPECT_EQ(r.fault, c.fault) << c.name;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
        if (c.fault != ReadFault::None) {
            EXPECT_NE(r.error.find((dir / c.name).string()), std::string::npos) << r.error;
        }
    }
    // A store in place of any of them starts empty, says why, and keeps what was there aside.
    for (const char* name : {"fifo", "zero", "adir"}) {
        fs::rename(dir / name, dir / "prefs.json");
        LogCapture log;
        PlayerPrefs store(dir / "prefs.json");
        EXPECT_TRUE(store.entries().empty()) << name;
        EXPECT_TRUE(log.contains("prefs.json: is")) << name;
        fs::remove_all(dir / "prefs.json");
    }
}

TEST_F(HostileContent, ASaveThroughALinkWritesTheLinksTargetAndKeepsTheLink) {
    const fs::path dir = root / "saves";
    write(dir / "real/prefs.json", R"({"format": 1, "values": {"a": {"t": "int", "v": 1}}})");
    fs::create_symlink(dir / "real/prefs.json", dir / "prefs.json");
    fs::create_symlink("/dev/null", dir / "null.json");
    PlayerPrefs store(dir / "prefs.json");
    EXPECT_EQ(store.intValue("a", 0), 1);
    store.set("a", 2);
    ASSERT_TRUE(store.write());
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
    EXPECT_EQ(PlayerPrefs(dir / "real/prefs.json").intValue("a", 0), 2);
    // A link to something that is not a file is left alone and the save refused with the reason.
    const std::string err = writeFileAtomically(dir / "null.json", "{}");
    EXPECT_NE(err.find("is not a regular file"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_symlink(dir / "null.json"));
}

TEST_F(HostileContent, AStoreCutShortKeepsTheEntriesBeforeTheCut) {
    const fs::path file = root / "prefs.json";
    PlayerPrefs full(file);
    full.set("alpha", 1);
    full.set("beta", std::string("two"));
    full.set("gamma", 3.5f);
    const std::string text = full.serialize();
    struct Case {
        std::size_t keep;  // bytes of the file left
        std::size_t entries;
    } cases[] = {
        {text.find("\"gamma\""), 2},      // cut before the last entry
        {text.find("3.5") + 1, 2},        // cut inside the last entry's number: it is not taken
        {text.rfind('}') - 1, 3},         // cut after the last entry
        {text.find("\"alpha\"") + 3, 0},  // cut inside the first key
    };
    for (const auto& c : cases) {
        fs::remove_all(root);
        write(file, text.substr(0, c.keep));
        LogCapture log;
        PlayerPrefs cut(file);
        EXPECT_EQ(cut.entries().size(), c.entries) << text.substr(0, c.keep);
        if (c.entries >= 2) {
            EXPECT_EQ(cut.intValue("alpha", 0), 1);
            EXPECT_EQ(cut.stringValue("beta", ""), "two");
        }
        // What was recovered is on disk at once.
        std::map<std::string, PlayerPrefs::Value, std::less<>> onDisk;
        if (c.entries > 0) {
            EXPECT_EQ(PlayerPrefs::inspect(file, onDisk), "");
            EXPECT_EQ(onDisk.size(), c.entries);
        }
    }
}

TEST_F(HostileContent, AStoreRefusesKeysAndValuesThatAreNotUtf8) {
    PlayerPrefs store(root / "prefs.json");
    LogCapture log;
    EXPECT_FALSE(store.set("bad\xff", 1));
    EXPECT_FALSE(store.set("k", std::string("\xc0\x80")));
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(log.contains("must be UTF-8"));
    EXPECT_TRUE(store.write());
}
