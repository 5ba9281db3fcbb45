// SPDX-License-Identifier: MIT

// Stand-in for the store's in-app review flow: first request the review information, then launch
// the flow with it; each step answers later (poll the operation from a routine). What the store
// does comes from the device profile, "store.review":
//   "shown"    (default) the review sheet shows: in a window a dialog with five stars and a submit
//              button (the launch completes when the player submits or closes it); headless it
//              "shows" at once and records the profile's "store.reviewStars" (default 5)
//   "notShown" the store decides not to show it (quota): both steps succeed and nothing shows
//   "error"    the information request fails (ErrorRequestingFlow)
// "store.reviewLaunch": "error" makes the launch fail instead (ErrorLaunchingFlow).
// "store.reviewInteractive": true shows the window dialog even headless (tests).
#pragma once
#include <memory>
#include <string_view>

namespace bn {
class GameObject;
}

namespace platform {

enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
const char* reviewErrorName(ReviewErrorCode code);

struct PlayReviewInfo {
    int token = 0;  // non-zero once granted
};

class ReviewOperation {
public:
    bool isDone() const;
    ReviewErrorCode error() const { return isDone() ? error_ : ReviewErrorCode::NoError; }
    const PlayReviewInfo& result() const { return info_; }
    // The stand-in's review sheet ends the wait of its launch (submitted or closed).
    void endDialogWait() { waitsForDialog_ = false; }

private:
    friend class ReviewManager;
    double due_ = 0;
    bool waitsForDialog_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    PlayReviewInfo info_;
};

class ReviewManager {
public:
    static constexpr double kAnswerDelay = 0.3;  // real seconds before a step answers
    static constexpr int kStars = 5;

    std::shared_ptr<ReviewOperation> RequestReviewFlow() const;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const PlayReviewInfo& info) const;

    // --- the simulated store, for tests, automation and the window dialog ---
    static int shownCount();      // review sheets shown so far (headless or in the window)
    static int submittedStars();  // stars of the last submitted review (0: none)
    static bool dialogOnScreen();
    static bn::GameObject* dialog();
    // Presses star n (1..5) or the submit / close button of the dialog on screen.
    static bool pressStar(int n);
    static bool submit();
    static bool close();
    static void reset();
};

}  // namespace platform
