// SPDX-License-Identifier: MIT

// The level map of the menu scene: the map canvas (`LevelChoiseCanvas`), one scrolling page per
// chapter (`MainSlideLevels`), the level buttons (`LevelButton`), the shared play button
// (`PlayButton`), the three-scroll indicator (`ScrollNumb`), the world-space page button
// (`NextPageButton`), and for boards of numbered world-space tiles the tile (`LevelSelectButton`)
// and the component that opens every tile of such a board (`UnlockAll`).
//
// Keys: a level's name (1 unlocked, 0 locked) and its name + "Scroll" (best scrolls, 0..3). A
// chapter's first level may also need a number of scrolls from the previous chapter.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "game/shared/Progress.h"

namespace bn {
class AudioSource;
class Image;
class SpriteRenderer;
class Text;
class TextMesh;
struct Sprite;
}  // namespace bn

namespace game {

class mainlv;

// Sum of the stored scroll records of `prefix`1..15, whether or not `prefix`1 was ever stored.
int chapterScrolls(const std::string& prefix);

// Whether a level may be started: its key is set ("Truc1" always is) and, when it is the first
// level of a chapter page whose scroll requirement is unmet, never. The map's buttons and the main
// menu's Play button both follow this rule; `pages` are the chapter pages of the map.
class MainSlideLevels;
bool levelStartable(const std::string& level, const std::vector<const MainSlideLevels*>& pages);

class LevelChoiseCanvas : public bn::Behaviour {
    BN_COMPONENT(LevelChoiseCanvas, bn::Behaviour)
public:
    bn::Ref<bn::Text> coinText, dmText;
    bn::Ref<bn::GameObject> playButton, ScrollX3;
    // The map's pages, in the order of the progress module's chapters, then the final levels' page
    // (boss). The first three chapters' pages have names; a further chapter's page is listed in
    // morePages, in table order.
    bn::Ref<bn::GameObject> truc, rung, nui, boss;
    std::vector<bn::Ref<bn::GameObject>> morePages;
    int coin = 0, dm = 0;

    void onEnable() override;
    // The balance labels follow the stored balances (a purchase in a dialog over the map, a gift).
    void update() override;
    // Shows one page (0 bamboo, 1 forest, 2 mountain, then any further chapter, then boss) and
    // hides the others.
    void ShowPage(int page);
    void NextPage();
    void PreviousPage();
    int shownPage() const { return page_; }

private:
    // Page i of the map (nullptr when the scene lacks it).
    const bn::Ref<bn::GameObject>* pageAt(int i) const;
    int page_ = 0;
};

class MainSlideLevels : public bn::Behaviour {
    BN_COMPONENT(MainSlideLevels, bn::Behaviour)
public:
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr int kLevels = kLevelsPerChapter;

    bn::Ref<bn::GameObject> content;
    std::string bigLevelName;
    bn::Ref<bn::Text> scrollTongText;
    bool required = false;
    std::string requiredKey;
    int requiredValue = 0;
    bn::Ref<bn::GameObject> firstLevel;
    bn::Ref<bn::GameObject> requiredText;
    std::vector<float> target;  // strip x per level
    int lvMax = 1;
    int allScroll = 0;
    int scrollTong = 0;

    void awake() override;
    void start() override;
    void onEnable() override;
    // False while the chapter's first level still lacks its required scrolls.
    bool requirementMet() const { return !required || chapterScrolls(requiredKey) >= requiredValue; }
    void SlideLevel(float x);
    // Tweens the strip to level n's entry (1-based, clamped).
    void SlideTo(int n);
    void ScrollLeft();
    void ScrollRight();
    // The requirement label ("Required     x" and the number) in the current language.
    void showRequirement();
    int slideTarget() const { return slideTarget_; }

private:
    bn::Tween tween_;
    int slideTarget_ = 1;
};

class LevelButton : public bn::Behaviour {
    BN_COMPONENT(LevelButton, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> playButton, quangSang, iconLock, mainScript;
    std::string lvname, s;
    bool canPlay = false;
    int lvValue = 0, lvScroll = 0;
    int clickNum = 1;
    bool Checked = false;
    bn::Ref<mainlv> mailS;
    bn::Color lockedColor{0.62f, 0.62f, 0.66f, 1};  // the tile's tint while it cannot be played

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void CheckFirstLevel();
    void Sellect();
    void DeSellect();
    void FocusEnter();

private:
    std::uint32_t clickHandler_ = 0;
};

class PlayButton : public bn::Behaviour {
    BN_COMPONENT(PlayButton, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> ScrollX3, Loadding;
    bn::Ref<bn::GameObject> preTrans;
    std::string lvname;

    void LevelSellected(bn::GameObject* t);
    void PlayLevelSellected();
    void LevelNotUnlock();
};

class ScrollNumb : public bn::Behaviour {
    BN_COMPONENT(ScrollNumb, bn::Behaviour)
public:
    bn::Ref<bn::Image> scroll1, scroll2, scroll3;
    bn::Color colorBright = bn::Color::white();
    bn::Color colorGray{0.35f, 0.35f, 0.35f, 0.8f};
    void ShowStar(int n);
};

class NextPageButton : public bn::Behaviour {
    BN_COMPONENT(NextPageButton, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> bang;
    bn::Vec3 Vec3{0, 0, 0};
    bn::Ref<bn::AudioSource> click;
    void OnPress_IE();
    void OnRelease_IE() {}
};

// A numbered level tile of a world-space board. Its key is its number's decimal text ("1" for
// level 1): 0 locked, 1..4 playable with that many steps of its star sprite. It is driven by the
// touch dispatcher's press and release.
class LevelSelectButton : public bn::Behaviour {
    BN_COMPONENT(LevelSelectButton, bn::Behaviour)
public:
    bn::Color ColorON{0.8f, 0.8f, 0.8f, 1}, ColorOFF = bn::Color::white();
    bn::Ref<bn::SpriteRenderer> ButtonEnabledSprite;
    bn::Ref<bn::GameObject> show;  // the loading screen
    bn::Ref<bn::AudioSource> click;
    int level = 1;
    bn::Ref<bn::TextMesh> LevelText;
    bn::Ref<bn::SpriteRenderer> starRenderer;
    bn::AssetRef<bn::Sprite> star_0, star_1, star_2, star_3, lockSprite;
    std::string levelKey;
    int star = 0;  // the key's value when the tile started
    bool tg = false;

    // Reads its key in start(), after every awake of its scene (UnlockAll writes in awake).
    void start() override;
    void OnPress_IE();
    void OnRelease_IE();
};

// Opens every tile of a numbered board: writes 2 to the keys "1".."35" when its scene starts.
class UnlockAll : public bn::Behaviour {
    BN_COMPONENT(UnlockAll, bn::Behaviour)
public:
    static constexpr int kFirstKey = 1;
    static constexpr int kLastKey = 35;
    static constexpr int kUnlockedValue = 2;  // playable, shown with star_1
    void awake() override;
};

}  // namespace game
