// SPDX-License-Identifier: MIT

// The scenes around the levels: the title (`FirstScene`), the intro story "cot1" (`CotTruyen`,
// its timer `ScriptSkipAnim` and the panel reel `StoryReel`), the end story "cotend"
// (`CotTruyenEnd`), the boss intro panel (`ChatStory`), `EndGameGoHome`, and two small helpers
// of menu scenes: `LocalizedLabel` (a label's text from the localization table, keeping the
// scene's English text when the table lacks it) and `Blink` (a pulsing label).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace bn {
class AudioSource;
struct AudioClip;
}  // namespace bn

namespace game {

class FirstScene : public bn::Behaviour {
    BN_COMPONENT(FirstScene, bn::Behaviour)
public:
    static constexpr float kTitleSeconds = 5.0f;  // game seconds before the title moves on
    bool playScene = true;
    bn::Ref<bn::AudioSource> click, themeMusic;
    bn::Ref<bn::GameObject> loadingPanel;  // optional
    float t = 0;
    bool ok = false;

    void awake() override;
    void start() override;
    void update() override;
    // Moves on (once): the intro story on the very first run, the menu afterwards.
    void Play();

private:
    bool left_ = false;
};

class CotTruyen : public bn::Behaviour {
    BN_COMPONENT(CotTruyen, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> loadingPanel;
    bn::Ref<bn::AudioSource> sound1, sound2, sound3, sound4, sound5, sound6;
    void awake() override;
    void PlayS(int i);
    void FinishStoryAnimation();
};

class ScriptSkipAnim : public bn::Behaviour {
    BN_COMPONENT(ScriptSkipAnim, bn::Behaviour)
public:
    static constexpr float kStorySeconds = 12.0f;  // game seconds before the story ends by itself
    bn::Ref<bn::GameObject> loadingPanel;
    void awake() override;
    void Finish();
};

// Shows the story panels one after another every `interval` game seconds and, when a panel
// comes up, calls `PlayS(n)` (n from 1) on the story controller of its object (`story`).
class StoryReel : public bn::Behaviour {
    BN_COMPONENT(StoryReel, bn::Behaviour)
public:
    std::vector<bn::Ref<bn::GameObject>> panels;
    float interval = 2.8f;
    bn::Ref<bn::GameObject> story;
    int shown = 0;
    void awake() override;
    void update() override;

private:
    float next_ = 0;
};

class CotTruyenEnd : public bn::Behaviour {
    BN_COMPONENT(CotTruyenEnd, bn::Behaviour)
public:
    bn::Ref<bn::AudioSource> themeAudioSource;
    bn::AssetRef<bn::AudioClip> theme2, theme3;
    bn::Ref<bn::GameObject> loadingPanel;
    void ChangeTheme();
    void ChangeTheme2();
    void BackToMain();
    // Locks every level but "Truc1" again and clears the scroll records; coins, gems, skills,
    // skins and "Tuyet1" stay.
    void ResetAllLevels();
};

class ChatStory : public bn::Behaviour {
    BN_COMPONENT(ChatStory, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> orochi;
    void Chien();
};

class EndGameGoHome : public bn::Behaviour {
    BN_COMPONENT(EndGameGoHome, bn::Behaviour)
public:
    void GoHome();
};

// On a UI label (Text) or a world text (TextMesh). The scene's text is the English one, kept for
// keys the table lacks; a language change applies again (at once, or when next shown). A text
// with prompt fields ("{Press} {jump} to jump") names the inputs of the device in hand and follows
// a device switch or a rebinding while shown.
class LocalizedLabel : public bn::Behaviour {
    BN_COMPONENT(LocalizedLabel, bn::Behaviour)
public:
    std::string key;
    void awake() override;
    void onEnable() override;
    void update() override;
    void LanguageChanged();

private:
    void apply();
    void show(const std::string& text);
    std::string base_;
    std::string template_;  // the localized text, when it has prompt fields
    bool haveBase_ = false;
    int applied_ = -1;  // the table revision last applied
    std::uint64_t stamp_ = 0;
};

class Blink : public bn::Behaviour {
    BN_COMPONENT(Blink, bn::Behaviour)
public:
    float period = 1.4f;  // real seconds per pulse
    float minAlpha = 0.25f;
    void update() override;
};

}  // namespace game
