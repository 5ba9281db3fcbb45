// SPDX-License-Identifier: MIT

#include "framework/core/UpdateMananger.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/core/KestoManager.h"
#include "framework/core/Popup.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UiUtilities.h"

namespace kesto {

// Asks the store once, at start, whether an update exists and records the end of that check in
// _isUpdateChecked. checkRoutine ends the check itself when the query fails or finds nothing;
// otherwise it passes control to immediateUpdate or showCustomDialog, which settle the flag later.
// CheckUpdates may be called before or after the check ends, because its routine polls the flag
// and nothing here clears it. A new path that forgets to set the flag would leave the caller's
// future incomplete for good.
bn::Ref<UpdateMananger> UpdateMananger::instance_;

void UpdateMananger::updateLog(const std::string& message) { bn::Log::info("$UPDATE_Qorel::{}", message); }

void UpdateMananger::awake() {
    if (UpdateMananger* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void UpdateMananger::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void UpdateMananger::start() {
    // A duplicate rejected in awake must not run a second check if its start is still called.
    if (instance_.get() != this) return;
    bn::dontDestroyOnLoad(gameObject());
    // Settings assigned beforehand win over the manager's; later code still tests the pointer for
    // null.
    if (!settings) settings = KestoManager::settings();
    appUpdateOptions_ = platform::AppUpdateOptions{true, false};
    startRoutine(checkRoutine());
}

bn::Routine UpdateMananger::checkRoutine() {
    // This local lives in the coroutine frame across the wait, which keeps the raw pointer polled
    // below valid.
    auto request = appUpdateManager_.GetAppUpdateInfo();
    // Trivially destructible predicates only: the awaiter is a temporary of the coroutine frame.
    const platform::UpdateOperation* op = request.get();
    co_await bn::waitUntil([op] { return op->isDone(); });
    if (!request->isSuccessful()) {
        updateLog(std::string("Error checking for app update: ") + platform::errorCodeName(request->error()));
        // A failed query counts as a finished check, so the boot goes on without an update.
        _isUpdateChecked = true;
        co_return;
    }
    if (request->result().availability == platform::UpdateAvailability::UpdateAvailable) {
        appUpdateInfo_ = request->result();
        if (settings && settings->useCustomUpdatePopup) {
            bn::Log::info("KESTO: LaunchCustomUpdatePopup");
            showCustomDialog();
        } else {
            bn::Log::info("KESTO: StartImmediateUpdate");
            startRoutine(immediateUpdate());
        }
        // The flag is left to the chosen path: immediateUpdate sets it when its request is done,
        // the dialog when its close button is pressed.
        co_return;
    }
    bn::Log::info("KESTO: No update available");
    _isUpdateChecked = true;
}

bn::Routine UpdateMananger::immediateUpdate() {
    auto request = appUpdateManager_.StartUpdate(appUpdateInfo_, appUpdateOptions_);
    updateLog(std::string("startUpdateRequest.Error") + platform::errorCodeName(request->error()));
    // Trivially destructible predicates only: the awaiter is a temporary of the coroutine frame.
    const platform::UpdateOperation* op = request.get();
    co_await bn::waitUntil([op] { return op->isDone(); });
    if (!request->isSuccessful())
        updateLog(std::string("Error starting app update: ") + platform::errorCodeName(request->error()));
    // Reached after success and failure alike, so an update that could not start does not hold the
    // boot.
    _isUpdateChecked = true;
}

void UpdateMananger::showCustomDialog() {
    const bn::Prefab* pf =
        settings && !settings->updateDialog.empty() ? bn::Assets::load<bn::Prefab>(settings->updateDialog) : nullptr;
    if (!pf || !pf->root) {
        // Without a dialog nothing could ever release the boot: end the check instead.
        bn::Log::error("Kesto: update dialog \"{}\" not loaded; continuing without it",
                       settings ? settings->updateDialog : "");
        _isUpdateChecked = true;
        return;
    }
    bn::GameObject* d = bn::Engine::get().instantiate(*pf->root, gameObject());
    dialog_ = d;
    popup_ = d->getComponentInChildren<Popup>(true);
    if (UIBlock* block = UIBlock::Instance()) block->blockUiPopup(d);

    std::vector<bn::GameObject*> buttons;
    std::vector<bn::GameObject*> stack{d};
    while (!stack.empty()) {
        bn::GameObject* g = stack.back();
        stack.pop_back();
        if (ui::isClickable(*g)) buttons.push_back(g);
        for (auto* ch : g->children()) stack.push_back(ch);
    }
    // The listeners hold a Ref instead of a bare this, so a press after the manager is gone finds
    // null and does nothing.
    bn::Ref<UpdateMananger> self(this);
    for (bn::GameObject* b : buttons) {
        // Only this tag ends the check. Any other clickable object opens the store page and leaves
        // the flag unset, so the boot keeps waiting.
        if (b->compareTag("CLOSEUPDATE")) {
            ui::addClickListener(*b, [self] {
                UpdateMananger* m = self.get();
                if (!m) return;
                if (Popup* p = m->popup_.get()) p->Hide(false);
                m->_isUpdateChecked = true;
            });
        } else {
            ui::addClickListener(*b, [self] {
                UpdateMananger* m = self.get();
                if (!m || !m->settings) return;
                bn::Application::openURL(m->settings->isAmazonStore ? m->settings->updateAmazonURL
                                                                    : m->settings->updateGooglePlayURL);
            });
        }
    }
}

std::shared_ptr<Future<bool>> UpdateMananger::CheckUpdates() {
    auto done = Future<bool>::create();
    startRoutine(waitForCheck(done));
    return done;
}

bn::Routine UpdateMananger::waitForCheck(std::shared_ptr<Future<bool>> done) {
    // The minimum comes first, then the flag: a check over after 0.3 s completes the future at
    // about 1 s, one that takes 4 s at about 4 s.
    co_await bn::waitRealtime(kMinimumWait);
    co_await bn::waitUntil([this] { return _isUpdateChecked; });
    done->Assign(true);
}

BN_REGISTER(UpdateMananger) {}

}  // namespace kesto
