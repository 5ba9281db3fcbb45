// SPDX-License-Identifier: MIT

#include "framework/rate/StoreReview.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/core/KestoManager.h"

namespace kesto {

// Hands a review address to the platform to open, reporting whether it was accepted, and passes on
// the build number that KestoManager holds.
bool StoreReview::AskForReview(const std::string& reviewURL) {
    bn::Log::info("Kesto::StoreReview AskForReview {}", reviewURL);
    return bn::Application::openURL(reviewURL);
}

int StoreReview::GetBuildNumber() { return KestoManager::GetBuildVersion(); }

}  // namespace kesto
