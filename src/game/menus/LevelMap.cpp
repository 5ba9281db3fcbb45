// SPDX-License-Identifier: MIT

#include "game/menus/LevelMap.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuCommon.h"

namespace game {

using bn::PlayerPrefs;
using namespace menus;

namespace {
constexpr int kPages = kMapPages;
constexpr const char* kRequiredLabel = "Required     x";  // five blanks, as the label has always read

// The level number a button's name carries after the chapter prefix ("truc12" -> 12); 1 for a name
// that is not the prefix and digits (content input: a bad name slides to the first button).
int levelNumberOf(std::string_view name, std::string_view prefix) {
    int n = 1;
    if (!name.starts_with(prefix)) return n;
    const std::string_view digits = name.substr(prefix.size());
    const char* end = digits.data() + digits.size();
    const auto r = std::from_chars(digits.data(), end, n);
    // Both tests are needed: "truc12a" parses as 12 but stops before the end, and "truc" alone has
    // no digits to parse. Either gives 1.
    return r.ec == std::errc() && r.ptr == end ? n : 1;
}

// An unset reference is skipped, so callers need not check their links. The message text has to
// match a name registered at the end of the file.
void send(const bn::Ref<bn::GameObject>& r, std::string_view msg, const bn::Arg& arg = {}) {
    if (bn::GameObject* o = r.get()) o->sendMessage(msg, arg);
}
}  // namespace

// Every stored scroll record counts, whether or not the chapter's first key was ever made: a
// player who went from level to level by "Next" has never shown that page, and its first level's
// key is created only when its page shows.
int chapterScrolls(const std::string& prefix) {
    int sum = 0;
    for (int i = MainSlideLevels::kLevels; i >= 1; --i)
        sum += PlayerPrefs::getInt(scrollKey(prefix + std::to_string(i)), 0);
    return sum;
}

bool levelStartable(const std::string& level, const std::vector<const MainSlideLevels*>& pages) {
    // "Truc1" defaults to open because its key may not exist before its button has started. Any
    // other level without a key counts as locked.
    if (PlayerPrefs::getInt(level, level == "Truc1" ? 1 : 0) != 1) return false;
    for (const MainSlideLevels* p : pages) {
        const bn::GameObject* first = p->firstLevel.get();
        // The scroll requirement is tied to a chapter's first level alone; later levels depend
        // only on their stored value.
        if (first && first->name() == level && !p->requirementMet()) return false;
    }
    return true;
}

// ---- map canvas ----

void LevelChoiseCanvas::update() {
    const int c = PlayerPrefs::getInt(kCoinKey, 0), d = PlayerPrefs::getInt(kGemKey, 0);
    // Polled every frame, but the text is rebuilt only when the stored amount changes. The
    // assignment inside the call updates the cached amount at the same time.
    if (c != coin) setText(coinText, std::to_string(coin = c));
    if (d != dm) setText(dmText, std::to_string(dm = d));
}

void LevelChoiseCanvas::onEnable() {
    bool created = false;
    for (const char* k : {kCoinKey, kGemKey})
        if (!PlayerPrefs::hasKey(k)) {
            PlayerPrefs::setInt(k, 0);
            created = true;
        }
    // One save covers both keys, and none is made when they already exist.
    if (created) PlayerPrefs::save();
    coin = PlayerPrefs::getInt(kCoinKey, 0);
    dm = PlayerPrefs::getInt(kGemKey, 0);
    setText(coinText, std::to_string(coin));
    setText(dmText, std::to_string(dm));
    setActive(playButton, false);
    setActive(ScrollX3, false);
    // A level just left asks for its own page; otherwise the furthest chapter reached.
    if (auto req = takeMapRequest(); req && pageOfLevel(*req)) {
        ShowPage(static_cast<int>(*pageOfLevel(*req)));
        return;
    }
    // Only a stored 1 counts as reached. A missing key reads as 0 and is not created by asking.
    ShowPage(furthestMapPage([](const std::string& level) { return PlayerPrefs::getInt(level, 0) == 1; }));
}

// Maps a page index to its object: 0 to 2 are the named chapters, the last index is the boss, and
// those between come from morePages. With six pages, 3 and 4 would be morePages[0] and [1], and 5
// the boss. Returns null when morePages is too short.
const bn::Ref<bn::GameObject>* LevelChoiseCanvas::pageAt(int i) const {
    constexpr int kNamedChapterPages = 3;
    const bn::Ref<bn::GameObject>* named[kNamedChapterPages] = {&truc, &rung, &nui};
    if (i == kPages - 1) return &boss;
    if (i < kNamedChapterPages) return named[i];
    const auto extra = static_cast<std::size_t>(i - kNamedChapterPages);
    return extra < morePages.size() ? &morePages[extra] : nullptr;
}

void LevelChoiseCanvas::ShowPage(int page) {
    // page_ moves even when the page turns out to be missing, so Next and Previous can still step
    // past the gap.
    page_ = std::clamp(page, 0, kPages - 1);
    // Hide first, so the shown page's buttons are enabled last (and its page shows once).
    for (int i = 0; i < kPages; ++i)
        if (const auto* p = pageAt(i); p && i != page_) setActive(*p, false);
    if (const auto* p = pageAt(page_)) setActive(*p, true);
    else bn::Log::error("LevelChoiseCanvas: no map page {} (morePages lists too few)", page_);
    // Turning the page drops the old page's selection, so the play button and scroll indicator
    // stay hidden until a level is picked here.
    setActive(playButton, false);
    setActive(ScrollX3, false);
}

void LevelChoiseCanvas::NextPage() { ShowPage((page_ + 1) % kPages); }
// Adding kPages - 1 steps back by one without going negative. From page 0, a plain page_ - 1 would
// give -1, which ShowPage() clamps to 0 instead of wrapping to the last page.
void LevelChoiseCanvas::PreviousPage() { ShowPage((page_ + kPages - 1) % kPages); }

// ---- chapter page ----

void MainSlideLevels::awake() {
    if (!required) return;
    // Counts the scrolls of the chapter named by requiredKey, whereas scrollTong in start() counts
    // this page's own chapter.
    allScroll = chapterScrolls(requiredKey);
    if (!requirementMet()) {
        // The page wakes before its buttons are active, when a named message would find no
        // receiver yet: the lock is set on the component itself.
        if (bn::GameObject* f = firstLevel.get())
            if (auto* b = f->getComponent<LevelButton>()) b->CheckFirstLevel();
        setActive(requiredText, true);
    } else {
        setActive(requiredText, false);
    }
}

void MainSlideLevels::start() {
    scrollTong = chapterScrolls(bigLevelName);
    setText(scrollTongText, std::to_string(scrollTong) + "/" + std::to_string(kScrollsPerChapter));
    showRequirement();
}

void MainSlideLevels::showRequirement() {
    if (!required) return;
    bn::GameObject* r = requiredText.get();
    if (!r) return;
    // With requiredValue 20 and no translation this reads "Required     x20".
    const std::string label = localized("map_required", kRequiredLabel) + std::to_string(requiredValue);
    // The text may sit on the object itself or on one of its children; the object's own text is
    // preferred.
    if (auto* t = r->getComponent<bn::Text>()) t->setText(label);
    else if (auto* ct = r->getComponentInChildren<bn::Text>()) ct->setText(label);
}

void MainSlideLevels::onEnable() {
    showRequirement();  // the language may have changed while the page was hidden
    // The first level's key is made by LevelButton::start(), so without it the chapter has not
    // been shown yet and the strip stays where it is.
    if (!PlayerPrefs::hasKey(bigLevelName + "1")) return;
    int i = kLevels;
    // Searches from the top for the highest open level, so gaps do not matter: with 1, 2 and 5
    // open it stops at 5. If none from 2 upwards is open, i runs down to 1.
    for (; i >= 2; --i)
        if (PlayerPrefs::getInt(bigLevelName + std::to_string(i), 0) == 1) break;
    lvMax = std::max(i, 1);
    SlideTo(lvMax);
}

// Moves the strip along x only, through the anchored position for a UI object and the local
// position for any other.
void MainSlideLevels::SlideLevel(float x) {
    bn::GameObject* c = content.get();
    if (!c) return;
    if (auto* rt = c->getComponent<bn::RectTransform>()) {
        rt->anchoredPosition.x = x;
    } else {
        bn::Vec3 p = c->transform()->localPosition();
        p.x = x;
        c->transform()->setLocalPosition(p);
    }
}

void MainSlideLevels::SlideTo(int n) {
    // Also protects the clamp below, which needs an upper bound of at least 1.
    if (target.empty()) return;
    // Levels count from 1 and the target list from 0. With 15 targets, a request for 18 goes to 15
    // and reads entry 14.
    slideTarget_ = std::clamp(n, 1, static_cast<int>(target.size()));
    const float to = target[static_cast<std::size_t>(slideTarget_ - 1)];
    const float from = placement(content.get()).x;
    // Two tweens must not drive the strip at once. The new one starts from the strip's current
    // place, so an interrupted slide carries on without a jump.
    tween_.cancel();
    // The callback holds a reference that it checks on each step instead of a raw pointer, as the
    // page may be gone before the slide ends.
    bn::Ref<MainSlideLevels> self(this);
    tween_ = bn::Tween::value(this, from, to, kSlideSeconds, [self](float x) {
                 if (MainSlideLevels* m = self.get()) m->SlideLevel(x);
             }).setEase(bn::Ease::OutQuad);
}

void MainSlideLevels::ScrollLeft() { SlideTo(slideTarget_ - 5); }
// Steps from the last requested level, not from where the strip is on screen, so quick presses add
// up: from 3, two presses go to 8 and then 13.
void MainSlideLevels::ScrollRight() { SlideTo(slideTarget_ + 5); }

// ---- level button ----

void LevelButton::awake() {
    // The handler captures this, so its id is kept for onDestroy() to remove it before the
    // component goes away.
    if (auto* b = getComponent<bn::Button>()) clickHandler_ = b->onClick.add([this] { Sellect(); });
}

void LevelButton::onDestroy() {
    // An id of 0 means no handler is registered.
    if (clickHandler_ != 0)
        if (auto* b = getComponent<bn::Button>()) b->onClick.remove(clickHandler_);
    clickHandler_ = 0;
}

void LevelButton::start() {
    // The object's name is both the storage key of the level and the name of the scene PlayButton
    // loads, so renaming the object changes both.
    lvname = gameObject()->name();
    s = scrollKey(lvname);
    if (!PlayerPrefs::hasKey(lvname)) {
        // The very first level starts open and every other one locked. Its scroll key is not
        // written here, as a missing one reads as 0 below.
        if (lvname == "Truc1") {
            PlayerPrefs::setInt(lvname, 1);
        } else {
            PlayerPrefs::setInt(lvname, 0);
            PlayerPrefs::setInt(s, 0);
        }
        PlayerPrefs::save();
    }
    lvValue = PlayerPrefs::getInt(lvname, 0);
    lvScroll = PlayerPrefs::getInt(s, 0);
    // A lock set by the chapter page wins over a stored 1, so an opened first level stays shut
    // until the requirement is met.
    canPlay = !Checked && lvValue == 1;
    setActive(iconLock, !canPlay);
    if (auto* img = getComponent<bn::Image>()) img->color = canPlay ? bn::Color::white() : lockedColor;
    if (bn::GameObject* m = mainScript.get()) mailS = m->getComponent<mainlv>();
}

// A button that comes back with its page is unselected, so its next click selects the level
// instead of starting it.
void LevelButton::onEnable() { DeSellect(); }

// Only sets a flag that start() reads, so it has to be called before start() to have an effect on
// canPlay.
void LevelButton::CheckFirstLevel() { Checked = true; }

void LevelButton::Sellect() {
    mainlv* menu = mailS.get();
    // The menu's gm flag lets a locked level through as well.
    if ((menu && menu->gm) || canPlay) {
        // The first click selects the level and the second one plays it. Selecting another level
        // sends DeSellect here through PlayButton, which sets the count back to 1.
        if (clickNum == 1) {
            // Activated before the message is sent, since an inactive object may not receive it.
            setActive(playButton, true);
            send(playButton, "LevelSellected", gameObject());
            setActive(quangSang, true);
            clickNum = 2;
            send(mainScript, "ClickLevelSellect");
        } else {
            send(mainScript, "ClickPlayButton");
            send(playButton, "PlayLevelSellected");
        }
        return;
    }
    send(mainScript, "ClickLevelSellectFalse");
    // Sent while the play button can still be active, and only then is the button hidden. It also
    // clears the highlight of the level selected before.
    send(playButton, "LevelNotUnlock");
    setActive(playButton, false);
}

void LevelButton::DeSellect() {
    setActive(quangSang, false);
    clickNum = 1;
}

// Climbs to the nearest chapter page above the button; without one, focus moves nothing.
void LevelButton::FocusEnter() {
    // Keyboard focus on a button out of view: slide the strip to it.
    for (bn::GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* page = g->getComponent<MainSlideLevels>()) {
            page->SlideTo(levelNumberOf(gameObject()->name(), page->bigLevelName));
            return;
        }
}

// ---- play button ----

void PlayButton::LevelSellected(bn::GameObject* t) {
    if (!t) return;
    // The same button selected again must not be reset, or its click count would fall back to 1.
    if (bn::GameObject* prev = preTrans.get(); prev && prev != t) prev->sendMessage("DeSellect");
    lvname = t->name();
    const int n = PlayerPrefs::getInt(scrollKey(lvname), 0);
    // The indicator has to be active before ShowStar is sent to it. "Boss1" has no scrolls to
    // show, so it is hidden again.
    setActive(ScrollX3, true);
    if (lvname == "Boss1") setActive(ScrollX3, false);
    else send(ScrollX3, "ShowStar", n);
    // Stored last, because the lines above still need the previous selection.
    preTrans = t;
}

void PlayButton::PlayLevelSellected() {
    // Empty until a level has been selected, so there is nothing to load.
    if (lvname.empty()) return;
    if (!sceneExists(lvname)) {
        // Not built yet: stay on the map rather than leave a loading panel over nothing.
        bn::Log::error("PlayButton: level \"{}\" has no scene yet", lvname);
        return;
    }
    showAndLoad(Loadding, lvname);
}

void PlayButton::LevelNotUnlock() {
    if (bn::GameObject* prev = preTrans.get()) prev->sendMessage("DeSellect");
    setActive(ScrollX3, false);
}

// ---- scroll indicator and page button ----

void ScrollNumb::ShowStar(int n) {
    // With n = 2 the first two images are bright and the third grey. Values above 3 light all
    // three, and zero or less lights none.
    bn::Image* imgs[3] = {scroll1.get(), scroll2.get(), scroll3.get()};
    for (int i = 0; i < 3; ++i)
        if (imgs[i]) imgs[i]->color = n > i ? colorBright : colorGray;
}

void NextPageButton::OnPress_IE() {
    play(click);
    // Vec3 is this button's own field here, not the vector type.
    placeAt(bang.get(), Vec3);
}

// ---- numbered world-space tiles ----

void LevelSelectButton::start() {
    const std::string number = std::to_string(level);
    if (bn::TextMesh* t = LevelText.get()) t->setText(number);
    // These tiles store under the bare number, such as "7", apart from the chapter levels' keys
    // such as "Truc1".
    levelKey = number;
    if (!PlayerPrefs::hasKey(levelKey)) {
        // Level 1 starts at 1, which shows star_0; the others start locked.
        PlayerPrefs::setInt(levelKey, level == 1 ? 1 : 0);
        PlayerPrefs::save();
    }
    star = PlayerPrefs::getInt(levelKey, 0);
    // 0 locked, 1..4 the star steps; other values keep the sprite the scene gave.
    const bn::AssetRef<bn::Sprite>* byValue[] = {&lockSprite, &star_0, &star_1, &star_2, &star_3};
    // The range test also keeps an odd stored value from reading past the five entries.
    if (bn::SpriteRenderer* r = starRenderer.get(); r && star >= 0 && star <= 4) r->setSprite(byValue[star]->get());
}

void LevelSelectButton::OnPress_IE() {
    if (bn::SpriteRenderer* r = ButtonEnabledSprite.get()) r->color = ColorON;
    play(click);
    // A locked tile still lights up and clicks, but it is not armed, so its release loads nothing.
    if (star > 0) tg = true;
}

void LevelSelectButton::OnRelease_IE() {
    if (bn::SpriteRenderer* r = ButtonEnabledSprite.get()) r->color = ColorOFF;
    if (!tg) return;
    tg = false;  // a release ends the press: a later stray release loads nothing
    // levelKey serves as the scene name as well as the storage key.
    if (!sceneExists(levelKey)) {
        // No such scene in the build: no loading screen over a load that will not come.
        bn::Log::error("LevelSelectButton: no scene \"{}\" to load", levelKey);
        return;
    }
    showAndLoad(show, levelKey);
}

// Overwrites the numbered keys each time it wakes, including star steps already stored there. The
// tiles read their keys in start(), so this has to run before them to show.
void UnlockAll::awake() {
    for (int i = kFirstKey; i <= kLastKey; ++i) PlayerPrefs::setInt(std::to_string(i), kUnlockedValue);
    PlayerPrefs::save();
}

BN_REGISTER(LevelChoiseCanvas) {
    using C = LevelChoiseCanvas;
    c.field("coinText", &C::coinText).field("dmText", &C::dmText).field("playButton", &C::playButton);
    c.field("ScrollX3", &C::ScrollX3).field("truc", &C::truc).field("rung", &C::rung).field("nui", &C::nui);
    c.field("boss", &C::boss).field("morePages", &C::morePages).field("coin", &C::coin).field("dm", &C::dm);
    c.method("ShowPage", &C::ShowPage).method("NextPage", &C::NextPage).method("PreviousPage", &C::PreviousPage);
}

BN_REGISTER(MainSlideLevels) {
    using M = MainSlideLevels;
    c.field("content", &M::content).field("bigLevelName", &M::bigLevelName).field("scrollTongText", &M::scrollTongText);
    c.field("required", &M::required).field("requiredKey", &M::requiredKey).field("requiredValue", &M::requiredValue);
    c.field("firstLevel", &M::firstLevel).field("requiredText", &M::requiredText).field("target", &M::target);
    c.field("lvMax", &M::lvMax).field("allScroll", &M::allScroll).field("scrollTong", &M::scrollTong);
    c.method("SlideLevel", &M::SlideLevel).method("SlideTo", &M::SlideTo);
    c.method("ScrollLeft", &M::ScrollLeft).method("ScrollRight", &M::ScrollRight);
    // The message name differs from the method: LanguageChanged rewrites the requirement label
    // while the page is on screen.
    c.method("LanguageChanged", &M::showRequirement);
}

BN_REGISTER(LevelButton) {
    using L = LevelButton;
    c.field("playButton", &L::playButton).field("quangSang", &L::quangSang).field("iconLock", &L::iconLock);
    c.field("mainScript", &L::mainScript).field("lvname", &L::lvname).field("s", &L::s).field("canPlay", &L::canPlay);
    c.field("lvValue", &L::lvValue).field("lvScroll", &L::lvScroll).field("clickNum", &L::clickNum);
    c.field("Checked", &L::Checked).field("mailS", &L::mailS).field("lockedColor", &L::lockedColor);
    // Other components reach these methods by their message text, so a changed string here has to
    // change at the senders too.
    c.method("CheckFirstLevel", &L::CheckFirstLevel).method("Sellect", &L::Sellect).method("DeSellect", &L::DeSellect);
    c.method("FocusEnter", &L::FocusEnter);
}

BN_REGISTER(PlayButton) {
    c.field("ScrollX3", &PlayButton::ScrollX3).field("Loadding", &PlayButton::Loadding);
    c.field("preTrans", &PlayButton::preTrans).field("lvname", &PlayButton::lvname);
    c.method("LevelSellected", &PlayButton::LevelSellected)
        .method("PlayLevelSellected", &PlayButton::PlayLevelSellected);
    c.method("LevelNotUnlock", &PlayButton::LevelNotUnlock);
}

BN_REGISTER(ScrollNumb) {
    c.field("scroll1", &ScrollNumb::scroll1)
        .field("scroll2", &ScrollNumb::scroll2)
        .field("scroll3", &ScrollNumb::scroll3);
    c.field("colorBright", &ScrollNumb::colorBright).field("colorGray", &ScrollNumb::colorGray);
    c.method("ShowStar", &ScrollNumb::ShowStar);
}

BN_REGISTER(NextPageButton) {
    c.field("bang", &NextPageButton::bang).field("Vec3", &NextPageButton::Vec3).field("click", &NextPageButton::click);
    c.method("OnPress_IE", &NextPageButton::OnPress_IE).method("OnRelease_IE", &NextPageButton::OnRelease_IE);
}

BN_REGISTER(LevelSelectButton) {
    using B = LevelSelectButton;
    c.field("ColorON", &B::ColorON)
        .field("ColorOFF", &B::ColorOFF)
        .field("ButtonEnabledSprite", &B::ButtonEnabledSprite);
    c.field("show", &B::show).field("click", &B::click).field("level", &B::level).field("LevelText", &B::LevelText);
    c.field("starRenderer", &B::starRenderer).field("star_0", &B::star_0).field("star_1", &B::star_1);
    c.field("star_2", &B::star_2).field("star_3", &B::star_3).field("lockSprite", &B::lockSprite);
    c.field("levelKey", &B::levelKey).field("star", &B::star).field("tg", &B::tg);
    c.method("OnPress_IE", &B::OnPress_IE).method("OnRelease_IE", &B::OnRelease_IE);
}

BN_REGISTER(UnlockAll) {}

}  // namespace game
