// SPDX-License-Identifier: MIT

#include "game/menus/SettingsBoard.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Widgets.h"
#include "framework/core/LocalizationManager.h"
#include "game/menus/InputPrompts.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/StoryScenes.h"
#include "game/shared/BackKey.h"

namespace game {

using bn::GameObject;
using bn::Vec2;

namespace {

// Builds the settings board in code and drives it: a main page, a controls page and a swap
// question over the latter. Buttons call methods that change the engine's state, and `refresh`
// then copies that state back into the widgets. Rebinding spans several frames: `Rebind` starts a
// capture, `update` collects the input, and then either `applyRebinding` runs at once or the
// question waits for `ConfirmSwap` or `CancelSwap`. `rebinding_` and `swap_` hold that progress,
// and `Back` undoes it before leaving a page.
constexpr bn::Color kInk{0.16f, 0.08f, 0.02f, 1};
constexpr bn::Color kWhite{1, 1, 1, 1};
constexpr float kRowStep = 64;      // main page, canvas units between rows
constexpr float kControlStep = 46;  // controls page

// The controls page's names of the actions: table key and English text.
struct ActionName {
    const char* action;
    const char* key;
    const char* english;
};
constexpr ActionName kActionNames[] = {
    {"left", "action_left", "Move left"},
    {"right", "action_right", "Move right"},
    {"jump", "action_jump", "Jump"},
    {"shuriken", "action_shuriken", "Shuriken"},
    {"dash", "action_dash", "Dash"},
    {"transform", "action_transform", "Disguise"},
    {"check", "action_check", "Buy checkpoint"},
    {"pause", "action_pause", "Pause"},
};

// An action missing from the table gets the last entry, so a new name in `boundActions` needs a
// row here or it will be labelled as "Pause".
const ActionName& actionName(const std::string& a) {
    for (const ActionName& n : kActionNames)
        if (a == n.action) return n;
    return kActionNames[std::size(kActionNames) - 1];
}

GameObject* node(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* g = GameObject::create(name, parent);
    auto* rt = g->addComponent<bn::RectTransform>();
    // Both anchors sit at the parent's centre, so `pos` is an offset from that centre and `size`
    // is the element's real size.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g;
}

// With the anchors in opposite corners, `sizeDelta` means the difference from the parent's size,
// and 0 makes the element fill it. The object must already have its RectTransform, as those made
// by `node` do.
void stretch(GameObject* g) {
    auto* rt = g->getComponent<bn::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
}

void image(GameObject* g, const char* sprite, bn::Color c = kWhite) {
    auto* im = g->addComponent<bn::Image>();
    std::string err;
    // A null sprite leaves a plain rectangle in colour `c`, which is how the dimmed background is
    // made.
    if (sprite) im->setSprite(bn::Assets::load<bn::Sprite>(sprite, err));
    im->color = c;
}

// A label: its text from the table (`key`), following the language.
bn::Text* text(GameObject* parent, const char* name, const char* key, const char* fallback, Vec2 pos, Vec2 size, int px,
               bn::Color c, bn::TextAnchor align = bn::TextAnchor::MiddleCenter) {
    GameObject* g = node(name, parent, pos, size);
    auto* t = g->addComponent<bn::Text>();
    t->text = fallback;
    t->fontSize = px;
    t->color = c;
    t->alignment = align;
    // Without a key the label gets no LocalizedLabel, and its text belongs to the caller. The
    // value buttons and the status line use this, since `refresh` and the rebinding steps write
    // them.
    if (key) {
        auto* l = g->addComponent<LocalizedLabel>();
        l->key = key;
        // Called once by hand so that the label starts in the current language instead of showing
        // the fallback until the next change.
        l->LanguageChanged();
    }
    return t;
}

bn::Button* button(GameObject* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size, const char* key,
                   const char* fallback, int px, bn::Text** labelOut = nullptr) {
    GameObject* g = node(name, parent, pos, size);
    image(g, sprite);
    auto* b = g->addComponent<bn::Button>();
    bn::Text* t = text(g, "Label", key, fallback, {0, 0}, size, px, kInk);
    stretch(t->gameObject());
    // Hands the label to callers that write its text later; the other buttons leave `labelOut`
    // null.
    if (labelOut) *labelOut = t;
    return b;
}

bn::Slider* slider(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject* g = node(name, parent, pos, size);
    image(g, "ui/slider_track");
    auto* s = g->addComponent<bn::Slider>();
    GameObject* fillArea = node("Fill Area", g, {0, 0}, {0, 0});
    stretch(fillArea);
    // The area is stretched, so a negative size insets it: a 340 by 28 slider gets a fill area of
    // 332 by 20. The handle area below loses 24 in width and becomes 316 wide.
    fillArea->getComponent<bn::RectTransform>()->sizeDelta = {-8, -8};
    GameObject* fill = node("Fill", fillArea, {0, 0}, {0, 0});
    stretch(fill);
    image(fill, "ui/bar_fill", {0.35f, 0.8f, 0.35f, 1});
    // Keeps the fill from catching the pointer in front of the slider it belongs to.
    fill->getComponent<bn::Image>()->raycastTarget = false;
    GameObject* handleArea = node("Handle Area", g, {0, 0}, {0, 0});
    stretch(handleArea);
    handleArea->getComponent<bn::RectTransform>()->sizeDelta = {-24, 0};
    GameObject* handle = node("Handle", handleArea, {0, 0}, {48, 48});
    auto* hr = handle->getComponent<bn::RectTransform>();
    hr->anchorMin = hr->anchorMax = {1, 0.5f};
    image(handle, "ui/slider_knob");
    s->fillRect = fill;
    s->handleRect = handle;
    return s;
}

std::string loc(const char* key, const char* fallback) { return localized(key, fallback); }

// Replaces the first occurrence only. A translation that lacks the field comes back unchanged.
std::string replaced(std::string s, std::string_view field, const std::string& by) {
    if (auto at = s.find(field); at != std::string::npos) s.replace(at, field.size(), by);
    return s;
}

std::string inputName(const bn::Bindings::Bound& in) {
    // A one-input binding, named as the prompts name it.
    bn::Bindings one;
    if (!in.pad) one.keys.push_back({in.code, "x"});
    else if (in.sign == 0) one.buttons.push_back({in.code, "x"});
    else one.axes.push_back({in.code, in.sign, "x"});
    const std::string raw =
        bn::InputNames::forAction(one, "x", in.pad ? bn::InputDevice::Gamepad : bn::InputDevice::Keyboard);
    // The raw name serves both as part of the table key and as the fallback, so an input without a
    // translation still shows a name.
    return localized("key_" + raw, raw);
}

std::filesystem::path playerFile() { return bn::Paths::configDir() / "bindings.json"; }

}  // namespace

namespace {
std::vector<SettingsBoard*>& settingsBoards() {
    // A local static is built on first use, so the list is ready however early it is asked for. It
    // holds plain pointers and owns none of the boards, which is why they must remove themselves.
    static std::vector<SettingsBoard*> all;
    return all;
}
}  // namespace

void applyStoredVolumes() {
    bn::AudioListener::setGroupVolume(bn::AudioGroup::Music,
                                      bn::PlayerPrefs::getFloat(SettingsBoard::kMusicVolumeKey, 1.f));
    bn::AudioListener::setGroupVolume(bn::AudioGroup::Effects,
                                      bn::PlayerPrefs::getFloat(SettingsBoard::kEffectsVolumeKey, 1.f));
}

// The order is the order of the rows, and it ties an action to its entries in `keyTexts_` and
// `padTexts_` by index.
const std::vector<std::string>& SettingsBoard::boundActions() {
    static const std::vector<std::string> kActions = {"left", "right",     "jump",  "shuriken",
                                                      "dash", "transform", "check", "pause"};
    return kActions;
}

void SettingsBoard::awake() {
    // Guards against a double entry should `awake` run again for the same board.
    if (std::find(settingsBoards().begin(), settingsBoards().end(), this) == settingsBoards().end())
        settingsBoards().push_back(this);
    // Must come before `build`, which ends in `refresh` and sets the sliders from the listener's
    // group volumes.
    applyStoredVolumes();
    build();
}

void SettingsBoard::build() {
    // Both `awake` and `Open` call this, and whichever comes first does the work; a second pass
    // would duplicate all the widgets.
    if (built_) return;
    built_ = true;
    // Everything hangs under "Board", shown while open; this object stays active for named calls.
    GameObject* root = node("Board", gameObject(), {0, 0}, {0, 0});
    stretch(root);
    board_ = root;
    root->setActive(false);
    // The cancel action is a call by name, composed from the object's name at this moment. The
    // object has to keep that name, and "Back" has to stay registered below.
    root->addComponent<bn::FocusScope>()->onCancelCalls = {gameObject()->name() + ".Back"};
    GameObject* dim = node("Dim", root, {0, 0}, {0, 0});
    stretch(dim);
    image(dim, nullptr, {0, 0, 0, 0.55f});

    // ---- the main page ----
    GameObject* m = node("Main", root, {0, 0}, {780, 640});
    image(m, "ui/panel_wood");
    main_ = m;
    text(m, "Title", "settings", "Settings", {0, 270}, {600, 64}, 44, kWhite);
    const float labelX = -200, valueX = 130;
    auto rowLabel = [&](const char* name, const char* key, const char* fallback, float y) {
        text(m, name, key, fallback, {labelX, y}, {290, 52}, 30, kWhite, bn::TextAnchor::MiddleLeft);
    };
    // Rows are placed from the top down, with `y` lowered by 64 after each: music at 190, effects
    // 126, fullscreen 62, window size -2, language -66, controls -130. A further row would land at
    // -194, close to the bottom buttons at -255.
    float y = 190;
    rowLabel("MusicLabel", "music", "Music", y);
    music_ = slider(m, "MusicVolume", {valueX, y}, {340, 28});
    // The sound changes at once, but the preference is only set here; `hide` saves it, so dragging
    // the slider does not write to disk at every step.
    music_->onValueChanged.add([](float v) {
        bn::AudioListener::setGroupVolume(bn::AudioGroup::Music, v);
        bn::PlayerPrefs::setFloat(kMusicVolumeKey, v);
    });
    y -= kRowStep;
    rowLabel("EffectsLabel", "effects", "Effects", y);
    effects_ = slider(m, "EffectsVolume", {valueX, y}, {340, 28});
    effects_->onValueChanged.add([](float v) {
        bn::AudioListener::setGroupVolume(bn::AudioGroup::Effects, v);
        bn::PlayerPrefs::setFloat(kEffectsVolumeKey, v);
    });
    y -= kRowStep;
    // `t` is reused as the output of several `button` calls, so it must be copied into its member
    // before the next call overwrites it.
    bn::Text* t = nullptr;
    rowLabel("FullscreenLabel", "fullscreen", "Fullscreen", y);
    button(m, "Fullscreen", "ui/button_normal", {valueX, y}, {240, 56}, nullptr, "", 28, &t)->onClick.add([this] {
        ToggleFullscreen();
    });
    fullscreen_ = t;
    y -= kRowStep;
    rowLabel("WindowLabel", "window_size", "Window size", y);
    button(m, "WindowSize", "ui/button_normal", {valueX, y}, {240, 56}, nullptr, "", 28, &t)->onClick.add([this] {
        NextWindowSize();
    });
    window_ = t;
    y -= kRowStep;
    button(m, "Language", "ui/button_normal", {0, y}, {480, 56}, "language_button", "Language: English", 28)
        ->onClick.add([this] { NextLanguage(); });
    y -= kRowStep;
    button(m, "Controls", "ui/button_normal", {0, y}, {480, 56}, "controls", "Controls", 28)->onClick.add([this] {
        ShowControls();
    });
    // Decided once, while building: `more` has to be set by then, and setting it later does not
    // add the button.
    if (more) {
        button(m, "More", "ui/button_normal", {-170, -255}, {300, 70}, "more_settings", "More...", 28)
            ->onClick.add([this] { ShowMore(); });
        button(m, "Back", "ui/button_orange", {170, -255}, {300, 70}, "back", "Back", 30)->onClick.add([this] {
            Back();
        });
    } else {
        button(m, "Back", "ui/button_orange", {0, -255}, {300, 70}, "back", "Back", 30)->onClick.add([this] {
            Back();
        });
    }

    // ---- the controls page ----
    GameObject* c = node("ControlsPage", root, {0, 0}, {900, 680});
    image(c, "ui/panel_wood");
    controls_ = c;
    text(c, "Title", "controls", "Controls", {0, 290}, {600, 56}, 40, kWhite);
    text(c, "KeyHead", "keyboard", "Keyboard", {60, 240}, {220, 40}, 24, kWhite);
    text(c, "PadHead", "gamepad", "Gamepad", {290, 240}, {200, 40}, 24, kWhite);
    float cy = 195;
    // Eight rows starting at 195 and 46 apart end at -127. After the loop `cy` is -173, which puts
    // the status line at -177, below the last row.
    for (const std::string& a : boundActions()) {
        text(c, ("Label_" + a).c_str(), actionName(a).key, actionName(a).english, {-250, cy}, {300, 40}, 26, kWhite,
             bn::TextAnchor::MiddleLeft);
        button(c, ("Key_" + a).c_str(), "ui/button_normal", {60, cy}, {220, 42}, nullptr, "", 24, &t)
            ->onClick.add([this, a] { Rebind(a, false); });
        keyTexts_.emplace_back(t);
        button(c, ("Pad_" + a).c_str(), "ui/button_normal", {290, cy}, {200, 42}, nullptr, "", 24, &t)
            ->onClick.add([this, a] { Rebind(a, true); });
        padTexts_.emplace_back(t);
        cy -= kControlStep;
    }
    status_ = text(c, "Status", nullptr, "", {0, cy - 4}, {820, 40}, 24, kWhite);
    button(c, "Reset", "ui/button_red", {-170, -290}, {300, 64}, "reset_controls", "Reset to defaults", 26)
        ->onClick.add([this] { ResetControls(); });
    button(c, "Back", "ui/button_orange", {170, -290}, {300, 64}, "back", "Back", 28)->onClick.add([this] { Back(); });

    // ---- the swap question, over the controls page ----
    GameObject* q = node("Ask", c, {0, 0}, {700, 260});
    image(q, "ui/panel_paper");
    ask_ = q;
    q->addComponent<bn::FocusScope>()->onCancelCalls = {gameObject()->name() +
                                                        ".Back"};  // the question holds the focus
    askText_ = text(q, "Text", nullptr, "", {0, 50}, {640, 90}, 26, kInk);
    button(q, "Swap", "ui/button_normal", {-150, -70}, {260, 64}, "swap", "Swap", 28)->onClick.add([this] {
        ConfirmSwap();
    });
    button(q, "Cancel", "ui/button_orange", {150, -70}, {260, 64}, "cancel", "Cancel", 28)->onClick.add([this] {
        CancelSwap();
    });
    q->setActive(false);
    c->setActive(false);
    refresh();
}

void SettingsBoard::refresh() {
    if (!built_) return;
    // Set without notifying, because the handlers would otherwise store the value again each time
    // the board is merely brought up to date.
    if (bn::Slider* s = music_.get()) s->setValueWithoutNotify(bn::AudioListener::groupVolume(bn::AudioGroup::Music));
    if (bn::Slider* s = effects_.get())
        s->setValueWithoutNotify(bn::AudioListener::groupVolume(bn::AudioGroup::Effects));
    const bn::Application::WindowMode mode = bn::Application::windowMode();
    setText(fullscreen_, mode.fullscreen ? loc("on", "On") : loc("off", "Off"));
    setText(window_, std::to_string(mode.width) + " × " + std::to_string(mode.height));
    // The second bound covers label lists shorter than the action list. A name such as "jump"
    // becomes the prompt field "{jump}", so the buttons show the same names as the prompts in the
    // game.
    for (std::size_t i = 0; i < boundActions().size() && i < keyTexts_.size(); ++i) {
        const std::string field = "{" + boundActions()[i] + "}";
        setText(keyTexts_[i], formatPrompt(field, bn::InputDevice::Keyboard));
        setText(padTexts_[i], formatPrompt(field, bn::InputDevice::Gamepad));
    }
}

void SettingsBoard::Open() {
    // Does nothing if `awake` has already built the board.
    build();
    if (GameObject* g = closeTo.get()) g->setActive(false);
    setActive(board_, true);
    // The board opens on its main page, whichever page was showing when it was last closed.
    setActive(main_, true);
    setActive(controls_, false);
    refresh();
}

void SettingsBoard::Close() {
    hide();
    if (GameObject* g = closeTo.get()) g->setActive(true);
}

// Unlike `Close`, this leaves `closeTo` hidden and shows the `more` object in its place.
void SettingsBoard::ShowMore() {
    hide();
    if (GameObject* g = more.get()) g->setActive(true);
}

void SettingsBoard::hide() {
    bn::PlayerPrefs::save();  // the volumes
    // A capture left running would go on waiting for an input that this closed board no longer
    // collects.
    if (rebinding_) bn::InputDevices::cancelCapture();
    rebinding_.reset();
    swap_.reset();
    setActive(ask_, false);
    setActive(board_, false);
}

// Checks the whole hierarchy, so a board whose parent is hidden counts as closed.
bool SettingsBoard::isOpen() const { return board_ && board_->activeInHierarchy(); }

bool SettingsBoard::anyOpen() {
    return std::any_of(settingsBoards().begin(), settingsBoards().end(),
                       [](const SettingsBoard* b) { return b->isOpen(); });
}

namespace {
// The level's pause key leaves the back key to an open settings board.
const bool kHoldsBackKey = (addBackKeyHolder(&SettingsBoard::anyOpen), true);
}  // namespace

// The destructor repeats the removal for a board that goes away without this call. Erasing an
// absent pointer does nothing, while a leftover one would be dereferenced by `anyOpen`.
void SettingsBoard::onDestroy() { std::erase(settingsBoards(), this); }
SettingsBoard::~SettingsBoard() { std::erase(settingsBoards(), this); }

// Undoes one layer per call, innermost first. With the swap question showing, the first call
// closes the question, the second returns to the main page and the third closes the board.
void SettingsBoard::Back() {
    if (swap_) return CancelSwap();
    if (rebinding_) {
        bn::InputDevices::cancelCapture();
        rebinding_.reset();
        setText(status_, "");
        return;
    }
    if (controls_ && controls_->activeSelf()) {
        setActive(controls_, false);
        setActive(main_, true);
        return;
    }
    Close();
}

void SettingsBoard::ShowControls() {
    setActive(main_, false);
    setActive(controls_, true);
    refresh();
}

void SettingsBoard::ToggleFullscreen() {
    bn::Application::WindowMode m = bn::Application::windowMode();
    m.fullscreen = !m.fullscreen;
    bn::Application::requestWindowMode(m);
    refresh();
}

void SettingsBoard::NextWindowSize() {
    bn::Application::WindowMode m = bn::Application::windowMode();
    const bn::Application::DisplaySize d = bn::Application::displaySize();
    // A window larger than the desktop would hang off its edges: such sizes are not offered (the
    // smallest always is).
    const auto fits = [&](const auto& s) {
        // A desktop width of 0 is taken as unknown, and then every size fits. The address
        // comparison recognises the first entry only because `s` is a reference into the table; a
        // copy would never match.
        return d.width == 0 || (s[0] <= d.width && s[1] <= d.height) || &s == &kWindowSizes.front();
    };
    auto next = std::find_if(kWindowSizes.begin(), kWindowSizes.end(), [&](const auto& s) {
        // Looks for the first fitting entry larger than the current window, by width and then by
        // height, so it also works from a size that is not in the table. From 1280 × 720, an entry
        // of 1280 × 800 counts as larger.
        return fits(s) && (s[0] > m.width || (s[0] == m.width && s[1] > m.height));
    });
    // Nothing larger fits, so the cycle starts again at the first entry.
    if (next == kWindowSizes.end()) next = kWindowSizes.begin();
    m.width = (*next)[0];
    m.height = (*next)[1];
    m.fullscreen = false;  // a size is a window's
    bn::Application::requestWindowMode(m);
    refresh();
}

void SettingsBoard::NextLanguage() {
    const std::vector<std::string> all = kesto::LocalizationManager::Languages();
    // An empty list would make the index below invalid. A single language is fine: (0 + 1) % 1 = 0
    // selects it again.
    if (all.empty()) return;
    const auto cur = std::find(all.begin(), all.end(), kesto::LocalizationManager::CurrentLanguage());
    const std::size_t next = cur == all.end() ? 0 : (static_cast<std::size_t>(cur - all.begin()) + 1) % all.size();
    kesto::LocalizationManager::SetLanguage(all[next]);
    refresh();
}

void SettingsBoard::Rebind(const std::string& action, bool pad) {
    // A new request drops an unanswered swap question, so `swap_` never refers to an older choice
    // while a capture runs.
    swap_.reset();
    setActive(ask_, false);
    rebinding_ = Rebinding{action, pad};
    bn::InputDevices::beginCapture();
    setText(status_, pad ? loc("rebind_pad", "Press a pad button (Esc cancels)")
                         : loc("rebind_key", "Press a key (Esc cancels)"));
}

void SettingsBoard::update() {
    if (!isOpen()) return;
    if (rebinding_) {
        if (auto in = bn::InputDevices::takeCaptured()) {
            // Copied, because `rebinding_` is cleared below while its action and device are still
            // needed.
            const Rebinding r = *rebinding_;
            // Tested before the device check so that Escape also cancels a pad rebinding. It
            // follows that Escape itself cannot be assigned from this page.
            if (!in->pad && in->code == SDL_SCANCODE_ESCAPE) {
                rebinding_.reset();
                setText(status_, "");
            } else if (in->pad != r.pad) {
                bn::InputDevices::beginCapture();  // a key for a pad slot, or the other way: wait on
            } else {
                rebinding_.reset();
                std::string other;
                // Looks for another action already using the input, counting only those on this
                // page; an overlap with other actions, such as menu navigation, raises no
                // question. Giving "jump" the key of "dash" sets `other` to "dash".
                for (const std::string& a : bn::InputDevices::bindings().actionsOf(*in))
                    if (a != r.action &&
                        std::find(boundActions().begin(), boundActions().end(), a) != boundActions().end()) {
                        other = a;
                        break;
                    }
                if (other.empty()) {
                    applyRebinding(r, *in, "");
                } else {
                    // Nothing is changed yet: the request, the input and the other action are kept
                    // until the player answers.
                    swap_ = Swap{r, *in, other};
                    std::string q = loc("swap_ask", "{input} is already used by {action}. Swap them?");
                    q = replaced(replaced(q, "{input}", inputName(*in)), "{action}",
                                 loc(actionName(other).key, actionName(other).english));
                    setText(askText_, q);
                    setText(status_, "");
                    setActive(ask_, true);
                }
            }
        }
    }
    stepFocusedSlider();
}

void SettingsBoard::stepFocusedSlider() {
    auto* focused = dynamic_cast<bn::Slider*>(bn::FocusNavigator::focused());
    if (!focused || (focused != music_.get() && focused != effects_.get())) return;
    // Uses the notifying `setValue`, unlike `refresh`, so that a step by key or pad reaches the
    // sound and the preference just as a drag does.
    if (bn::Input::getActionDown("ui_left")) focused->setValue(focused->value() - kVolumeStep);
    if (bn::Input::getActionDown("ui_right")) focused->setValue(focused->value() + kVolumeStep);
}

void SettingsBoard::ConfirmSwap() {
    if (!swap_) return;
    // Copied before the reset, since the values are used after the question has been cleared.
    const Swap s = *swap_;
    swap_.reset();
    setActive(ask_, false);
    applyRebinding(s.who, s.input, s.other);
}

void SettingsBoard::CancelSwap() {
    swap_.reset();
    setActive(ask_, false);
    setText(status_, "");
}

void SettingsBoard::applyRebinding(const Rebinding& r, const bn::Bindings::Bound& in, const std::string& other) {
    bn::Bindings b = bn::InputDevices::bindings();
    // The input that `r.action` gives up is read before the replacement, as it is needed again for
    // the swap. If jump is on Space and dash on Shift, moving jump to Shift gives dash Space. If
    // jump had no input on that device, dash simply loses Shift.
    const std::optional<bn::Bindings::Bound> old = b.first(r.action, r.pad);
    b.replace(r.action, old, in);
    if (!other.empty()) {
        if (old) b.replace(other, in, *old);  // the other action takes the input this one gave up
        else b.remove(other, in);
    }
    // The edits were made on a copy, so the live bindings change in one step, and the file is then
    // written from the same set.
    bn::InputDevices::setBindings(b);
    save(b);
    setText(status_, "");
    refresh();
}

void SettingsBoard::save(const bn::Bindings& b) {
    // The actions the player's file already names stay in it, with their current inputs.
    std::vector<std::string> actions = boundActions();
    const std::filesystem::path file = playerFile();
    std::string old;
    if (bn::readWholeFile(file, old)) {
        std::string error;
        if (auto mine = bn::Bindings::parse(old, file.string(), error)) {
            for (const auto* list : {&mine->keyboardActions, &mine->gamepadActions})
                for (const std::string& a : *list)
                    if (std::find(actions.begin(), actions.end(), a) == actions.end()) actions.push_back(a);
        } else {
            // The player's own broken file is kept aside, not written over.
            std::error_code moved;
            std::filesystem::rename(file, file.string() + ".bad", moved);
            bn::Log::warn("input bindings: {}; kept as {}.bad", error, file.string());
        }
    }
    std::error_code ec;
    // The folder may not exist before the first save. Failing to create it raises no exception
    // here; the write below then reports the problem.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (auto err = bn::writeFileAtomically(file, b.toJson(actions)); !err.empty())
        bn::Log::warn("input bindings not saved: {}", err);
}

// A running capture and an open question are ended first, so that neither can change the restored
// bindings afterwards.
void SettingsBoard::ResetControls() {
    bn::InputDevices::cancelCapture();
    rebinding_.reset();
    CancelSwap();
    bn::InputDevices::setBindings(bn::InputDevices::shippedBindings());
    std::error_code ec;
    // Deleting the file removes the player's bindings for actions outside this page as well. A
    // file that does not exist is no error.
    std::filesystem::remove(playerFile(), ec);
    refresh();
}

// `Back` must keep its registered name, since the focus scopes call it by that string. Methods
// such as `NextLanguage` need no entry for the board's own buttons, which reach them through
// lambdas.
BN_REGISTER(SettingsBoard) {
    using S = SettingsBoard;
    c.field("closeTo", &S::closeTo).field("more", &S::more);
    c.method("Open", &S::Open).method("Close", &S::Close).method("Back", &S::Back);
    c.method("ShowControls", &S::ShowControls)
        .method("ShowMore", &S::ShowMore)
        .method("ResetControls", &S::ResetControls);
    c.method("LanguageChanged", &S::LanguageChanged);
}

}  // namespace game
