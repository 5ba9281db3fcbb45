// SPDX-License-Identifier: MIT

// Small store utility of the rating module: open a review page and tell the app's build number.
// Nothing in the game calls it; it is there for menus and tools that want it.
#pragma once
#include <string>

namespace kesto {

class StoreReview {
public:
    // Opens `reviewURL` (a store page); false when the address was refused (see bn::Application::openURL).
    static bool AskForReview(const std::string& reviewURL);
    // The app's version code: the one the installed package carries, which here is the settings
    // asset's androidBuildVersionCode (0 without settings).
    static int GetBuildNumber();
};

}  // namespace kesto
