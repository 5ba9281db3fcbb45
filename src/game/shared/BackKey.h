// SPDX-License-Identifier: MIT

// Boards that answer the back (pause) key themselves while they show, such as the settings board,
// register a test of that here; the level's pause key, which knows no menu, leaves the key to them.
#pragma once

namespace game {

using BackKeyHolder = bool (*)();
void addBackKeyHolder(BackKeyHolder showing);
// True while any registered board shows.
bool backKeyHeld();

}  // namespace game
