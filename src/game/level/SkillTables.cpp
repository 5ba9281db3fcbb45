// SPDX-License-Identifier: MIT

#include "game/level/SkillTables.h"

namespace game {

namespace {
// Looks up the numbers of a level run from four skill levels, clamping each level first, so -1
// reads entry 0 and 12 reads entry 7.
int slot(int level) { return level < 0 ? 0 : (level >= SkillTables::kLevels ? SkillTables::kLevels - 1 : level); }
}  // namespace

SkillNumbers skillNumbers(int dashLevel, int fiLevel, int hpLevel, int transLevel, bool lvBoss) {
    SkillNumbers n;
    n.dashCoolDown = SkillTables::dashCoolDown[slot(dashLevel)];
    n.crit = SkillTables::crit[slot(fiLevel)];
    n.Life = SkillTables::life[slot(hpLevel)];
    n.timeBV = SkillTables::timeBV[slot(hpLevel)];
    n.transCoolDown = SkillTables::transCoolDown[slot(transLevel)];
    n.transTime = SkillTables::transTime[slot(transLevel)];
    // Must follow the lookups, because it replaces the life count they set.
    if (lvBoss) n.Life = SkillTables::kBossLives;
    return n;
}

}  // namespace game
