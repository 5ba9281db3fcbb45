// SPDX-License-Identifier: MIT

#include "game/level/EffectController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

using bn::AudioSource;
using bn::ParticleSystem;
using bn::Vec2;
using bn::Vec3;

namespace {
// Plays the level's effects on request and moves the shield bubble. Effect calls go through a few
// helpers: playAt moves a particle system and plays it, while playRandom and playClip put a clip
// on a sound source and play it. Missing particle systems, sources and clips are skipped, so a
// partly filled scene still runs. Deadlines are compared with the game clock: timeBV ends the
// shield, and timeToPlaySound holds back blood sounds after Crit. BV and PlayerDie forward to the
// bubble, which does its own following and parking in fixedUpdate.
float now() { return bn::Time::time(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Shield bubble

void VongBaoVe::awake() {
    // An end time in the past with remove still false makes the first fixedUpdate park the bubble
    // and stop its particles, unless BV runs before it.
    timeBV = now() - 1.0f;
    remove = false;
}

void VongBaoVe::BV(float seconds) {
    // A new shield replaces the remaining time instead of adding to it: BV(5) at time 20 ends at
    // 25, even if an earlier one would have lasted until 30.
    timeBV = now() + seconds;
    // Clearing the flag lets fixedUpdate park the bubble again when this shield ends.
    remove = false;
    if (!player) {
        if (bn::GameObject* p = bn::findWithTag("Player")) player = p->transform();
    }
    // Moved at once, so the particles do not start at the parking point while waiting for the next
    // physics step.
    if (bn::Transform* p = player.get()) transform()->setPosition(p->position());
    if (ParticleSystem* ps = particle.get()) ps->play();
}

// Brings the shield's end forward to now; the comparison in fixedUpdate is strict, so the next
// step already parks the bubble.
void VongBaoVe::playerDie() { timeBV = now(); }

void VongBaoVe::fixedUpdate() {
    if (now() < timeBV) {
        if (bn::Transform* p = player.get()) transform()->setPosition(p->position());
        return;
    }
    // Once the shield is over, remove records that parking is done, so later steps leave the
    // position and particles alone.
    if (remove) return;
    remove = true;
    transform()->setPosition(kParking);
    if (ParticleSystem* ps = particle.get()) ps->stop();
}

// ---------------------------------------------------------------------------------------------
// Effects

EffectController* EffectController::find() {
    bn::GameObject* g = bn::findWithTag("Effect");
    return g ? g->getComponent<EffectController>() : nullptr;
}

void EffectController::awake() {
    // The object's own source takes precedence over one set in the scene; without it the scene's
    // setting stays.
    if (AudioSource* own = getComponent<AudioSource>()) AudioS = own;
    timeToPlaySound = now();
}

void EffectController::playAt(ParticleSystem* ps, Vec2 p) {
    if (!ps) return;
    ps->transform()->setPosition(Vec3{p.x, p.y, 0});
    ps->play();
}

void EffectController::playRandom(AudioSource* src, const std::vector<ClipRef>& clips) {
    if (!src || clips.empty()) return;
    // The indexing below relies on range leaving out its upper bound: three clips must give 0, 1
    // or 2.
    const int i = bn::Random::range(0, static_cast<int>(clips.size()));
    const bn::AudioClip* clip = clips[static_cast<std::size_t>(i)].get();
    if (!clip) return;
    src->setClip(clip);
    src->play();
}

void EffectController::playClip(AudioSource* src, const ClipRef& clip) {
    if (!src || !clip) return;
    src->setClip(clip.get());
    src->play();
}

// Asked by ToeMau and ToeMauXanh for their sound alone; their splash is shown either way.
bool EffectController::bloodSoundAllowed() const { return now() >= timeToPlaySound; }

void EffectController::ToeMau(Vec2 p) {
    playAt(MauFiteu.get(), p);
    if (bloodSoundAllowed()) playRandom(AudioS.get(), MauFiteuClips);
}
void EffectController::ToeMauXanh(Vec2 p) {
    playAt(MauXanh.get(), p);
    if (bloodSoundAllowed()) playRandom(AudioS.get(), MauXanhClips);
}
void EffectController::ToeDat(Vec2 p) {
    playAt(DatDa.get(), p);
    playRandom(AudioS.get(), DatDaClips);
}
void EffectController::ToeLua(Vec2 p) {
    playAt(TiaLua.get(), p);
    playRandom(AudioS.get(), TiaLuaClips);
}
void EffectController::ToeGo(Vec2 p) {
    playAt(ManhGo.get(), p);
    playRandom(AudioS.get(), ManhGoClips);
}
void EffectController::ToeSu(Vec2 p) {
    playAt(ManhSu.get(), p);
    playRandom(AudioS.get(), ManhSuClips);
}
void EffectController::ToeThungGo(Vec2 p) {
    playAt(ManhThungGo.get(), p);
    // Plays whatever clip this source already holds, so none is set here.
    if (AudioSource* s = AudioSThungGo.get()) s->play();
}
void EffectController::ToeTuyet(Vec2 p) {
    playAt(KhoiTuyet.get(), p);
    playRandom(AudioS.get(), KhoiTuyetClips);
}
void EffectController::HoiSinh(Vec2 p) {
    playAt(HoiSinhParticle.get(), p);
    playClip(audioSRieng.get(), HoiSinhClip);
}
void EffectController::AnTien(Vec2 p) {
    playAt(TienVang.get(), p);
    playRandom(AudioS.get(), TienVangClips);
}
void EffectController::AnDM(Vec2 p) {
    playAt(DMparticle.get(), p);
    playClip(AudioSDM.get(), DMClip);
}
void EffectController::AnScroll(Vec2 p) {
    playAt(LightParticle.get(), p);
    playClip(AudioSDM.get(), scrollClip);
}
void EffectController::AnMau(Vec2 p) {
    playAt(AnMauParticle.get(), p);
    playClip(audioSRieng.get(), AnMauClip);
}
// Shares its particle system with AnScroll, so the later of the two calls moves it.
void EffectController::SumonBat(Vec2 p) { playAt(LightParticle.get(), p); }
void EffectController::BoomNo(Vec2 p) {
    playAt(BoomNoParticle.get(), p);
    playClip(audioSRieng.get(), boomNoClip);
}
void EffectController::BoomXi() { playClip(audioSRieng.get(), boomXiClip); }
void EffectController::Crit() {
    playRandom(AudioS.get(), CritClips);
    // Blood sounds use AudioS too and would replace the clip just chosen, so a Crit at time 12
    // holds them back until 12.1.
    timeToPlaySound = now() + kCritSilence;
}
void EffectController::EnterCP() { playClip(AudioSCP.get(), enterCpClip); }
void EffectController::DamBayGau() { playClip(AudioSTrapGau.get(), damBayGauClip); }
void EffectController::DamBayLong() { playClip(AudioSDM.get(), LinhLongClip); }
void EffectController::LongRoi() { playClip(AudioSTrapGau.get(), LongRoiClip); }

void EffectController::FireInTheGun(Vec2 pos, Vec2 dir) {
    // The squared distance tolerates rounding in dir: an error of 0.000001 squares to about 1e-12,
    // below the limit. For pos.x = 20 the smoke then appears at 13; any other direction, vertical
    // ones included, puts it at 27.
    const bool left = (dir - Vec2{-1, 0}).sqrLength() < 1e-10f;
    playAt(BulletSmoke.get(), {left ? pos.x - kGunSmokeOffset : pos.x + kGunSmokeOffset, pos.y});
}

void EffectController::BV(float seconds) {
    // The bubble is optional; the sound is requested even without one.
    if (VongBaoVe* v = vongBaoVe.get()) v->BV(seconds);
    playClip(audioSRieng.get(), BVClip);
}

void EffectController::PlayerDie() {
    if (VongBaoVe* v = vongBaoVe.get()) v->playerDie();
}

BN_REGISTER(VongBaoVe) {
    c.field("timeBV", &VongBaoVe::timeBV);
    c.field("particle", &VongBaoVe::particle);
    c.field("player", &VongBaoVe::player);
    c.field("remove", &VongBaoVe::remove);
    c.method("BV", &VongBaoVe::BV);
    c.method("playerDie", &VongBaoVe::playerDie);
}

BN_REGISTER(EffectController) {
    using E = EffectController;
    c.field("MauFiteu", &E::MauFiteu).field("MauXanh", &E::MauXanh).field("DatDa", &E::DatDa);
    c.field("TienVang", &E::TienVang).field("DMparticle", &E::DMparticle).field("TiaLua", &E::TiaLua);
    c.field("ManhGo", &E::ManhGo).field("ManhSu", &E::ManhSu).field("KhoiTuyet", &E::KhoiTuyet);
    c.field("LightParticle", &E::LightParticle).field("HoiSinhParticle", &E::HoiSinhParticle);
    c.field("AnMauParticle", &E::AnMauParticle).field("ManhThungGo", &E::ManhThungGo);
    c.field("BoomNoParticle", &E::BoomNoParticle).field("BulletSmoke", &E::BulletSmoke);
    c.field("FiGParticle", &E::FiGParticle);
    c.field("MauFiteuClips", &E::MauFiteuClips).field("CritClips", &E::CritClips);
    c.field("MauXanhClips", &E::MauXanhClips).field("DatDaClips", &E::DatDaClips);
    c.field("TiaLuaClips", &E::TiaLuaClips).field("ManhGoClips", &E::ManhGoClips);
    c.field("ManhSuClips", &E::ManhSuClips).field("KhoiTuyetClips", &E::KhoiTuyetClips);
    c.field("TienVangClips", &E::TienVangClips);
    c.field("HoiSinhClip", &E::HoiSinhClip).field("AnMauClip", &E::AnMauClip).field("BVClip", &E::BVClip);
    c.field("DMClip", &E::DMClip).field("scrollClip", &E::scrollClip).field("boomNoClip", &E::boomNoClip);
    c.field("boomXiClip", &E::boomXiClip).field("enterCpClip", &E::enterCpClip);
    c.field("damBayGauClip", &E::damBayGauClip).field("LinhLongClip", &E::LinhLongClip);
    c.field("LongRoiClip", &E::LongRoiClip);
    c.field("vongBaoVe", &E::vongBaoVe);
    c.field("AudioS", &E::AudioS).field("audioSRieng", &E::audioSRieng).field("AudioSThungGo", &E::AudioSThungGo);
    c.field("AudioSDM", &E::AudioSDM).field("AudioSCP", &E::AudioSCP).field("AudioSTrapGau", &E::AudioSTrapGau);
    c.field("timeToPlaySound", &E::timeToPlaySound);
    // Messages reach these operations by the string, so renaming a method must leave its string
    // unchanged or senders no longer find it.
    c.method("ToeMau", &E::ToeMau).method("ToeMauXanh", &E::ToeMauXanh).method("ToeDat", &E::ToeDat);
    c.method("ToeLua", &E::ToeLua).method("ToeGo", &E::ToeGo).method("ToeSu", &E::ToeSu);
    c.method("ToeThungGo", &E::ToeThungGo).method("ToeTuyet", &E::ToeTuyet).method("HoiSinh", &E::HoiSinh);
    c.method("AnTien", &E::AnTien).method("AnDM", &E::AnDM).method("AnScroll", &E::AnScroll);
    c.method("AnMau", &E::AnMau).method("SumonBat", &E::SumonBat).method("BoomNo", &E::BoomNo);
    c.method("BoomXi", &E::BoomXi).method("Crit", &E::Crit).method("EnterCP", &E::EnterCP);
    c.method("DamBayGau", &E::DamBayGau).method("DamBayLong", &E::DamBayLong).method("LongRoi", &E::LongRoi);
    c.method("BV", &E::BV).method("PlayerDie", &E::PlayerDie);
}

}  // namespace game
