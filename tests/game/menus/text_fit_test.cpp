// SPDX-License-Identifier: MIT

// Every localized text of every shipped scene (boards, menus, story, the lessons of truc1 and the
// boss arena) fits where it is shown, in every language of the table and, for texts that name an
// input, with the names of every device: a UI label stays inside its rectangle, a world text (a
// lesson's hint) inside its panel and clear of the icon beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "framework/core/LocalizationManager.h"
#include "framework/core/PrefsFile.h"
#include "game/menus/InputPrompts.h"
#include "game/menus/StoryScenes.h"
#include "menu_fixture.h"

namespace {

constexpr float kSlackPixels = 2;     // rounding of the rasteriser
constexpr float kWorldMargin = 0.1f;  // world units kept free at a panel's edge

const std::vector<bn::InputDevice> kDevices = {bn::InputDevice::Keyboard, bn::InputDevice::Gamepad,
                                               bn::InputDevice::Touch, bn::InputDevice::Mouse};

const char* deviceName(bn::InputDevice d) {
    switch (d) {
    case bn::InputDevice::Keyboard: return "keyboard";
    case bn::InputDevice::Gamepad: return "gamepad";
    case bn::InputDevice::Touch: return "touch";
    case bn::InputDevice::Mouse: return "mouse";
    default: return "none";
    }
}

void collect(bn::GameObject* g, std::vector<game::LocalizedLabel*>& out) {
    if (auto* l = g->getComponent<game::LocalizedLabel>()) out.push_back(l);
    for (bn::GameObject* c : g->children()) collect(c, out);
}

class TextFit : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        kesto::PrefsFile::reset();
        ASSERT_NO_FATAL_FAILURE(menutest::loadLocalization());
    }
    void TearDown() override {
        kesto::LocalizationManager::SetLanguage(kesto::LocalizationManager::Languages().front());
        MenuWorld::TearDown();
        kesto::PrefsFile::reset();
    }

    // Problems of one label with one text: empty when it fits.
    static std::string misfit(game::LocalizedLabel& l, const std::string& text) {
        if (auto* t = l.getComponent<bn::Text>()) {
            auto* rt = l.getComponent<bn::RectTransform>();
            if (!rt) return {};
            const bn::Rect r = rt->rect();
            const bn::Vec2 size = bn::Fonts::measure(text, t->font, t->fontSize);
            if (size.x > r.w + kSlackPixels || size.y > r.h + kSlackPixels)
                return "needs " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ", has " +
                       std::to_string(int(r.w)) + "x" + std::to_string(int(r.h));
            return {};
        }
        auto* m = l.getComponent<bn::TextMesh>();
        bn::GameObject* holder = l.gameObject()->parent();
        bn::GameObject* panel = holder ? holder->findChild("Panel") : nullptr;
        auto* back = panel ? panel->getComponent<bn::SpriteRenderer>() : nullptr;
        if (!m || !back) return {};  // a floating world text has no panel to leave
        m->text = text;              // measured as drawn, lines broken where the text mesh breaks them
        const bn::Vec2 box = m->worldSize();
        const bn::Vec2 size{box.x * m->transform()->lossyScale().x, box.y * m->transform()->lossyScale().y};
        const bn::Vec2 pivot = bn::textAnchorPivot(m->anchor);
        const bn::Vec3 at = m->transform()->position();
        const float left = at.x - size.x * pivot.x, right = left + size.x;
        const float bottom = at.y - size.y * pivot.y, top = bottom + size.y;
        const bn::Rect p = back->bounds();
        float minX = p.x + kWorldMargin;
        if (bn::GameObject* icon = holder->findChild("Icon"))
            if (auto* s = icon->getComponent<bn::SpriteRenderer>())
                minX = std::max(minX, s->bounds().x + s->bounds().w);
        if (left < minX || right > p.x + p.w - kWorldMargin || bottom < p.y || top > p.y + p.h)
            return "runs from x " + std::to_string(left) + " to " + std::to_string(right) + ", room from " +
                   std::to_string(minX) + " to " + std::to_string(p.x + p.w - kWorldMargin);
        return {};
    }

    void checkScene(const std::string& name) {
        SCOPED_TRACE(name);
        load(name);
        std::vector<game::LocalizedLabel*> labels;
        std::vector<bn::GameObject*> roots;
        bn::Engine::get().roots(roots);
        for (bn::GameObject* root : roots) collect(root, labels);
        ASSERT_FALSE(labels.empty());
        for (const std::string& language : kesto::LocalizationManager::Languages()) {
            ASSERT_TRUE(kesto::LocalizationManager::SetLanguage(language));
            for (game::LocalizedLabel* l : labels) {
                const std::string text = kesto::LocalizationManager::Localized(l->key, "");
                if (text.empty()) continue;
                if (!game::hasPromptFields(text)) {
                    const std::string why = misfit(*l, text);
                    EXPECT_TRUE(why.empty())
                        << l->gameObject()->path() << " in " << language << ": \"" << text << "\" " << why;
                    continue;
                }
                for (bn::InputDevice d : kDevices) {
                    const std::string shown = game::formatPrompt(text, d);
                    const std::string why = misfit(*l, shown);
                    EXPECT_TRUE(why.empty()) << l->gameObject()->path() << " in " << language << " with "
                                             << deviceName(d) << ": \"" << shown << "\" " << why;
                }
            }
        }
    }
};

TEST_F(TextFit, EveryLocalizedTextFitsItsPlaceInEveryLanguage) {
    for (const char* scene : {"Title", "Select", "cot1", "cotend", "truc1", "Boss1"}) checkScene(scene);
}

}  // namespace
