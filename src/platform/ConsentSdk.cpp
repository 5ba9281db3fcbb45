// SPDX-License-Identifier: MIT

#include "platform/ConsentSdk.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/Widgets.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {
// Simulates a consent SDK whose results are driven by the device profile. An update publishes the
// consent and privacy statuses after a delay; the form calls check those statuses and then either
// answer through the SDK thread or go on to showForm, which answers by itself in a headless run or
// opens a prefab dialog with two buttons. An answer is written to the shared preferences first and
// to the in-memory state after that, and the stored string lets a later update report Obtained.
// The statuses and the preferences file have separate mutexes, which are never held together.
// Update has to finish before either form call can show anything.
constexpr double kDefaultUpdateLatencySeconds = 0.3;
constexpr int kPurposeCount = 11;   // TCF v2 purposes
constexpr int kVendorCount = 1200;  // vendor-list length written by the stand-in
constexpr const char* kFormPrefab = "prefabs/ConsentForm.json";
constexpr const char* kConsentTitle = "Panel/Title";         // the consent form
constexpr const char* kOptionsTitle = "Panel/OptionsTitle";  // the privacy-options form

enum class Answer { Accept, Reject };

struct State {
    std::mutex mutex;
    ConsentStatus consent = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    unsigned epoch = 0;  // raised by reset(): an update of an earlier install no longer applies
};
State& state() {
    static State s;
    return s;
}

std::mutex& prefsMutex() {
    static std::mutex m;
    return m;
}

// Callers hold prefsMutex, for reads too, since an unreadable file is moved away here. The result
// is an object in each case, so callers can index, search and erase without checking its type.
nlohmann::json readPrefs() {
    std::string text;
    const auto path = SharedPreferences::filePath();
    // A file that can't be read, as before the first write, counts as empty preferences and gives
    // no warning.
    if (!bn::readWholeFile(path, text)) return nlohmann::json::object();
    nlohmann::json doc;
    const bn::JsonError err = bn::parseJson(text, doc);
    if (!err && doc.is_object()) return doc;
    // Kept for inspection rather than overwritten by the next write.
    const auto aside = bn::moveAside(path);
    bn::Log::warn("shared preferences {} are unreadable ({}); moved to {}, starting empty", path.string(),
                  err ? err.text() : std::string("not a JSON object"), aside.string());
    return nlohmann::json::object();
}

void writePrefs(const nlohmann::json& doc) {
    // A failed write is only logged: SetString and Remove return normally and the new value is
    // lost.
    auto err = bn::writeFileAtomically(SharedPreferences::filePath(), doc.dump(2));
    if (!err.empty()) bn::Log::error("shared preferences: {}", err);
}

const auto& profile() { return DeviceProfile::current(); }

// The user's answer as the TCF v2 strings the SDK stores.
void storeAnswer(Answer a) {
    // One character per purpose or vendor, with purpose 1 at index 0. Accept gives purposes
    // "11111111111" and interests "01111111111"; Reject gives eleven zeros for both.
    const char bit = a == Answer::Accept ? '1' : '0';
    const std::string purposes(kPurposeCount, bit);
    const std::string vendors(kVendorCount, bit);
    std::string interests(kPurposeCount, bit);
    interests[0] = '0';  // purpose 1 (storage) cannot rest on legitimate interest
    SharedPreferences::SetString("IABTCF_gdprApplies", "1");
    SharedPreferences::SetString("IABTCF_TCString",
                                 std::string("CQstandin.") + (a == Answer::Accept ? "AA" : "RR") + ".v2");
    SharedPreferences::SetString("IABTCF_PurposeConsents", purposes);
    SharedPreferences::SetString("IABTCF_PurposeLegitimateInterests", interests);
    SharedPreferences::SetString("IABTCF_VendorConsents", vendors);
    SharedPreferences::SetString("IABTCF_VendorLegitimateInterests", vendors);
    SharedPreferences::SetString("IABTCF_PublisherConsent", purposes);
    SharedPreferences::SetString("IABTCF_PublisherLegitimateInterests", interests);
    // Taken only now because each SetString above locks prefsMutex and does file work; readers of
    // the status don't wait for that. Whoever sees Obtained from here can already read the stored
    // strings.
    std::lock_guard lock(state().mutex);
    state().consent = ConsentStatus::Obtained;
}

