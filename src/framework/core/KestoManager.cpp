// SPDX-License-Identifier: MIT

#include "framework/core/KestoManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "framework/core/BootComponents.h"
#include "framework/core/PrefsFile.h"

namespace kesto {

// Keeps the install date, launch count, play time and list of build versions in PrefsFile, and
// creates the prefabs named in the settings. awake() claims the single instance and converts old
// dates; start() then loads the counters, records this launch and schedules SaveGameTime(). The
// static values are shared by the whole process and hold stored data only once start() has run.
float KestoManager::gameTime = 0;
int KestoManager::numAppLaunch = 0;
std::vector<int> KestoManager::gameBuildVersions;
bn::Ref<KestoManager> KestoManager::instance_;

// Resets the in-memory values only; what PrefsFile holds is untouched.
void KestoManager::resetProcessState() {
    gameTime = 0;
    numAppLaunch = 0;
    gameBuildVersions.clear();
    instance_.reset();
}

KestoSettings* KestoManager::settings() { return loadSettingsResource(kSettingsResourceName); }

// gameTime is the total loaded at start and is not advanced by saving, so repeated saves do not
// count time twice: with 100 loaded, saves at 30 and 40 seconds store 130 and 140.
float KestoManager::GetGameTime() { return gameTime + bn::Time::time(); }

// A missing or unreadable date counts as now, which makes the time since install zero; nothing is
// written back.
UtcTime KestoManager::GetInstallDate() {
    if (auto text = PrefsFile::GetString(kInstallDate))
        if (auto t = parseInvariant(*text)) return *t;
    return utcNow();
}

std::chrono::seconds KestoManager::timeSpanSinceInstall() { return utcNow() - GetInstallDate(); }

double KestoManager::realtimeSinceInstall() { return static_cast<double>(timeSpanSinceInstall().count()); }

int KestoManager::GetBuildVersion() {
    KestoSettings* s = settings();
    return s ? s->androidBuildVersionCode : 0;
}

std::string KestoManager::joinVersions(const std::vector<int>& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

void KestoManager::ConvertStoredDates() {
    // Conversion must happen only once: on a day-first device a second pass would read the
    // converted "03/07/2024" as 3 July instead of 7 March.
    if (PrefsFile::HasKey(kInvariant)) return;
    static constexpr const char* keys[] = {kInstallDate, "RateManager::showDate", "RateManager::ratedDate",
                                           "BonusRateManager::showDate", "BonusRateManager::ratedDate"};
    for (const char* key : keys) {
        if (!PrefsFile::HasKey(key)) continue;
        auto text = PrefsFile::GetString(key);
        std::optional<UtcTime> t;
        if (text) {
            // The culture form goes first because many texts fit both orders. "03/25/2024
            // 10:00:00" on a Spanish device fails as day-first, having no month 25, and is then
            // read as 25 March.
            t = parseCurrentCulture(*text);
            if (!t) t = parseInvariant(*text);
        }
        // A stored but unreadable date becomes 24 hours ago, so the key always ends up with a
        // parseable text.
        if (!t) t = utcNow() - std::chrono::hours(24);
        PrefsFile::SetString(key, toInvariantText(*t));
    }
    PrefsFile::SetInt(kInvariant, 1);
}

void KestoManager::awake() {
    if (KestoManager* cur = instance_.get(); cur && cur != this) {
        // Removes the whole object, not just this component.
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
    // Done before start() stores a new install date, which is already invariant and must not be
    // read as a culture date.
    ConvertStoredDates();
}

void KestoManager::onDestroy() {
    // A duplicate being destroyed must not clear the registration of the live manager.
    if (instance_.get() == this) instance_.reset();
}

void KestoManager::start() {
    // Keeps a duplicate from counting a second launch or creating the prefabs again.
    if (instance_.get() != this) return;
    bn::dontDestroyOnLoad(gameObject());
    if (!PrefsFile::HasKey(kInstallDate)) PrefsFile::SetString(kInstallDate, toInvariantText(utcNow()));
    invokeRepeating("SaveGameTime", 20.f, 10.f);
    // The getters take a value over from the engine store when the table lacks it (0 when neither has it).
    gameTime = PrefsFile::GetFloat(kGameTime);
    // The first launch gives 1.
    numAppLaunch = PrefsFile::GetInt(kNumAppLaunch) + 1;
    PrefsFile::SetInt(kNumAppLaunch, numAppLaunch);

    if (auto text = PrefsFile::GetString(kGameBuildVersions); text && !text->empty()) {
        std::vector<int> parsed;
        std::string_view rest = *text;
        while (true) {
            auto comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            int v = 0;
            auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
            // The whole piece must be a number: "3,5a,7" yields 3 and 7, with a warning for "5a".
            if (r.ec == std::errc() && r.ptr == piece.data() + piece.size()) parsed.push_back(v);
            else bn::Log::warn("Kesto: ignoring unreadable build version \"{}\"", piece);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        gameBuildVersions = std::move(parsed);
    }
    const int current = GetBuildVersion();
    // The list is written only when this build is new to it: "3,5" with build 6 becomes "3,5,6".
    if (std::find(gameBuildVersions.begin(), gameBuildVersions.end(), current) == gameBuildVersions.end()) {
        gameBuildVersions.push_back(current);
        PrefsFile::SetString(kGameBuildVersions, joinVersions(gameBuildVersions));
        runOnMainThread([] { PrefsFile::Flush(); });
    }
    bn::Log::info("Kesto: Current GameBuildVersion {}", current);
    bn::Log::info("Kesto: All GameBuildVersions {}", joinVersions(gameBuildVersions));

    if (KestoSettings* s = settings())
        for (const std::string& path : s->prefabs) {
            std::string err;
            const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(path, err);
            // A prefab that fails to load is logged and skipped; the remaining ones are still
            // created.
            if (!pf || !pf->root) {
                bn::Log::error("Kesto: prefab {} not loaded: {}", path, err);
                continue;
            }
            bn::Engine::get().instantiate(*pf->root, gameObject());
        }
}

void KestoManager::SaveGameTime() {
    PrefsFile::SetFloat(kGameTime, GetGameTime());
    runOnMainThread([] { PrefsFile::Flush(); });
}

// The registered name must match the string start() passes to invokeRepeating.
BN_REGISTER(KestoManager) { c.method("SaveGameTime", &KestoManager::SaveGameTime); }

}  // namespace kesto
