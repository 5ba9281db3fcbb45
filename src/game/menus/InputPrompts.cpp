// SPDX-License-Identifier: MIT

#include "game/menus/InputPrompts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputNames.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/core/LocalizationManager.h"
#include "game/menus/MenuCommon.h"

namespace game {

namespace {
// Glyph colours: the usual face-button colours, dark caps for keys and other buttons.
constexpr bn::Color kKeyCap{0.22f, 0.24f, 0.3f, 1};
constexpr bn::Color kPadA{0.2f, 0.62f, 0.25f, 1};
constexpr bn::Color kPadB{0.78f, 0.2f, 0.18f, 1};
constexpr bn::Color kPadX{0.18f, 0.4f, 0.8f, 1};
constexpr bn::Color kPadY{0.85f, 0.65f, 0.1f, 1};

// Touch and mouse share the on-screen icons and differ only in the verb.
bool pointer(bn::InputDevice d) { return d == bn::InputDevice::Touch || d == bn::InputDevice::Mouse; }

// The touch controls' icons as the texts draw them. The skill buttons have no letter: their
// icon beside the text shows which to tap ("Tap to throw a shuriken").
std::string touchName(std::string_view action) {
    if (action == "right") return ">";
    if (action == "left") return "<";
    if (action == "jump") return "^";
    // An empty result leaves a gap in the sentence, which tidy() closes afterwards.
    return {};
}

std::string verb(bn::InputDevice d) {
    if (d == bn::InputDevice::Touch) return localized("prompt_tap", "Tap");
    if (d == bn::InputDevice::Mouse) return localized("prompt_click", "Click");
    return localized("prompt_press", "Press");
}

std::string lowerFirst(std::string s) {
    // Only the plain letters A to Z are lowered, so a translated verb that starts with an accented
    // letter keeps its capital.
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

// Empty fields leave no doubled or hanging spaces ("Tap  to start" -> "Tap to start").
std::string tidy(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Drops a space at the start of the text, after another space or after a line break.
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
        // Removing one space is enough here, as runs were already cut to one: "Tap , then" becomes
        // "Tap, then".
        if ((c == ',' || c == '.' || c == '\n') && !out.empty() && out.back() == ' ') out.pop_back();
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A key or pad input by the name printed on it, in the player's language where it has one
// ("Space" reads "Espacio").
std::string inputName(std::string_view action, bn::InputDevice device) {
    std::string name = bn::InputNames::forAction(bn::InputDevices::bindings(), action, device);
    // An input without a name stays empty instead of looking up a bare "key_". "Space" looks up
    // "key_Space" and falls back to "Space".
    return name.empty() ? name : localized("key_" + name, name);
}

// Compares the name after localization, so a button whose translated name is not the bare letter
// gets the dark cap.
bn::Color padColour(const std::string& name) {
    if (name == "A") return kPadA;
    if (name == "B") return kPadB;
    if (name == "X") return kPadX;
    if (name == "Y") return kPadY;
    return kKeyCap;
}
}  // namespace

bn::InputDevice promptDevice() {
    const bn::InputDevice d = bn::Input::lastDevice();
    if (d != bn::InputDevice::None) return d;
    return bn::Input::hasTouchScreen() ? bn::InputDevice::Touch : bn::InputDevice::Keyboard;
}

bool hasPromptFields(std::string_view text) { return text.find('{') != std::string_view::npos; }

std::string formatPrompt(std::string_view templ, bn::InputDevice device) {
    std::string out;
    out.reserve(templ.size() + 16);
    for (std::size_t i = 0; i < templ.size();) {
        // A brace that is never closed counts as ordinary text and is copied as it stands.
        const std::size_t close = templ[i] == '{' ? templ.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out.push_back(templ[i++]);
            continue;
        }
        const std::string_view field = templ.substr(i + 1, close - i - 1);
        // The verbs are matched before the action names. For touch, "{Press} {shuriken} to throw"
        // first becomes "Tap  to throw", and tidy() then removes the doubled space.
        if (field == "Press") out += verb(device);
        else if (field == "press") out += lowerFirst(verb(device));
        else if (pointer(device)) out += touchName(field);
        else out += inputName(field, device);
        i = close + 1;
    }
    return tidy(out);
}

std::uint64_t promptStamp() {
    // Packs the bindings revision into the upper 32 bits, the language revision from bit 8 and the
    // device into the lowest bits. Revisions 3 and 2 with device value 1 give 0x300000201. The
    // parts stay apart while the language revision is below 2^24 and the device value below 256.
    return (static_cast<std::uint64_t>(bn::InputDevices::bindingsRevision()) << 32) ^
           (static_cast<std::uint64_t>(kesto::LocalizationManager::revision()) << 8) ^
           static_cast<std::uint64_t>(promptDevice());
}

// ---------------------------------------------------------------------------------------------

void PromptGlyph::start() {
    // Saves the scene's sprite before refresh() can replace it with the key cap, otherwise there
    // would be no icon to go back to.
    if (touchSprite.empty())
        if (auto* r = getComponent<bn::SpriteRenderer>(); r && r->getSprite()) touchSprite = r->sprite.path;
    started_ = true;
    refresh();
}

void PromptGlyph::update() {
    if (started_ && promptStamp() != stamp_) refresh();
}

void PromptGlyph::refresh() {
    // Taken before the early return below, so the touch icon also counts as up to date and
    // update() does not refresh it every frame.
    stamp_ = promptStamp();
    auto* r = getComponent<bn::SpriteRenderer>();
    bn::GameObject* g = gameObject()->findChild("Glyph");
    bn::TextMesh* label = g ? g->getComponent<bn::TextMesh>() : nullptr;
    const bn::InputDevice d = promptDevice();
    if (pointer(d) || action.empty()) {
        if (r && !touchSprite.empty()) r->setSprite(touchSprite);
        if (r) r->color = bn::Color::white();
        if (label) label->text.clear();
        return;
    }
    const std::string name = inputName(action, d);
    if (r) {
        r->setSprite(kGlyphSprite);
        // Only pad buttons are coloured by letter; the keyboard's A key must keep the dark cap.
        r->color = d == bn::InputDevice::Gamepad ? padColour(name) : kKeyCap;
    }
    if (label) {
        label->text = name;
        // Long names ("Space", "Start") shrink to stay on the cap.
        const auto chars = static_cast<float>(std::max<std::size_t>(1, name.size()));
        // Names of one or two characters keep full size. "Space" has five: 2.4 / 5 = 0.48, so the
        // size is 0.9 * 0.48 = 0.432. The length is in bytes, so accented letters count for more,
        // and the minimum of 1 avoids dividing by zero for an empty name.
        label->characterSize = kGlyphTextSize * std::min(1.f, 2.4f / chars);
    }
}

BN_REGISTER(PromptGlyph) { c.field("action", &PromptGlyph::action).field("touchSprite", &PromptGlyph::touchSprite); }

}  // namespace game
