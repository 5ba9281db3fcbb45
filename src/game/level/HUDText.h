// SPDX-License-Identifier: MIT

// Floating world-space texts: coin and gem gains and costs thrown upward, and the word
// "Critical". A fixed list of text objects is handed out in rotation.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace bn {
class Animator;
class TextMesh;
}  // namespace bn

namespace game {

class HUDTextChild : public bn::Behaviour {
    BN_COMPONENT(HUDTextChild, bn::Behaviour)
public:
    bn::Ref<bn::TextMesh> t;
    bn::Ref<bn::Animator> anim;  // fetched at each show

    static constexpr int kDrawingOrder = 50;
    static constexpr float kThrowForce = 1500.f;

    void awake() override;  // draws the text over the level

    // n in decimal with "+" before positive values, moved to p and thrown upward.
    void ShowOut(int n, bn::Color colour, bn::Vec3 p);
    void ShowPos(const std::string& text, bn::Color colour, bn::Vec3 p);
    void Show(int n, bn::Color colour);
    // Called by the end of the "Show" animation: the text goes back to the pool.
    void Hide();

    // "+30", "0", "-50". Short texts stay in the string's own buffer.
    static std::string amountText(int n);

private:
    void present(bn::Color colour);
};

class HUDText : public bn::Behaviour {
    BN_COMPONENT(HUDText, bn::Behaviour)
public:
    HUDText() = default;
    void awake() override;

    bn::Color coinColor{1, 0.85f, 0.2f, 1};
    bn::Color dmColor{0.4f, 0.9f, 1, 1};
    bn::Color critColor{1, 0.25f, 0.2f, 1};
    std::vector<bn::Ref<bn::GameObject>> coinHUD;  // each carries a HUDTextChild
    int c = 0;

    void ShowCoinHudOut(int coin, bn::GameObject* p);
    void ShowDMHudOut(int dm, bn::GameObject* p);
    void ShowHudPos(bn::Vec3 p);
    void ShowCoinHud(int coin);
    void ShowDMHud(int dm);

    // The next text of the list, activated (nullptr for an empty list).
    HUDTextChild* next();

private:
    std::string critical_ = "Critical";  // in the language of the level's start
};

}  // namespace game
