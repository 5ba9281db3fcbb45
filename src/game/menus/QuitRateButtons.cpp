// SPDX-License-Identifier: MIT

#include "game/menus/QuitRateButtons.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/menus/MenuCommon.h"

namespace game {
namespace {
// Turns a press and release on the quit board's buttons into an answer. The base class tints and
// arms the button on press, and an armed release calls `released`, which the derived classes
// override. Rate-now and no save "Rated" as 1, which keeps `Quit` from showing the board in later
// runs; later leaves it alone, so the board can return.
void markRated() {
    bn::PlayerPrefs::setInt("Rated", 1);
    bn::PlayerPrefs::save();
}
}  // namespace

void QuitRateButton::OnPress_IE() {
    tg = true;
    if (bn::Graphic* g = ButtonEnabledSprite.get()) g->color = ColorON;
    play(click);
}

void QuitRateButton::OnRelease_IE() {
    if (bn::Graphic* g = ButtonEnabledSprite.get()) g->color = ColorOFF;
    if (!tg) return;
    // Disarmed before the answer runs, so one press gives one answer.
    tg = false;
    released();
}

void RateOk::released() {
    bn::Log::info("Ok,quit");
    // Saved first, because the game quits below whether or not the store page opens.
    markRated();
    if (!bn::Application::openURL(storeURL)) bn::Log::error("RateOk: store address refused: {}", storeURL);
    bn::Application::quit();
}

void RateNo::released() {
    bn::Log::info("No,quit");
    markRated();
    bn::Application::quit();
}

void RateLater::released() {
    bn::Log::info("Later,quit");
    bn::Application::quit();
}

BN_REGISTER(QuitRateButton) {
    using B = QuitRateButton;
    c.field("ColorON", &B::ColorON)
        .field("ColorOFF", &B::ColorOFF)
        .field("ButtonEnabledSprite", &B::ButtonEnabledSprite);
    c.field("click", &B::click).field("tg", &B::tg);
    c.method("OnPress_IE", &B::OnPress_IE).method("OnRelease_IE", &B::OnRelease_IE);
}
BN_REGISTER(RateOk) { c.field("storeURL", &RateOk::storeURL); }
BN_REGISTER(RateNo) {}
BN_REGISTER(RateLater) {}

}  // namespace game