// Hands the result to the SDK thread instead of calling back inside the caller. An empty callback
// is accepted and dropped.
void answerLater(FormCallback cb, std::optional<FormError> err) {
    SdkThread::post([cb = std::move(cb), err = std::move(err)] {
        if (cb) cb(err);
    });
}

// The dialog on screen (at most one).
bn::Ref<bn::GameObject>& dialog() {
    static bn::Ref<bn::GameObject> d;
    return d;
}

bool interactive() { return !bn::Application::headless() || profile().get<bool>("consent.interactive", false); }

// The order of the checks matters: formFails wins over everything, then a headless run answers
// without loading a prefab, and only a real dialog can meet the "already on screen" error. Each of
// these early ends posts exactly one answer; an opened form posts its answer when a button is
// clicked.
void showForm(std::string_view title, FormCallback cb) {
    if (profile().get<bool>("consent.formFails", false)) {
        answerLater(std::move(cb), FormError{2, "the consent form could not be loaded"});
        return;
    }
    if (!interactive()) {
        const auto answer = profile().get<std::string>("consent.answer", "accept");
        // An unknown word is reported but still counts as accept, because only "reject" is
        // compared below.
        if (answer != "accept" && answer != "reject")
            bn::Log::warn("consent stand-in: unknown consent.answer \"{}\", answering accept", answer);
        storeAnswer(answer == "reject" ? Answer::Reject : Answer::Accept);
        answerLater(std::move(cb), std::nullopt);
        return;
    }
    if (dialog().get()) {
        answerLater(std::move(cb), FormError{3, "a consent form is already on screen"});
        return;
    }
    std::string err;
    const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(kFormPrefab, err);
    if (!pf || !pf->root) {
        answerLater(std::move(cb), FormError{2, "the consent form could not be loaded: " + err});
        return;
    }
    bn::GameObject* form = bn::Engine::get().instantiate(*pf->root, nullptr);
    bn::dontDestroyOnLoad(form);
    // From here formOnScreen() is true and press() can find the buttons; a second showForm is
    // refused until a click or reset() clears this.
    dialog() = form;
    // The form carries both titles (in the game's language where it has a table): one is shown.
    for (const char* t : {kConsentTitle, kOptionsTitle})
        if (bn::Transform* tr = form->transform()->find(t)) tr->gameObject()->setActive(std::string_view(t) == title);
    // Both buttons must be able to deliver the one callback, so their handlers share it and it
    // lives as long as either handler does.
    auto shared = std::make_shared<FormCallback>(std::move(cb));
    for (auto [name, answer] : {std::pair{"Panel/Accept", Answer::Accept}, std::pair{"Panel/Reject", Answer::Reject}}) {
        bn::Transform* b = form->transform()->find(name);
        bn::Button* button = b ? b->gameObject()->getComponent<bn::Button>() : nullptr;
        // A prefab without one of the buttons still opens; that answer just can't be given.
        if (!button) continue;
        button->onClick.add([shared, answer = answer] {
            // The dialog is cleared before the answer is stored and posted, so a callback that
            // asks for another form isn't refused with error 3.
            if (bn::GameObject* d = dialog().get()) bn::destroy(d);
            dialog().reset();
            storeAnswer(answer);
            answerLater(*shared, std::nullopt);
        });
    }
}
}  // namespace

// ---------------- ConsentInformation ----------------

