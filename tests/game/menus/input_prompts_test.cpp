// SPDX-License-Identifier: MIT

// Prompts name the player's own inputs: the key or pad button of the active bindings, or the touch
// control, with the verb of the device; a shown lesson follows a device switch and a rebinding.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/core/LocalizationManager.h"
#include "framework/core/PrefsFile.h"
#include "game/menus/InputPrompts.h"
#include "game/menus/StoryScenes.h"
#include "menu_fixture.h"

namespace {

// InputDevices and PrefsFile are reached through static calls, so the last device used or a
// changed binding would carry over into the next test. Both are therefore reset before and after
// each test here.
class InputPrompts : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        bn::InputDevices::reset();
        kesto::PrefsFile::reset();
        // A fatal failure inside a helper only leaves that helper. The macro passes it on, so
        // SetUp stops and the test body is not run against texts that failed to load.
        ASSERT_NO_FATAL_FAILURE(menutest::loadLocalization());
    }
    void TearDown() override {
        // The language is shared state too: the table test ends in Spanish, while the lesson test
        // expects English without choosing it.
        kesto::LocalizationManager::SetLanguage(kesto::LocalizationManager::Languages().front());
        bn::InputDevices::reset();
        MenuWorld::TearDown();
        kesto::PrefsFile::reset();
    }
    // The release is a copy of the press with only its type changed, so scancode, button and pad
    // id match. Only key and pad button presses belong here: whatever is not SDL_KEYDOWN is
    // released as a pad button. Both events go in before the next frame.
    static void press(const SDL_Event& e) {
        bn::InputDevices::handleEvent(e);
        SDL_Event up = e;
        up.type = e.type == SDL_KEYDOWN ? SDL_KEYUP : SDL_CONTROLLERBUTTONUP;
        bn::InputDevices::handleEvent(up);
    }
    static SDL_Event key(SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        return e;
    }
    static SDL_Event pad(SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = 3;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    }
};

TEST_F(InputPrompts, EachDeviceNamesItsOwnInputInBothLanguages) {
    struct Case {
        const char* language;
        bn::InputDevice device;
        const char* key;
        const char* expected;
    };
    // The template is looked up by language and key alone, so one text must serve each device and
    // formatPrompt supplies the verb and the input. The English shuriken lesson, for example,
    // becomes "Press J", "Press X" or "Tap".
    const Case cases[] = {
        {"English", bn::InputDevice::Keyboard, "lesson_GuideShuriken", "Press J to throw a shuriken"},
        {"English", bn::InputDevice::Gamepad, "lesson_GuideShuriken", "Press X to throw a shuriken"},
        {"English", bn::InputDevice::Touch, "lesson_GuideShuriken", "Tap to throw a shuriken"},
        {"English", bn::InputDevice::Keyboard, "lesson_GuideWallJump", "On a wall, press Space to leap off"},
        {"English", bn::InputDevice::Touch, "lesson_GuideWallJump", "On a wall, tap ^ to leap off"},
        {"English", bn::InputDevice::Keyboard, "lesson_GuideMove", "Hold → to run"},
        {"English", bn::InputDevice::Gamepad, "lesson_GuideMove", "Hold D-pad → to run"},
        {"English", bn::InputDevice::Gamepad, "lesson_GuideTransform", "Press Y to hide in disguise"},
        {"English", bn::InputDevice::Keyboard, "tap_to_start", "Press Enter to start"},
        {"English", bn::InputDevice::Touch, "tap_to_start", "Tap to start"},
        {"Spanish", bn::InputDevice::Keyboard, "lesson_GuideJump", "Pulsa Espacio para saltar"},
        {"Spanish", bn::InputDevice::Gamepad, "lesson_GuideDash", "Salta y pulsa B para cruzar"},
        {"Spanish", bn::InputDevice::Touch, "lesson_GuideJump", "Toca ^ para saltar"},
        {"Spanish", bn::InputDevice::Gamepad, "tap_to_start", "Pulsa A para empezar"},
    };
    for (const Case& c : cases) {
        // A refused language ends the test, since later rows would otherwise be compared with
        // texts of the language set before.
        ASSERT_TRUE(kesto::LocalizationManager::SetLanguage(c.language));
        const std::string templ = kesto::LocalizationManager::Localized(c.key, "");
        EXPECT_EQ(game::formatPrompt(templ, c.device), c.expected) << c.language << " " << c.key;
    }
}

TEST_F(InputPrompts, AShownLessonFollowsTheDeviceAndARebinding) {
    bn::GameObject* hint = bn::GameObject::create("Hint");
    hint->setActive(false);  // set up as a scene would, then shown
    hint->addComponent<bn::TextMesh>();
    hint->addComponent<game::LocalizedLabel>()->key = "lesson_GuideShuriken";
    bn::GameObject* icon = bn::GameObject::create("Icon", hint);
    icon->addComponent<bn::SpriteRenderer>()->setSprite("ui/btn_shuriken");
    icon->addComponent<game::PromptGlyph>()->action = "shuriken";
    // The cap text sits on a child of the icon, not on the icon that carries PromptGlyph.
    bn::GameObject* glyph = bn::GameObject::create("Glyph", icon);
    glyph->addComponent<bn::TextMesh>();
    hint->setActive(true);
    frames(1);
    // Both lambdas look the component up again and return a copy, so each check reads the text as
    // the latest frame left it.
    const auto text = [&] { return hint->getComponent<bn::TextMesh>()->text; };
    const auto cap = [&] { return glyph->getComponent<bn::TextMesh>()->text; };
    EXPECT_EQ(text(), "Press J to throw a shuriken") << "no touch screen, nothing pressed yet: the keyboard";
    EXPECT_EQ(cap(), "J");

    // The press is A while the prompt names X: the press only switches the device, and the button
    // shown comes from the shuriken binding.
    press(pad(SDL_CONTROLLER_BUTTON_A));
    frames(1);
    EXPECT_EQ(text(), "Press X to throw a shuriken");
    EXPECT_EQ(cap(), "X");

    // This is a copy, so the change takes effect only through setBindings. Only the pad button is
    // replaced; the shuriken key stays J, which the last check relies on.
    bn::Bindings mine = bn::InputDevices::bindings();
    for (auto& b : mine.buttons)
        if (b.action == "shuriken") b.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    bn::InputDevices::setBindings(mine);
    frames(1);
    EXPECT_EQ(text(), "Press LB to throw a shuriken") << "a rebinding shows at once";
    EXPECT_EQ(cap(), "LB");

    // SDL gives finger positions as fractions of the window, so 0.5 is the middle. The same event
    // is sent again as SDL_FINGERUP after the checks, so that no finger is still down when the key
    // is pressed.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.x = f.tfinger.y = 0.5f;
    bn::InputDevices::handleEvent(f);
    frames(1);
    EXPECT_EQ(text(), "Tap to throw a shuriken");
    EXPECT_EQ(cap(), "") << "the touch button's own icon, no cap";
    EXPECT_EQ(icon->getComponent<bn::SpriteRenderer>()->sprite.path, "ui/btn_shuriken");
    f.type = SDL_FINGERUP;
    bn::InputDevices::handleEvent(f);

    // K is not the shuriken key, so the J in the text again comes from the binding and not from
    // the key pressed.
    press(key(SDL_SCANCODE_K));
    frames(1);
    EXPECT_EQ(text(), "Press J to throw a shuriken");
}

}  // namespace
