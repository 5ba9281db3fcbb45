// SPDX-License-Identifier: MIT

// The four stored skill levels (0..7) and the numbers they give a level run.
#pragma once

namespace game {

struct SkillNumbers {
    float dashCoolDown = 0;   // seconds between dashes
    int crit = 0;             // critical-hit chance, percent
    int Life = 0;             // lives at level start
    float timeBV = 0;         // shield duration, seconds
    float transCoolDown = 0;  // seconds between transformations
    float transTime = 0;      // transformation duration, seconds
};

struct SkillTables {
    static constexpr int kLevels = 8;
    static constexpr float dashCoolDown[kLevels] = {16, 15, 14, 13, 12, 11, 10, 9};
    static constexpr int crit[kLevels] = {6, 9, 12, 16, 20, 25, 30, 35};
    static constexpr int life[kLevels] = {3, 4, 4, 5, 5, 6, 6, 7};
    static constexpr float timeBV[kLevels] = {8, 8, 10, 10, 12, 12, 15, 15};
    static constexpr float transCoolDown[kLevels] = {12, 11, 11, 10, 10, 9, 9, 7};
    static constexpr float transTime[kLevels] = {4, 4, 5, 5, 6, 6, 7, 7};
    static constexpr int kBossLives = 3;
};

// Numbers for the given skill levels; a boss level always starts with three lives. Levels outside
// 0..7 (never written by the skill trees) are read as the nearest table end instead of reading
// outside the table.
SkillNumbers skillNumbers(int dashLevel, int fiLevel, int hpLevel, int transLevel, bool lvBoss);

}  // namespace game
