// SPDX-License-Identifier: MIT

// The settings a desktop player expects, on the menu and the pause board: music and effects
// volumes (kept in the store as "MusicVolume" and "EffectsVolume"), fullscreen and the window size
// (kept by the window in window.json), the language, and the controls page: every action with its
// key and pad button, press-to-rebind (Esc cancels, an input another action holds asks to swap),
// reset to the shipped keys; kept in the player's bindings.json of the config folder. Its widgets
// are built when it first wakes, under its object's RectTransform; it works by mouse, keyboard and
// pad (a focused volume slider moves with left and right).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Bindings.h"

namespace bn {
class Button;
class Slider;
class Text;
}  // namespace bn

namespace game {

// The volumes of the store on the audio groups (music, effects). Every scene with music calls it
// when it starts.
void applyStoredVolumes();

class SettingsBoard : public bn::Behaviour {
    BN_COMPONENT(SettingsBoard, bn::Behaviour)
public:
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    static constexpr float kVolumeStep = 0.1f;  // one left/right press on a focused slider
    // The actions the controls page lists and the player's file holds.
    static const std::vector<std::string>& boundActions();
    // Windowed sizes offered, smallest first.
    static constexpr std::array<std::array<int, 2>, 4> kWindowSizes{
        {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}}};

    bn::Ref<bn::GameObject> closeTo;  // hidden while the board is open (the pause board); none: nothing
    bn::Ref<bn::GameObject> more;     // the older settings panel (music switch, privacy), behind "More"

    // ---- operations (buttons, named calls) ----
    void Open();
    void Close();
    void ShowMore();  // closes the board for `more`
    bool isOpen() const;
    // True while some settings board is open: the level's pause key leaves it to the board.
    static bool anyOpen();
    void Back();  // the controls page goes back to the main page, the main page closes
    void ShowControls();
    void ToggleFullscreen();
    void NextWindowSize();
    void NextLanguage();
    void ResetControls();
    // Starts a rebinding of `action`'s first key (pad = false) or pad input.
    void Rebind(const std::string& action, bool pad);
    void ConfirmSwap();
    void CancelSwap();

    bool waiting() const { return rebinding_.has_value(); }
    bool asking() const { return swap_.has_value(); }

    SettingsBoard() = default;
    ~SettingsBoard() override;
    void awake() override;
    void update() override;
    void onDestroy() override;
    void LanguageChanged() { refresh(); }

private:
    struct Rebinding {
        std::string action;
        bool pad = false;
    };
    struct Swap {
        Rebinding who;
        bn::Bindings::Bound input;
        std::string other;  // the action holding `input`
    };
    void build();
    void hide();
    void refresh();
    void applyRebinding(const Rebinding& r, const bn::Bindings::Bound& in, const std::string& other);
    void save(const bn::Bindings& b);
    void stepFocusedSlider();

    bool built_ = false;
    bn::Ref<bn::GameObject> board_, main_, controls_, ask_;
    bn::Ref<bn::Slider> music_, effects_;
    bn::Ref<bn::Text> fullscreen_, window_, language_, status_, askText_;
    std::vector<bn::Ref<bn::Text>> keyTexts_, padTexts_;
    std::optional<Rebinding> rebinding_;
    std::optional<Swap> swap_;
};

}  // namespace game
