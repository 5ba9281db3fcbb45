// SPDX-License-Identifier: MIT

#include "platform/StoreReview.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "platform/DeviceProfile.h"

namespace platform {
namespace {
// Simulates an in-app review in two polled steps. A request hands out a token, a launch checks it,
// and the device profile picks the outcome; both answers fall due a little later on the engine's
// realtime clock. The counters, the dialog and the launch waiting for it sit in one function-local
// state, so every ReviewManager shares them. When a sheet goes on screen, its launch stays undone
// until finishDialog() or reset() ends the wait.
constexpr const char* kDialogPrefab = "prefabs/StoreReview.json";
const bn::Color kStarOn{1.0f, 0.76f, 0.1f, 1};
const bn::Color kStarOff{0.78f, 0.78f, 0.8f, 1};

struct ReviewState {
    int shown = 0;
    int stars = 0;     // last submitted
    int selected = 0;  // on the dialog
    // Starts at 1 because LaunchReviewFlow() takes token 0 as not granted.
    int nextToken = 1;
    bn::Ref<bn::GameObject> dialog;
    // Shared with the caller, so the wait can still be ended here if the caller has dropped its
    // own pointer.
    std::shared_ptr<ReviewOperation> pending;  // the launch waiting for the dialog
};
ReviewState& st() {
    static ReviewState s;
    return s;
}
const DeviceProfile& profile() { return DeviceProfile::current(); }
double now() { return bn::Time::state().realtime; }

// Looks up a path below the open dialog; null when no dialog is open or nothing matches, so
// callers test the result.
bn::GameObject* child(const char* path) {
    bn::GameObject* d = st().dialog.get();
    bn::Transform* t = d ? d->transform()->find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Fills the stars up to the selected one: with 3 selected, stars 1 to 3 get the on colour, and
// with 0 none do.
void drawStars() {
    for (int i = 1; i <= ReviewManager::kStars; ++i) {
        const std::string path = "Panel/Stars/Star" + std::to_string(i);
        if (bn::GameObject* s = child(path.c_str()))
            if (auto* img = s->getComponent<bn::Image>()) img->color = i <= st().selected ? kStarOn : kStarOff;
    }
}

void finishDialog(bool submitted) {
    if (bn::GameObject* d = st().dialog.get()) bn::destroy(d);
    // Cleared here so that dialogOnScreen() turns false at once, whenever the engine carries out
    // the destroy.
    st().dialog.reset();
    // Closing leaves the last submitted count alone: after a 4-star review, a sheet closed later
    // still leaves 4.
    if (submitted) {
        st().stars = st().selected;
        bn::Log::info("store review stand-in: {} stars submitted", st().stars);
    } else {
        bn::Log::info("store review stand-in: review sheet closed without a review");
    }
    // The real flow never says what the player did: the launch just ends without an error.
    if (auto op = std::move(st().pending)) op->endDialogWait();
}

bool interactive() { return !bn::Application::headless() || profile().get<bool>("store.reviewInteractive", false); }

// Puts the review sheet on screen; false when the dialog cannot be shown.
bool showDialog() {
    std::string err;
    const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(kDialogPrefab, err);
    if (!pf || !pf->root) {
        bn::Log::error("store review stand-in: the review sheet could not be loaded: {}", err);
        return false;
    }
    bn::GameObject* d = bn::Engine::get().instantiate(*pf->root, nullptr);
    // If a scene load took the sheet away, submit() and close() would both return false and its
    // launch would go on waiting.
    bn::dontDestroyOnLoad(d);
    // Must be set before the lookups below, since child() searches from this reference.
    st().dialog = d;
    // Drops the choice made on an earlier sheet, so submit() is refused until a star is pressed.
    st().selected = 0;
    for (int i = 1; i <= ReviewManager::kStars; ++i) {
        const std::string path = "Panel/Stars/Star" + std::to_string(i);
        bn::GameObject* s = child(path.c_str());
        // The star number is captured by value because the click comes long after the loop has
        // ended.
        if (auto* b = s ? s->getComponent<bn::Button>() : nullptr) b->onClick.add([i] { ReviewManager::pressStar(i); });
    }
    if (auto* b = child("Panel/Submit") ? child("Panel/Submit")->getComponent<bn::Button>() : nullptr)
        b->onClick.add([] { ReviewManager::submit(); });
    if (auto* b = child("Panel/NotNow") ? child("Panel/NotNow")->getComponent<bn::Button>() : nullptr)
        b->onClick.add([] { ReviewManager::close(); });
    drawStars();
    return true;
}
}  // namespace

const char* reviewErrorName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    return "ErrorUnknown";
}

// Both conditions must hold. Launched at 10.0, a sheet closed at 10.1 is done at 10.3, and one
// closed at 15.0 is done then.
bool ReviewOperation::isDone() const { return now() >= due_ && !waitsForDialog_; }

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() const {
    auto op = std::make_shared<ReviewOperation>();
    op->due_ = now() + kAnswerDelay;
    const auto answer = profile().get<std::string>("store.review", "shown");
    if (answer == "error") {
        // The token stays 0 here, so launching with this result fails as well.
        op->error_ = ReviewErrorCode::ErrorRequestingFlow;
    } else {
        if (answer != "shown" && answer != "notShown")
            bn::Log::warn("store review stand-in: unknown store.review \"{}\", answering shown", answer);
        op->info_.token = st().nextToken++;
    }
    return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) const {
    auto op = std::make_shared<ReviewOperation>();
    op->due_ = now() + kAnswerDelay;
    // Tested before the notShown case, so a launch error wins even when the store would show
    // nothing.
    if (info.token == 0 || profile().get<std::string>("store.reviewLaunch", "") == "error") {
        op->error_ = ReviewErrorCode::ErrorLaunchingFlow;
        return op;
    }
    if (profile().get<std::string>("store.review", "shown") == "notShown") {
        bn::Log::info("store review stand-in: the store chose not to show the review sheet");
        return op;
    }
    ++st().shown;
    if (!interactive()) {
        st().stars = profile().get<int>("store.reviewStars", kStars);
        bn::Log::info("store review stand-in (headless): review sheet shown, {} stars", st().stars);
        return op;
    }
    // Ends the earlier launch before showDialog() and the new operation overwrite the dialog and
    // the pending pointer.
    if (st().dialog.get()) finishDialog(false);  // one sheet at a time
    // If the sheet can't be shown, the operation doesn't wait for it and finishes after the usual
    // delay.
    if (showDialog()) {
        op->waitsForDialog_ = true;
        st().pending = op;
    }
    return op;
}

int ReviewManager::shownCount() { return st().shown; }
int ReviewManager::submittedStars() { return st().stars; }
bool ReviewManager::dialogOnScreen() { return st().dialog.get() != nullptr; }
bn::GameObject* ReviewManager::dialog() { return st().dialog.get(); }

bool ReviewManager::pressStar(int n) {
    if (!dialogOnScreen() || n < 1 || n > kStars) return false;
    st().selected = n;
    drawStars();
    return true;
}

bool ReviewManager::submit() {
    if (!dialogOnScreen() || st().selected == 0) return false;  // submit needs a star
    finishDialog(true);
    return true;
}

bool ReviewManager::close() {
    if (!dialogOnScreen()) return false;
    finishDialog(false);
    return true;
}

void ReviewManager::reset() {
    // Lets a routine still polling the old launch finish; replacing the state alone would leave
    // its wait flag set.
    if (st().pending) st().pending->endDialogWait();
    st() = ReviewState{};
}

}  // namespace platform
