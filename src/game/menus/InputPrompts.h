// SPDX-License-Identifier: MIT

// Texts that tell the player what to press name the player's own inputs. A localized text holds
// "{action}" where the input goes ("{jump}", "{shuriken}", "{ui_submit}") and "{Press}" or
// "{press}" for the verb; they read "Press J", "Press A" or "Tap ^" for the device in hand, with
// the keys and pad buttons of the active bindings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace bn {
enum class InputDevice;
class SpriteRenderer;
class TextMesh;
}  // namespace bn

namespace game {

// The device prompts are written for: the one last pressed; before any press, touch on a machine
// with a touch screen, else the keyboard.
bn::InputDevice promptDevice();
// `templ` with every "{action}" and verb filled in for `device`.
std::string formatPrompt(std::string_view templ, bn::InputDevice device);
// Changes whenever a prompt would read differently: another device, a rebinding, a language.
std::uint64_t promptStamp();
// True when a text holds prompt fields.
bool hasPromptFields(std::string_view text);

// The glyph beside a prompt (the lesson's icon): the touch button's own icon after a touch or a
// click, a round pad button with its letter after a pad press, a key cap with the key's name after a
// key. The name goes on the TextMesh of the child "Glyph".
class PromptGlyph : public bn::Behaviour {
    BN_COMPONENT(PromptGlyph, bn::Behaviour)
public:
    static constexpr const char* kGlyphSprite = "ui/dial_fill";
    static constexpr float kGlyphTextSize = 0.9f;  // world height of a one-letter name, at this scale

    std::string action;       // the input action the glyph stands for
    std::string touchSprite;  // the touch button's icon (default: the sprite set in the scene)

    void start() override;
    void update() override;  // follows device switches and rebinding while shown
    void refresh();

private:
    std::uint64_t stamp_ = 0;
    bool started_ = false;
};

}  // namespace game
