// SPDX-License-Identifier: MIT

// Malformed content files: every reader names the file, line and column, quotes none of the bad
// bytes, and a broken tileset is reported once per map rather than once per cell.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Paths.h"
#include "engine/input/Bindings.h"
#include "engine/render/Sprite.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/LocalizationManager.h"
#include "game/level/TiledMap.h"

namespace fs = std::filesystem;

namespace {

// Writes broken content into a temporary content root, hands it to the readers and checks the text
// of the errors they return. put() creates the files and mapWith() wraps a tileset reference in a
// map that uses it in all its cells. The first test runs maps and tilesets through
// describeTiledMap(), the second gives one broken text to the sheet, localization, bindings and
// settings readers. Messages are matched by a part of their text, and expectPrintable() checks
// that no raw bytes got into them.
class ContentErrors : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Removing it first clears what an aborted run with the same id may have left.
        root = fs::temp_directory_path() / ("bn-content-" + std::to_string(::getpid()));
        fs::remove_all(root);
        bn::Paths::setContentRoot(root);
    }
    void TearDown() override {
        // The content root is static, so it goes back to the real content folder for the tests
        // that follow in this process.
        bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "content");
        fs::remove_all(root);
    }
    void put(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // Binary mode writes the bytes unchanged, which the expected line and column numbers rely
        // on. The temporary stream closes at the end of the statement, so the file is complete
        // before a reader opens it, and an older file of that name is replaced.
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // A 10 x 3 map whose every cell draws gid 1 of the given tileset reference.
    static std::string mapWith(const std::string& tilesetRef) {
        std::string data;
        // 30 is 10 * 3, and must follow the width and height written below. The first entry gets
        // no comma in front.
        for (int i = 0; i < 30; ++i) data += (i ? ", " : "") + std::string("1");
        return R"({"type": "map", "width": 10, "height": 3, "tilewidth": 64, "tileheight": 64, "tilesets": [)" +
               tilesetRef +
               R"(], "layers": [{"name": "Ground", "type": "tilelayer", "width": 10, "height": 3, "data": [)" + data +
               "]}]}";
    }
};

void expectPrintable(const std::string& text) {
    // unsigned char matters: where char is signed, bytes from 0x80 up would be negative and
    // reported as negative numbers. The range also leaves out line breaks, so a message has to
    // stay on one line.
    for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in: " << text;
}

