// SPDX-License-Identifier: MIT

#include "game/menus/StoryScenes.h"

#include <cmath>
#include <numbers>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "framework/core/LocalizationManager.h"
#include "game/menus/InputPrompts.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/SettingsBoard.h"

namespace game {

using bn::PlayerPrefs;
using namespace menus;

namespace {
// Moves the player between the scenes around the levels and keeps their labels localized. The
// title leaves after a delay or when asked, for the intro story on a first run and for the menu
// later; both ways out of the intro load the first level, and the end story leads back to the
// menu. What must outlast a scene goes through PlayerPrefs, where a missing key marks a first run.
// The components reach each other by method name, through sendMessage and invoke, so the strings
// used there must match the names registered at the end.
void storeDefaultSkin() {
    if (PlayerPrefs::hasKey("TransInUse")) return;
    PlayerPrefs::setString("TransInUse", "bienhinh_goccay");
    PlayerPrefs::setInt("bienhinh_goccay", 1);
    PlayerPrefs::save();
}
}  // namespace

// ---- title ----

void FirstScene::awake() {
    applyStoredVolumes();  // the player's music and effects volumes, from the first scene on
    // AudioValue stands for all three defaults: if it is stored, MusicOn and Theme are left as
    // they are, even when missing.
    if (!PlayerPrefs::hasKey("AudioValue")) {
        PlayerPrefs::setFloat("AudioValue", 1.0f);
        PlayerPrefs::setInt("MusicOn", 1);
        PlayerPrefs::setInt("Theme", 0);
        PlayerPrefs::save();
    }
    bn::AudioListener::setVolume(PlayerPrefs::getFloat("AudioValue", 1.0f));
    t = bn::Time::time();
    ok = false;
    left_ = false;
}

// The theme starts once every object of the scene is awake and enabled: the source is a child
// of the title, still disabled while the title itself wakes, and a disabled source stays silent.
void FirstScene::start() {
    // The default of 1 lets the music play when MusicOn was never stored.
    if (PlayerPrefs::getInt("MusicOn", 1) == 1) play(themeMusic);
}

// Leaves by itself once more than kTitleSeconds have passed: with t = 2 the title goes after
// second 7. With playScene off the timer is ignored and only a call to Play leaves.
void FirstScene::update() {
    if (!ok && bn::Time::time() > t + kTitleSeconds && playScene) Play();
}

void FirstScene::Play() {
    // A tap and the timer may both ask: the scene is left once.
    if (left_) return;
    left_ = true;
    ok = true;
    play(click);
    // The presence of the key counts, not its value of 0. It is saved before the story loads, so a
    // story cut short is not forced on the player at the next start.
    if (!PlayerPrefs::hasKey("CotTruyen")) {
        PlayerPrefs::setInt("CotTruyen", 0);
        PlayerPrefs::save();
        showAndLoad(loadingPanel, kIntroScene);
    } else {
        showAndLoad(loadingPanel, kMenuScene);
    }
}

// ---- intro story ----

void CotTruyen::awake() { storeDefaultSkin(); }

// Numbers 1 to 5 pick sound1 to sound5; anything else, 0 and 7 included, falls back to sound6, so
// no index can leave the array.
void CotTruyen::PlayS(int i) {
    const bn::Ref<bn::AudioSource>* s[] = {&sound1, &sound2, &sound3, &sound4, &sound5};
    play(i >= 1 && i <= 5 ? *s[i - 1] : sound6);
}

void CotTruyen::FinishStoryAnimation() { showAndLoad(loadingPanel, kFirstLevelScene); }

// The timer looks Finish up by its registered name, so renaming the method means changing this
// string and the registration too.
void ScriptSkipAnim::awake() { invoke("Finish", kStorySeconds); }

void ScriptSkipAnim::Finish() { showAndLoad(loadingPanel, kFirstLevelScene); }

void StoryReel::awake() {
    shown = 0;
    for (const auto& p : panels) setActive(p, false);
    // Due at once, so the first panel comes up on the first update instead of after a whole
    // interval.
    next_ = bn::Time::time();
}

void StoryReel::update() {
    if (shown >= static_cast<int>(panels.size()) || bn::Time::time() < next_) return;
    setActive(panels[static_cast<std::size_t>(shown)], true);
    ++shown;
    // Adds to the due time, not to the current time, so late frames do not shift the schedule: a
    // start at 10 gives 10, 12.8 and 15.6. After a long frame the reel catches up with one panel
    // per update.
    next_ += interval;
    // shown is already raised here, so panel 0 sends PlayS(1).
    if (bn::GameObject* s = story.get()) s->sendMessage("PlayS", shown);
}

// ---- end story ----

void CotTruyenEnd::ChangeTheme() {
    if (bn::AudioSource* a = themeAudioSource.get()) {
        a->clip = theme2;
        a->play();
    }
}

void CotTruyenEnd::ChangeTheme2() {
    if (bn::AudioSource* a = themeAudioSource.get()) {
        a->clip = theme3;
        a->play();
    }
}

void CotTruyenEnd::BackToMain() { showAndLoad(loadingPanel, kMenuScene); }

void CotTruyenEnd::ResetAllLevels() {
    // Every chapter level locks again but the first, every scroll record goes; Boss1 locks.
    const std::string& first = LevelCatalogue::get().all().front();
    for (const Chapter& ch : kChapters)
        for (int i = 1; i <= ch.levels; ++i) {
            const std::string level = ch.prefix + std::to_string(i);
            // The first level's own key is not touched, but its scroll record is cleared like the
            // others.
            if (level != first) PlayerPrefs::setInt(level, 0);
            PlayerPrefs::setInt(scrollKey(level), 0);
        }
    PlayerPrefs::setInt(kFinalLevels.front(), 0);
    PlayerPrefs::save();
    showAndLoad(loadingPanel, kMenuScene);
}

void ChatStory::Chien() {
    if (bn::GameObject* o = orochi.get()) o->sendMessage("ChienLuon", {}, true);
}

void EndGameGoHome::GoHome() { showAndLoad({}, kMenuScene); }

// ---- label helpers ----

void LocalizedLabel::awake() { apply(); }

// Catches a language change made while the label was disabled. applied_ is still -1 before the
// first apply, which is left to awake.
void LocalizedLabel::onEnable() {
    if (applied_ >= 0 && applied_ != kesto::LocalizationManager::revision()) apply();
}

void LocalizedLabel::LanguageChanged() { apply(); }

void LocalizedLabel::apply() {
    applied_ = kesto::LocalizationManager::revision();
    if (key.empty()) return;
    auto* t = getComponent<bn::Text>();
    auto* m = t ? nullptr : getComponent<bn::TextMesh>();
    if (!t && !m) return;
    // The scene's text is kept only once, before setText replaces it. Reading it again on a later
    // language change would take a translation for the English fallback.
    if (!haveBase_) {
        base_ = t ? t->text : m->text;
        haveBase_ = true;
    }
    std::string text = localized(key, base_);
    // Cleared first, so a label whose new text has no prompt fields stops being rewritten by
    // update.
    template_.clear();
    if (hasPromptFields(text)) template_ = std::move(text);
    show(template_.empty() ? text : formatPrompt(template_, promptDevice()));
}

void LocalizedLabel::show(const std::string& text) {
    stamp_ = promptStamp();
    if (auto* t = getComponent<bn::Text>()) t->setText(text);
    else if (auto* m = getComponent<bn::TextMesh>()) m->setText(text);
}

// Compares stamps on each update and formats the text again only when the prompts have changed
// since the last show.
void LocalizedLabel::update() {
    if (!template_.empty() && promptStamp() != stamp_) show(formatPrompt(template_, promptDevice()));
}

// Follows a cosine from full alpha down to minAlpha and back. With period 1.4 and minAlpha 0.25,
// alpha is 1 at 0 s, 0.625 at 0.35 s and 0.25 at 0.7 s. A period of zero or less leaves the alpha
// alone, which also keeps the division valid.
void Blink::update() {
    auto* g = getComponent<bn::Graphic>();
    if (!g || period <= 0) return;
    const float phase = std::fmod(bn::Time::realtimeSinceStartup(), period) / period;
    const float k = 0.5f + 0.5f * std::cos(phase * 2 * std::numbers::pi_v<float>);
    g->color.a = minAlpha + (1 - minAlpha) * k;
}

BN_REGISTER(FirstScene) {
    c.field("playScene", &FirstScene::playScene).field("click", &FirstScene::click);
    c.field("themeMusic", &FirstScene::themeMusic).field("loadingPanel", &FirstScene::loadingPanel);
    c.field("t", &FirstScene::t).field("ok", &FirstScene::ok);
    c.method("Play", &FirstScene::Play);
}
BN_REGISTER(CotTruyen) {
    c.field("loadingPanel", &CotTruyen::loadingPanel);
    c.field("sound1", &CotTruyen::sound1).field("sound2", &CotTruyen::sound2).field("sound3", &CotTruyen::sound3);
    c.field("sound4", &CotTruyen::sound4).field("sound5", &CotTruyen::sound5).field("sound6", &CotTruyen::sound6);
    c.method("PlayS", &CotTruyen::PlayS).method("FinishStoryAnimation", &CotTruyen::FinishStoryAnimation);
}
BN_REGISTER(ScriptSkipAnim) {
    c.field("loadingPanel", &ScriptSkipAnim::loadingPanel);
    c.method("Finish", &ScriptSkipAnim::Finish);
}
BN_REGISTER(StoryReel) {
    c.field("panels", &StoryReel::panels).field("interval", &StoryReel::interval).field("story", &StoryReel::story);
    c.field("shown", &StoryReel::shown);
}
BN_REGISTER(CotTruyenEnd) {
    c.field("themeAudioSource", &CotTruyenEnd::themeAudioSource).field("theme2", &CotTruyenEnd::theme2);
    c.field("theme3", &CotTruyenEnd::theme3).field("loadingPanel", &CotTruyenEnd::loadingPanel);
    c.method("ChangeTheme", &CotTruyenEnd::ChangeTheme).method("ChangeTheme2", &CotTruyenEnd::ChangeTheme2);
    c.method("BackToMain", &CotTruyenEnd::BackToMain).method("ResetAllLevels", &CotTruyenEnd::ResetAllLevels);
}
BN_REGISTER(ChatStory) {
    c.field("orochi", &ChatStory::orochi);
    c.method("Chien", &ChatStory::Chien);
}
BN_REGISTER(EndGameGoHome) { c.method("GoHome", &EndGameGoHome::GoHome); }
BN_REGISTER(LocalizedLabel) {
    c.field("key", &LocalizedLabel::key);
    c.method("LanguageChanged", &LocalizedLabel::LanguageChanged);
}
BN_REGISTER(Blink) { c.field("period", &Blink::period).field("minAlpha", &Blink::minAlpha); }

}  // namespace game
