// SPDX-License-Identifier: MIT

// The level's effects (one per level, on the object tagged "Effect"): one particle system per kind
// of effect, moved to the point and played again for every new effect of that kind, and six sound
// sources. Every operation is also a named operation, so any object can ask by message.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace bn {
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace bn

namespace game {

using ClipRef = bn::AssetRef<bn::AudioClip>;

// The shield bubble: follows the player while the shield lasts, then parks far away.
class VongBaoVe : public bn::Behaviour {
    BN_COMPONENT(VongBaoVe, bn::Behaviour)
public:
    VongBaoVe() = default;

    float timeBV = 0;  // game time the shield ends
    bn::Ref<bn::ParticleSystem> particle;
    bn::Ref<bn::Transform> player;  // found by tag "Player" when missing
    bool remove = false;

    static constexpr bn::Vec3 kParking{100, 100, 0};

    void awake() override;        // timeBV = now - 1, remove = false
    void fixedUpdate() override;  // follow while shielded, park once afterwards

    void BV(float seconds);
    void playerDie();
};

class EffectController : public bn::Behaviour {
    BN_COMPONENT(EffectController, bn::Behaviour)
public:
    EffectController() = default;

    // ---- particle systems (scene settings) ----
    bn::Ref<bn::ParticleSystem> MauFiteu, MauXanh, DatDa, TienVang, DMparticle, TiaLua, ManhGo, ManhSu, KhoiTuyet,
        LightParticle, HoiSinhParticle, AnMauParticle, ManhThungGo, BoomNoParticle, BulletSmoke, FiGParticle;
    // ---- clip lists (a uniformly drawn member is played) ----
    std::vector<ClipRef> MauFiteuClips, CritClips, MauXanhClips, DatDaClips, TiaLuaClips, ManhGoClips, ManhSuClips,
        KhoiTuyetClips, TienVangClips;
    // ---- single clips ----
    ClipRef HoiSinhClip, AnMauClip, BVClip, DMClip, scrollClip, boomNoClip, boomXiClip, enterCpClip, damBayGauClip,
        LinhLongClip, LongRoiClip;
    bn::Ref<VongBaoVe> vongBaoVe;
    // ---- sound sources ----
    bn::Ref<bn::AudioSource> AudioS;  // the component's own source, taken when it is created
    bn::Ref<bn::AudioSource> audioSRieng, AudioSThungGo, AudioSDM, AudioSCP, AudioSTrapGau;

    float timeToPlaySound = 0;  // blood sounds are skipped before this game time

    static constexpr float kCritSilence = 0.1f;
    static constexpr float kGunSmokeOffset = 7.f;

    void awake() override;

    // ---- splashes and pickups at a 2D point (z = 0) ----
    void ToeMau(bn::Vec2 p);
    void ToeMauXanh(bn::Vec2 p);
    void ToeDat(bn::Vec2 p);
    void ToeLua(bn::Vec2 p);
    void ToeGo(bn::Vec2 p);
    void ToeSu(bn::Vec2 p);
    void ToeThungGo(bn::Vec2 p);
    void ToeTuyet(bn::Vec2 p);
    void HoiSinh(bn::Vec2 p);
    void AnTien(bn::Vec2 p);
    void AnDM(bn::Vec2 p);
    void AnScroll(bn::Vec2 p);
    void AnMau(bn::Vec2 p);
    void SumonBat(bn::Vec2 p);
    void BoomNo(bn::Vec2 p);
    // ---- sounds only ----
    void BoomXi();
    void Crit();
    void EnterCP();
    void DamBayGau();
    void DamBayLong();
    void LongRoi();
    // Muzzle smoke 7 units ahead of `pos` on the side `dir` points to (left only for (-1, 0)).
    void FireInTheGun(bn::Vec2 pos, bn::Vec2 dir);
    // ---- shield ring ----
    void BV(float seconds);
    void PlayerDie();

    // Finds the level's effects component (the object tagged "Effect"); nullptr when none.
    static EffectController* find();

private:
    void playAt(bn::ParticleSystem* ps, bn::Vec2 p);
    void playRandom(bn::AudioSource* src, const std::vector<ClipRef>& clips);
    void playClip(bn::AudioSource* src, const ClipRef& clip);
    bool bloodSoundAllowed() const;
};

}  // namespace game
