// SPDX-License-Identifier: MIT

// The three sprite buttons of the quit-time rating board: rate now (store page), no (never ask
// again) and later. Each one quits the game when released after a press.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bn {
class AudioSource;
class Graphic;
}  // namespace bn

namespace game {

class QuitRateButton : public bn::Behaviour {
    BN_COMPONENT(QuitRateButton, bn::Behaviour)
public:
    bn::Color ColorON{0.8f, 0.8f, 0.8f, 1}, ColorOFF = bn::Color::white();
    bn::Ref<bn::Graphic> ButtonEnabledSprite;
    bn::Ref<bn::AudioSource> click;
    bool tg = false;

    void OnPress_IE();
    void OnRelease_IE();

protected:
    virtual void released() {}
};

class RateOk : public QuitRateButton {
    BN_COMPONENT(RateOk, QuitRateButton)
public:
    // The game's own store page.
    std::string storeURL = "market://details?id=com.kesto.bambooninja";

protected:
    void released() override;
};

class RateNo : public QuitRateButton {
    BN_COMPONENT(RateNo, QuitRateButton)

protected:
    void released() override;
};

class RateLater : public QuitRateButton {
    BN_COMPONENT(RateLater, QuitRateButton)

protected:
    void released() override;
};

}  // namespace game