TEST_F(ContentErrors, MapsAndTilesetsNameLineAndColumnAndABrokenTilesetIsReportedOnce) {
    struct Case {
        const char* what;
        std::string map;
        std::string tileset;              // written as levels/t.tsj when not empty
        std::vector<std::string> errors;  // each expected error, by a part of its text
    };
    // Columns count from 1: in the first map, two spaces, the quoted key, the colon and a space
    // fill 11 columns, so the bad byte is in column 12. A tileset that fails leaves all 30 cells
    // without a tile; one cell is named and the other 29 are counted. The layer of 3000 x 3000
    // keeps to the limit per side but makes 9000000 tiles, over the 4000000 allowed, and is
    // refused for its stated size although its data is empty.
    const Case cases[] = {
        {"map that is not JSON",
         "{\"type\": \"map\",\n  \"width\": \xff\x1b[2J}",
         "",
         {"levels/m.tmj: is not valid JSON: line 2, column 12: syntax error"}},
        {"tileset that is not JSON",
         mapWith(R"({"firstgid": 1, "source": "t.tsj"})"),
         "{\"tilecount\": 2,\n  oops}",
         {"levels/m.tmj: tileset \"levels/t.tsj\": is not valid JSON: line 2, column 3",
          "levels/m.tmj: layer \"Ground\" tile (0, 0): gid 1 is in no tileset (and 29 more cells with no tile)"}},
        {"tileset without the tile",
         mapWith(R"({"firstgid": 1, "tilecount": 4, "name": "x", "tiles": []})"),
         "",
         {"tile 0 of tileset \"x\" has no sprite (and 29 more cells with no tile)"}},
        {"a value of the wrong type",
         R"({"type": "map", "width": "wide", "layers": []})",
         "",
         {"levels/m.tmj: \"width\" must be a whole number from -2147483648 to 2147483647, got \"wide\""}},
        {"a point property without numbers",
         R"({"type": "map", "width": 2, "height": 2, "tilewidth": 64, "tileheight": 64, "tilesets": [], "layers": [)"
         R"({"name": "Objects", "type": "objectgroup", "objects": [{"id": 1, "name": "T", "type": "RotateTornado",)"
         R"( "x": 32, "y": 64, "point": true, "properties": [{"name": "RotateTornado.pivot", "type": "class",)"
         R"( "propertytype": "Vec3", "value": {"x": 1, "y": "high"}}]}]}]})",
         "",
         {"property \"RotateTornado.pivot\" must be a class value with numbers x, y and z"}},
        // What cannot be drawn or played is refused, with the file named.
        {"a map of a billion tiles a side",
         R"({"type": "map", "width": 1000000000, "height": 1000000000, "tilewidth": 64, "tileheight": 64, "layers": []})",
         "",
         {"levels/m.tmj: map: a map may be at most 10000 tiles per side and 4000000 tiles in all"}},
        {"a layer larger than its map allows",
         R"({"type": "map", "width": 2, "height": 2, "tilewidth": 64, "tileheight": 64, "tilesets": [], "layers": [)"
         R"({"name": "Huge", "type": "tilelayer", "width": 3000, "height": 3000, "data": []}]})",
         "",
         {"levels/m.tmj: layer \"Huge\": a layer may be at most 10000 tiles per side and 4000000 in all"}},
        {"a negative tileset spacing",
         mapWith(R"({"firstgid": 1, "source": "t.tsj"})"),
         R"({"tilecount": 1, "spacing": -4, "name": "x"})",
         {"levels/m.tmj: tileset \"levels/t.tsj\": \"spacing\" must be from 0 to 4096 pixels, got -4",
          "gid 1 is in no tileset"}},
        {"a negative tileset margin",
         mapWith(R"({"firstgid": 1, "tilecount": 1, "margin": -1, "name": "x"})"),
         "",
         {"\"margin\" must be from 0 to 4096 pixels, got -1", "gid 1 is in no tileset"}},
        {"an object far beyond any level",
         R"({"type": "map", "width": 2, "height": 2, "tilewidth": 64, "tileheight": 64, "tilesets": [], "layers": [)"
         R"({"name": "Objects", "type": "objectgroup", "objects": [{"id": 1, "name": "T", "type": "Coin",)"
         R"( "x": 1e38, "y": 64, "point": true}]}]})",
         "",
         {"levels/m.tmj: \"x\" must be a number of pixels within +-10000000, got 1e+38"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("levels/m.tmj", c.map);
        // The folder is cleared per test, not per case, so an older t.tsj can still be there. That
        // does no harm, because the cases without a tileset text do not refer to that file.
        if (!c.tileset.empty()) put("levels/t.tsj", c.tileset);
        game::TiledMapBuild m = game::describeTiledMap("levels/m.tmj");
        // The exact count is what shows that a broken tileset is reported once and not 30 times.
        // It also has to hold before the loop below indexes both lists, which expects the errors
        // in the listed order.
        ASSERT_EQ(m.errors.size(), c.errors.size()) << (m.errors.empty() ? "" : m.errors.back());
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_NE(m.errors[i].find(c.errors[i]), std::string::npos) << m.errors[i];
            expectPrintable(m.errors[i]);
        }
    }
}

TEST_F(ContentErrors, SheetsLocalizationBindingsAndSettingsNameLineAndColumn) {
    const std::string bad = "{\n  \"a\": [1,\n   \xfe]\n}";
    const std::string where = "line 3, column 4";
    put("sprites/bad.json", bad);
    std::string err;
    // This reader opens a file under the content root. The others are handed the text, and the
    // bindings and settings readers also get the name to put in the message.
    EXPECT_EQ(bn::SpriteSheet::loadFile("sprites/bad.json", err), nullptr);
    EXPECT_NE(err.find("sprites/bad.json: not valid JSON: " + where), std::string::npos) << err;
    expectPrintable(err);

    std::map<std::string, std::string, std::less<>> table;
    err = kesto::LocalizationManager::parse(bad, "en", table);
    EXPECT_NE(err.find("not valid JSON: " + where), std::string::npos) << err;
    expectPrintable(err);

    // The localization error holds the same "not valid JSON" text and position, so err is emptied
    // before it is passed on; what it holds afterwards comes from the bindings reader.
    err.clear();
    EXPECT_FALSE(bn::Bindings::parse(bad, "input.json", err));
    EXPECT_NE(err.find("input.json: not valid JSON: " + where), std::string::npos) << err;

    auto settings = kesto::parseKestoSettings(bad, "QorelSettings.json");
    EXPECT_NE(settings.error.find("QorelSettings.json: not valid JSON: " + where), std::string::npos) << settings.error;
    expectPrintable(settings.error);
    // This is valid JSON and 1e39 fits a double, but it is beyond the largest float, about 3.4e38.
    // So the error comes from the range check and not from the parser.
    settings = kesto::parseKestoSettings(R"({"playedTimeBeforeFirstInterstitial": 1e39})", "QorelSettings.json");
    EXPECT_NE(settings.error.find("number out of range"), std::string::npos) << settings.error;
}

}  // namespace
