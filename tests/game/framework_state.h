// SPDX-License-Identifier: MIT

// Runs that boot the framework's managers beside the game: the process-wide framework state is
// cleared before and after each, so no run inherits another's preference file, observers, settings,
// counters or consent answers.
#pragma once
#include "engine/core/Engine.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "platform/ConsentSdk.h"
#include "platform/SdkThread.h"

inline void resetFrameworkState() {
    kesto::PrefsFile::reset();
    kesto::MessageManager::main().clear();
    kesto::clearSettingsCache();
    kesto::KestoManager::resetProcessState();
    platform::ConsentInformation::reset();
}

// Lets the SDK worker's queued callbacks arrive before the world they call into goes away.
inline void drainSdkCallbacks() {
    while (platform::SdkThread::pending() > 0) bn::Engine::get().tick(1.0 / 60.0);
}
