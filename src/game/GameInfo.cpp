// SPDX-License-Identifier: MIT

#include "game/GameInfo.h"
