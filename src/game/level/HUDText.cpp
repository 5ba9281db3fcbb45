// SPDX-License-Identifier: MIT

#include "game/level/HUDText.h"

#include <charconv>

#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "game/level/LevelPhysics.h"
#include "game/shared/UiText.h"

namespace game {

using bn::Vec2;
using bn::Vec3;

// Floating texts are drawn from a fixed list and filled with a signed amount or a ready-made word.
// A HUDText call takes an object through next(), which activates it and returns its HUDTextChild;
// the child then sets text and colour and fires the "Show" trigger. The rotation index is the only
// state the calls share, so coin, gem and critical texts all draw on the same objects. Nothing
// checks whether an object is still showing: once the list has gone round, its text is replaced.
std::string HUDTextChild::amountText(int n) {
    char buf[16];
    char* p = buf;
    if (n > 0) *p++ = '+';
    // to_chars writes the minus itself but never a plus, and adds no terminator, so the string is
    // built from the range. The longest results, "+2147483647" and "-2147483648", take 11 of the
    // 16 bytes.
    auto res = std::to_chars(p, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

void HUDTextChild::awake() {
    if (!t) t = getComponent<bn::TextMesh>();
    if (bn::TextMesh* m = t.get()) m->setSortingOrder(kDrawingOrder);
}

void HUDTextChild::present(bn::Color colour) {
    if (bn::TextMesh* m = t.get()) m->setColor(colour);
}

void HUDTextChild::ShowOut(int n, bn::Color colour, Vec3 p) {
    if (bn::TextMesh* m = t.get()) m->setText(amountText(n));
    present(colour);
    transform()->setPosition(p);
    anim = getComponent<bn::Animator>();
    if (bn::Animator* a = anim.get()) a->setTrigger("Show");
    // With y fixed at 1, the throw leans at most about 27 degrees from vertical. Normalising keeps
    // its strength the same at any lean: x = 0.5 gives about (671, 1342), length 1500.
    const float x = bn::Random::range(-0.5f, 0.5f);
    LevelPhysics::get().addForce(gameObject(), Vec2{x, 1}.normalized() * kThrowForce);
}

void HUDTextChild::ShowPos(const std::string& text, bn::Color colour, Vec3 p) {
    if (bn::TextMesh* m = t.get()) m->setText(text);
    present(colour);
    transform()->setPosition(p);
    anim = getComponent<bn::Animator>();
    if (bn::Animator* a = anim.get()) a->setTrigger("Show");
}

// Position is left alone here, so the text appears wherever its object already stands.
void HUDTextChild::Show(int n, bn::Color colour) {
    if (bn::TextMesh* m = t.get()) m->setText(amountText(n));
    present(colour);
    anim = getComponent<bn::Animator>();
    if (bn::Animator* a = anim.get()) a->setTrigger("Show");
}

void HUDTextChild::Hide() { gameObject()->setActive(false); }

HUDTextChild* HUDText::next() {
    if (coinHUD.empty()) return nullptr;
    // Checked before use because the index is also a scene field and may start out of range. With
    // three entries it runs 0, 1, 2, and the stored 3 becomes 0 on the next call.
    if (c >= static_cast<int>(coinHUD.size()) || c < 0) c = 0;
    // The index moves on before the null check, so a missing entry costs one text instead of
    // blocking the rotation.
    bn::GameObject* g = coinHUD[static_cast<std::size_t>(c++)].get();
    if (!g) return nullptr;
    g->setActive(true);
    return g->getComponent<HUDTextChild>();
}

void HUDText::ShowCoinHudOut(int coin, bn::GameObject* p) {
    if (!p) return;
    if (HUDTextChild* h = next()) h->ShowOut(coin, coinColor, p->transform()->position());
}

void HUDText::ShowDMHudOut(int dm, bn::GameObject* p) {
    if (!p) return;
    if (HUDTextChild* h = next()) h->ShowOut(dm, dmColor, p->transform()->position());
}

void HUDText::awake() { critical_ = localized("critical", critical_); }

void HUDText::ShowHudPos(Vec3 p) {
    if (HUDTextChild* h = next()) h->ShowPos(critical_, critColor, p);
}

void HUDText::ShowCoinHud(int coin) {
    if (HUDTextChild* h = next()) h->Show(coin, coinColor);
}

void HUDText::ShowDMHud(int dm) {
    if (HUDTextChild* h = next()) h->Show(dm, dmColor);
}

BN_REGISTER(HUDTextChild) {
    c.field("t", &HUDTextChild::t).field("anim", &HUDTextChild::anim);
    c.method("Hide", &HUDTextChild::Hide);
}

BN_REGISTER(HUDText) {
    c.field("coinColor", &HUDText::coinColor)
        .field("dmColor", &HUDText::dmColor)
        .field("critColor", &HUDText::critColor);
    c.field("coinHUD", &HUDText::coinHUD).field("c", &HUDText::c);
    c.method("ShowHudPos", &HUDText::ShowHudPos).method("ShowCoinHud", &HUDText::ShowCoinHud);
    c.method("ShowDMHud", &HUDText::ShowDMHud);
}

}  // namespace game