void ConsentInformation::Update(const ConsentRequestParameters&, FormCallback onSdkThread) {
    // The profile and the stored string are read at the time of the call; the latency delays only
    // the publishing of the result.
    const double latency = profile().get<double>("consent.updateLatencySeconds", kDefaultUpdateLatencySeconds);
    const bool fails = profile().get<bool>("consent.updateFails", false);
    const bool region = profile().get<bool>("consent.required", false);
    const bool answered = SharedPreferences::GetString("IABTCF_TCString").has_value();
    unsigned epoch;
    {
        std::lock_guard lock(state().mutex);
        epoch = state().epoch;
    }
    SdkThread::post(
        [cb = std::move(onSdkThread), fails, region, answered, epoch] {
            {
                std::lock_guard lock(state().mutex);
                // Example: an update starts at epoch 0 and reset() raises it to 1 before this
                // runs. 1 differs from 0, so the statuses stay Unknown and the callback isn't
                // called.
                if (state().epoch != epoch) return;
            }
            // A failed update leaves both statuses as they were, so an earlier successful result
            // still holds.
            if (fails) {
                if (cb) cb(FormError{1, "network error: the consent information could not be updated"});
                return;
            }
            {
                // This scope ends before the callback runs: the callback may ask for the statuses,
                // which locks the same non-recursive mutex.
                std::lock_guard lock(state().mutex);
                state().privacy =
                    region ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
                // In the region, no stored string gives Required and a stored one gives Obtained,
                // whether the user accepted or rejected. Outside it, a stored string has no
                // influence.
                state().consent = !region    ? ConsentStatus::NotRequired
                                  : answered ? ConsentStatus::Obtained
                                             : ConsentStatus::Required;
            }
            if (!region) SharedPreferences::SetString("IABTCF_gdprApplies", "0");
            if (cb) cb(std::nullopt);
        },
        latency);
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    std::lock_guard lock(state().mutex);
    return state().consent;
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() {
    std::lock_guard lock(state().mutex);
    return state().privacy;
}

// Doesn't touch the shared preferences: a string left there makes the next update in the region
// report Obtained.
void ConsentInformation::reset() {
    std::lock_guard lock(state().mutex);
    state().consent = ConsentStatus::Unknown;
    state().privacy = PrivacyOptionsRequirementStatus::Unknown;
    ++state().epoch;
    dialog().reset();
}

// ---------------- ConsentForm ----------------

void ConsentForm::LoadAndShowConsentFormIfRequired(FormCallback onSdkThread) {
    // Unknown also ends here, so a call before a successful update answers without an error and
    // shows nothing.
    if (ConsentInformation::GetConsentStatus() != ConsentStatus::Required) {
        answerLater(std::move(onSdkThread), std::nullopt);
        return;
    }
    showForm(kConsentTitle, std::move(onSdkThread));
}

void ConsentForm::ShowPrivacyOptionsForm(FormCallback onSdkThread) {
    // An answer changes only the consent status, so the privacy status stays Required and the user
    // can reopen this form after consenting.
    if (ConsentInformation::GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
        answerLater(std::move(onSdkThread), FormError{4, "privacy options are not required for this user"});
        return;
    }
    showForm(kOptionsTitle, std::move(onSdkThread));
}

bool ConsentForm::formOnScreen() { return dialog().get() != nullptr; }

bool ConsentForm::press(std::string_view button) {
    bn::GameObject* d = dialog().get();
    if (!d) return false;
    // The name is completed to a path in the prefab: "Accept" looks for "Panel/Accept".
    bn::Transform* b = d->transform()->find("Panel/" + std::string(button));
    bn::Button* btn = b ? b->gameObject()->getComponent<bn::Button>() : nullptr;
    if (!btn) return false;
    btn->click();
    return true;
}

// ---------------- SharedPreferences ----------------

std::filesystem::path SharedPreferences::filePath() { return bn::Paths::dataDir() / "shared_prefs.json"; }

std::optional<std::string> SharedPreferences::GetString(std::string_view key) {
    std::lock_guard lock(prefsMutex());
    const auto doc = readPrefs();
    auto it = doc.find(std::string(key));
    // A value that isn't a string is treated like a missing key.
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void SharedPreferences::SetString(std::string_view key, std::string_view value) {
    // Held over the read, the change and the write; otherwise two threads could start from the
    // same file and one would wipe out the other's key.
    std::lock_guard lock(prefsMutex());
    auto doc = readPrefs();
    doc[std::string(key)] = value;
    writePrefs(doc);
}

void SharedPreferences::Remove(std::string_view key) {
    std::lock_guard lock(prefsMutex());
    auto doc = readPrefs();
    // Erasing an absent key changes nothing, but the file is still rewritten.
    doc.erase(std::string(key));
    writePrefs(doc);
}

}  // namespace platform
