// SPDX-License-Identifier: MIT

#include "game/opponents/AnimationRelays.h"

namespace game {

// Passes each animation event on to the soldier in mainScript and drops it when that reference is
// empty, with the event names bound to the methods by the registrations at the end.
void LinhCamKiemAnimation::Chem() {
    if (LinhCamKiem* s = mainScript.get()) s->Chem();
}
void LinhDashAnimator::Chem() {
    if (LinhDash* s = mainScript.get()) s->Chem();
}
void LinhGacKGAnimator::Xien() {
    if (LinhGacKG* s = mainScript.get()) s->Xien();
}
void LinhGacSungAnimation::Ban() {
    if (LinhGacSung* s = mainScript.get()) s->Ban();
}
// The event is spelled nap in lower case, while the soldier's method is Nap.
void LinhGacSungAnimation::nap() {
    if (LinhGacSung* s = mainScript.get()) s->Nap();
}
void LinhNemBomAnimator::Nem() {
    if (LinhNemBom* s = mainScript.get()) s->Nem();
}

BN_REGISTER(LinhCamKiemAnimation) {
    c.field("mainScript", &LinhCamKiemAnimation::mainScript).method("Chem", &LinhCamKiemAnimation::Chem);
}
BN_REGISTER(LinhDashAnimator) {
    c.field("mainScript", &LinhDashAnimator::mainScript).method("Chem", &LinhDashAnimator::Chem);
}
BN_REGISTER(LinhGacKGAnimator) {
    c.field("mainScript", &LinhGacKGAnimator::mainScript).method("Xien", &LinhGacKGAnimator::Xien);
}
BN_REGISTER(LinhGacSungAnimation) {
    c.field("mainScript", &LinhGacSungAnimation::mainScript);
    c.method("Ban", &LinhGacSungAnimation::Ban).method("nap", &LinhGacSungAnimation::nap);
}
// Two event names lead to the same throw, since NemBom just calls Nem; a clip that raises both
// would ask for two throws.
BN_REGISTER(LinhNemBomAnimator) {
    c.field("mainScript", &LinhNemBomAnimator::mainScript);
    c.method("Nem", &LinhNemBomAnimator::Nem).method("NemBom", &LinhNemBomAnimator::NemBom);
}

}  // namespace game
