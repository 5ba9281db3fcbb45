// SPDX-License-Identifier: MIT

// The framework's root manager: lives as long as the process, counts launches, keeps the install
// date, the accumulated play time and the list of build versions this installation has run.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/InvariantDate.h"
#include "framework/core/KestoSettings.h"

namespace kesto {

class KestoManager : public bn::Behaviour {
    BN_COMPONENT(KestoManager, bn::Behaviour)
public:
    static constexpr const char* kInstallDate = "KESTO_InstallDate";
    static constexpr const char* kGameTime = "KESTO_GameTime";
    static constexpr const char* kNumAppLaunch = "KESTO_numAppLaunch";
    static constexpr const char* kGameBuildVersions = "KESTO_GameBuildVersions";
    static constexpr const char* kInvariant = "KESTO_Invariant";

    // --- class-wide, usable before any instance exists ---
    static KestoSettings* settings();
    static KestoManager* Instance() { return instance_.get(); }
    static int GetNumAppLaunch() { return numAppLaunch; }
    static float GetGameTime();
    static UtcTime GetInstallDate();
    static std::chrono::seconds timeSpanSinceInstall();
    static double realtimeSinceInstall();
    static int GetBuildVersion();
    static const std::vector<int>& GetBuildVersions() { return gameBuildVersions; }
    static std::string joinVersions(const std::vector<int>& v);

    // Rewrites the stored dates in the invariant form once per installation.
    static void ConvertStoredDates();

    // Stores the play time and has the dispatcher flush the framework preference file.
    void SaveGameTime();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool) override { SaveGameTime(); }
    void onApplicationFocus(bool) override { SaveGameTime(); }
    void onApplicationQuit() override { SaveGameTime(); }

    // Process-wide values (set on the instance's first frame).
    static float gameTime;
    static int numAppLaunch;
    static std::vector<int> gameBuildVersions;
    // Forgets the process-wide values (tests simulating a new process).
    static void resetProcessState();

private:
    static bn::Ref<KestoManager> instance_;
};

}  // namespace kesto
