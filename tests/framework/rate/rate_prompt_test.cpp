// SPDX-License-Identifier: MIT

// The rate prompt: its decision at the edges, one dialog at a time, the paths of the first screen
// to the store review, the store page or the feedback mail, and the stored counters.
#include "rate_support.h"

using kesto::PrefsFile;
using kesto::RateManager;

namespace {

// Exercises the plain rate prompt from request to outcome. Tests prepare settings and stored
// values first, then create the manager, whose start reads part of them, and then call the static
// entry points that act on it. Button presses move the dialog between screens and end in a review
// sheet, an opened address or a counter. Results are read from the recorded events, the captured
// log, the stored keys and the list of opened addresses, so nothing leaves the process.
class RatePromptTest : public ratetest::RateFixture {};

// Each row switches on one condition and leaves the others neutral, so a refusal has a single
// cause. The interval must be exceeded, while level, launches and play time only have to be
// reached: 20 of 20 minutes since the last prompt refuses, but 30 of 30 minutes played opens.
TEST_F(RatePromptTest, DecisionAtTheEdgesOfEachCondition) {
    struct Case {
        const char* name;
        float played;    // total played seconds at the request
        float lastShow;  // "RateManager::showPlayedTime" (0: never shown)
        int interval, level, fromLevel;
        int launches;             // 0: the launch condition is off
        double installedDaysAgo;  // < 0: the install condition is off
        float minutesNeeded;      // < 0: the play-time condition is off
        bool opens;
        const char* logged;  // a line of the refusal (nullptr: none expected)
    };
    // Worked figures: (1800 - 600) / 60 is exactly 20 and refuses, while 1801 gives slightly more
    // and opens. 1770 / 60 is 29.5 minutes, half a minute short of 30.
    const Case cases[] = {
        {"first prompt: the interval does not apply", 30, 0, 20, 0, 0, 0, -1, -1, true, nullptr},
        {"exactly 20 minutes after the last prompt is not enough", 1800, 600, 20, 0, 0, 0, -1, -1, false,
         "RateManager >> No ha pasado el tiempo de espera : 20 / 20"},
        {"one second more is", 1801, 600, 20, 0, 0, 0, -1, -1, true, nullptr},
        {"the menu's level 0 never reaches fromLevel 3", 99999, 0, 0, 0, 3, 0, -1, -1, false,
         "RateManager >> No ha llegado al nivel : 0 / 3"},
        {"level 3 does", 10, 0, 0, 3, 3, 0, -1, -1, true, nullptr},
        {"9 launches of 10", 10, 0, 0, 0, 0, 9, -1, -1, false, "No ha llegado al numero de lanzamientos : 9 / 10"},
        {"10 launches of 10", 10, 0, 0, 0, 0, 10, -1, -1, true, nullptr},
        {"installed half a day ago, one day needed", 10, 0, 0, 0, 0, 0, 0.5, -1, false,
         "No ha pasado el tiempo de instalación : 0.5"},
        {"installed two days ago", 10, 0, 0, 0, 0, 0, 2, -1, true, nullptr},
        {"29.5 of 30 minutes played", 1770, 0, 0, 0, 0, 0, -1, 30, false,
         "No ha pasado el tiempo de juego : 29.5 / 30"},
        {"30 minutes played", 1800, 0, 0, 0, 0, 0, -1, 30, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        PrefsFile::DeleteAll();
        // The settings belong to the fixture and survive the engine reset, so every field a row
        // depends on is written again for each row.
        auto& s = *settings.rateSettings;
        s.intervalMinutes = c.interval;
        s.fromLevel = c.fromLevel;
        s.useNumLaunches = c.launches > 0;
        s.afterNumLaunches = 10;
        s.useInstalledDate = c.installedDaysAgo >= 0;
        s.afterInstalledDays = 1;
        s.usePlayTime = c.minutesNeeded >= 0;
        // A switched-off row stores -1 here, which has no effect because the play-time condition
        // is off.
        s.afterMinutesPlayed = static_cast<int>(c.minutesNeeded);
        kesto::KestoManager::numAppLaunch = c.launches;
        if (c.installedDaysAgo >= 0) {
            // Converted to whole seconds before subtracting: half a day becomes 43200 s and two
            // days 172800 s.
            const auto ago = std::chrono::seconds(static_cast<long>(c.installedDaysAgo * 86400));
            PrefsFile::SetString(kesto::KestoManager::kInstallDate, kesto::toInvariantText(kesto::utcNow() - ago));
        }
        RateManager* m = rate();
        // For a player who was never prompted the key is left absent rather than written as 0.
        if (c.lastShow != 0) PrefsFile::SetFloat("RateManager::showPlayedTime", c.lastShow);
        // Set after the manager's start frame, with no frame between here and the request. Even
        // one more frame of game time would push the exact 20 minute row over its limit.
        setPlayed(c.played);
        bn::LogCapture log;
        EXPECT_EQ(RateManager::TryToShowRate(c.level), c.opens);
        EXPECT_EQ(m->isOpened, c.opens);
        // A refusal leaves the counter at 0, since the store was wiped for this row.
        EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), c.opens ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << "missing: " << c.logged;
        }
        EXPECT_TRUE(log.contains("RateManager >> playedTime: ")) << "the figures of every decision are logged";
    }
}

// Follows one prompt through open, repeated request and close, then marks the player as rated. The
// show counter must stay at 1 throughout, because both refused requests open nothing.
TEST_F(RatePromptTest, OneDialogAtATimeAndNoneForARatedPlayer) {
    RateManager* m = rate();
    EXPECT_FALSE(RateManager::IsOpened());
    ASSERT_TRUE(RateManager::TryToShowRate(0));
    // Kept only to compare addresses, showing that the repeated request did not replace the
    // dialog.
    bn::GameObject* first = m->dialog.get();
    EXPECT_TRUE(RateManager::IsOpened()) << "what the ad manager asks before an interstitial";
    EXPECT_FALSE(RateManager::TryToShowRate(0)) << "the same request while open";
    EXPECT_EQ(m->dialog.get(), first);
    EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), 1);
    EXPECT_TRUE(shown(*m, "OkKoScreen")) << "the dialog opens on the ok/ko screen";
    EXPECT_FALSE(shown(*m, "OpenerScreen"));
    const std::string showDate = *PrefsFile::GetString("RateManager::showDate");
    EXPECT_TRUE(kesto::parseInvariant(showDate).has_value()) << showDate;

    // Closed with its close button: counted, and closed once the popup has hidden.
    press(*m, "Close");
    // The close is not immediate: the popup hides over some frames, and the dialog handle reads
    // null once it is gone.
    run(0.5);
    EXPECT_FALSE(RateManager::IsOpened());
    EXPECT_EQ(m->GetCloseTimes(), 1);
    EXPECT_EQ(m->dialog.get(), nullptr);

    // A rated player: no dialog, but the conditions are still weighed and logged.
    PrefsFile::SetInt("RateManager::rated", 1);
    bn::LogCapture log;
    EXPECT_FALSE(RateManager::TryToShowRate(0));
    EXPECT_TRUE(log.contains("RateManager >> playedTime: "));
    EXPECT_TRUE(log.contains("RateManager >> Ya ha valorado el juego, no mostramos el popup."));
    EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), 1);
}

// Walks two screens deep for each row. The first answer is reported as a good or bad experience,
// the second decides between the store review, the mail and a plain close.
TEST_F(RatePromptTest, FirstScreenAnswersLeadToTheReviewOrTheMail) {
    struct Case {
        const char* name;
        const char* answer;  // the first screen's button
        const char* next;    // the screen that follows
        const char* then;    // the button pressed there
        std::vector<std::string> events;
        int reviews;      // review sheets shown by the store
        const char* url;  // prefix of the address opened (nullptr: none)
    };
    const Case cases[] = {
        {"yes, then rate: the in-app review",
         "OkKoScreen/Yes",
         "OpenerScreen",
         "OpenerScreen/Yes",
         {"Rate_Good_experience", "Rated_on_shown_1", "Rated"},
         1,
         nullptr},
        {"no, then feedback: the mail",
         "OkKoScreen/No",
         "FeedbackScreen",
         "FeedbackScreen/Yes",
         {"Rate_Bad_experience", "Rate_Feedback"},
         0,
         "mailto:support@kesto.example?subject="},
        {"yes, then later: only the close counter",
         "OkKoScreen/Yes",
         "OpenerScreen",
         "OpenerScreen/No",
         {"Rate_Good_experience"},
         0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        bn::Application::reset();
        PrefsFile::DeleteAll();
        // The store's count of shown sheets lives outside the engine, so it needs its own reset or
        // the first row's review would be counted in the later ones.
        platform::ReviewManager::reset();
        events.clear();
        RateManager* m = rate();
        ASSERT_TRUE(RateManager::TryToShowRate(0));
        // The next screen is checked with no frame in between: these buttons switch screens at
        // once, unlike the delayed star routine of the bonus prompt.
        press(*m, c.answer);
        EXPECT_TRUE(shown(*m, c.next));
        EXPECT_FALSE(shown(*m, "OkKoScreen"));
        press(*m, c.then);
        run(1.0);  // the review answers and the popup hides
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(platform::ReviewManager::shownCount(), c.reviews);
        if (c.url) {
            ASSERT_EQ(opened().size(), 1u);
            // A match at position 0 tests the prefix only, because the rest of the address carries
            // the version and language. The full text is compared in the mail test.
            EXPECT_EQ(opened()[0].rfind(c.url, 0), 0u) << opened()[0];
        } else {
            EXPECT_TRUE(opened().empty());
        }
        EXPECT_FALSE(m->isOpened);
        // The review count doubles as the expected flag: 1 in the row that rates, 0 in the mail
        // and later rows, so declining or sending feedback does not mark the player as rated.
        EXPECT_EQ(PrefsFile::GetInt("RateManager::rated"), c.reviews);
    }
}

// An old player is one with stored rate version 2 and at least 2 earlier launches. Version 2 with
// 2 launches goes to the store page, with 1 launch to the in-app review, and version 3 gets the
// review even with 5 launches.
TEST_F(RatePromptTest, AnOldPlayerGoesToTheStorePageAndAnAmazonBuildToItsOwnScheme) {
    struct Case {
        const char* name;
        int rateVersion;  // stored by the older framework (-1: none)
        int oldLaunches;  // "KESTO_numAppLaunch" of the engine store
        bool amazon;
        const char* url;  // nullptr: the in-app review instead
    };
    const Case cases[] = {
        {"rate version 2, launched twice before", 2, 2, false, "market://details?id=com.kesto.bambooninja"},
        {"rate version 2, launched once", 2, 1, false, nullptr},
        {"rate version 3 already", 3, 5, false, nullptr},
        {"a new player on the Amazon store", -1, 0, true, "amzn://apps/android?p=com.kesto.bambooninja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        bn::Application::reset();
        PrefsFile::DeleteAll();
        // Launch counts of the older framework sit in the engine's own store, which clearing the
        // prefs file does not touch.
        bn::PlayerPrefs::deleteAll();
        platform::ReviewManager::reset();
        events.clear();
        // Must be stored before the manager is created: its start judges the old version and then
        // overwrites the key with 3. A row with -1 leaves the key absent.
        if (c.rateVersion >= 0) PrefsFile::SetInt("RateManager::rateVersion", c.rateVersion);
        bn::PlayerPrefs::setInt(kesto::KestoManager::kNumAppLaunch, c.oldLaunches);
        settings.rateSettings->isAmazonStore = c.amazon;
        // Set for all rows, but it is opened only when the store flag beside it is on.
        settings.rateSettings->rateAmazonURL = "amzn://apps/android?p=com.kesto.bambooninja";
        RateManager* m = rate();
        EXPECT_EQ(m->_isOldRAte, c.rateVersion == 2 && c.oldLaunches >= 2);
        EXPECT_EQ(PrefsFile::GetInt("RateManager::rateVersion"), 3);
        ASSERT_TRUE(RateManager::TryToShowRate(0));
        press(*m, "OkKoScreen/Yes");
        press(*m, "OpenerScreen/Yes");
        run(1.0);
        // The events are the same whichever way the rating goes, so analytics alone do not tell a
        // store page from an in-app review.
        EXPECT_EQ(events, (std::vector<std::string>{"Rate_Good_experience", "Rated_on_shown_1", "Rated"}));
        if (c.url) {
            EXPECT_EQ(opened(), std::vector<std::string>{c.url}) << "the store scheme is allowed by the settings";
            EXPECT_EQ(platform::ReviewManager::shownCount(), 0);
        } else {
            EXPECT_TRUE(opened().empty());
            EXPECT_EQ(platform::ReviewManager::shownCount(), 1);
        }
    }
    settings.rateSettings->isAmazonStore = false;
}

// The review has two steps, a request and a launch, and either can fail with its own log line. A
// "notShown" answer is no error: it ends quietly with no sheet counted.
TEST_F(RatePromptTest, TheStoreReviewAnswersFromTheDeviceProfile) {
    struct Case {
        nlohmann::json store;
        int shown;
        const char* error;  // nullptr: no error line
    };
    const Case cases[] = {
        {{{"review", "shown"}}, 1, nullptr},
        {{{"review", "notShown"}}, 0, nullptr},
        {{{"review", "error"}}, 0, "Kesto:> RateManager Error ErrorRequestingFlow"},
        {{{"review", "shown"}, {"reviewLaunch", "error"}}, 0, "Kesto:> RateManager Error ErrorLaunchingFlow"},
    };
    // One manager serves all rows, since only the device profile and the review state change
    // between them.
    RateManager* m = rate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store.dump());
        platform::ReviewManager::reset();
        platform::DeviceProfile::set({{"store", c.store}});
        // A new capture per row keeps an error line of one row from being found in the next.
        bn::LogCapture log;
        // True means only that the request was started. The outcome arrives during the frames that
        // follow, so it is true in the failing rows as well.
        EXPECT_TRUE(RateManager::ShowNativeRate());
        run(1.0);
        EXPECT_EQ(platform::ReviewManager::shownCount(), c.shown);
        if (c.error) {
            EXPECT_TRUE(log.contains(c.error));
        } else {
            EXPECT_FALSE(log.contains("Error"));
        }
        EXPECT_TRUE(opened().empty()) << "a failed review never sends the player to the store";
    }
    // A direct review request bypasses the prompt dialog, so the open flag stays off.
    EXPECT_FALSE(m->isOpened);
}

// With the interactive profile the sheet stays on screen until a rating is submitted, instead of
// answering by itself. The order matters: submitting is refused until a star has been pressed.
TEST_F(RatePromptTest, TheWindowReviewSheetWaitsForTheStars) {
    platform::DeviceProfile::set({{"store", {{"review", "shown"}, {"reviewInteractive", true}}}});
    rate();
    RateManager::ShowNativeRate();
    run(0.7);
    ASSERT_TRUE(platform::ReviewManager::dialogOnScreen());
    EXPECT_FALSE(platform::ReviewManager::submit()) << "submit needs a star";
    EXPECT_TRUE(platform::ReviewManager::pressStar(4));
    bn::Transform* star = platform::ReviewManager::dialog()->transform()->find("Panel/Stars/Star4");
    ASSERT_NE(star, nullptr);
    EXPECT_GT(star->gameObject()->getComponent<bn::Image>()->color.g, 0.7f);
    bn::Transform* submit = platform::ReviewManager::dialog()->transform()->find("Panel/Submit");
    // Clicking the real button, rather than calling submit directly, also checks that the button
    // is wired to it.
    submit->gameObject()->getComponent<bn::Button>()->click();
    run(0.2);
    EXPECT_FALSE(platform::ReviewManager::dialogOnScreen());
    EXPECT_EQ(platform::ReviewManager::submittedStars(), 4);
}

// Spaces must become %20 because a plus sign in a mailto address is read literally. The star,
// U+2605, is escaped byte by byte from its UTF-8 form as %E2%98%85, while "-", "_", "." and "*"
// pass unchanged.
TEST_F(RatePromptTest, FeedbackMailIsEscapedWithoutPlusSigns) {
    const std::pair<const char*, const char*> escapes[] = {
        {"a b", "a%20b"},         {"1+1", "1%2B1"},  // a "+" of the text stays a plus sign
        {"★ x", "%E2%98%85%20x"}, {"(Version: 1.0)", "%28Version%3A%201.0%29"},
        {"-_.*", "-_.*"},         {"\n", "%0A"},
    };
    for (auto [in, out] : escapes) EXPECT_EQ(RateManager::MyEscapeURL(in), out) << in;

    // Both values end up in the subject, so they are fixed here to make the whole address
    // comparable.
    bn::Application::setVersion("1.2.3");
    bn::Application::setSystemLanguage("Spanish");
    RateManager* m = rate();
    // Decoded, the subject reads "★ Bamboo Ninja ★ (Version: 1.2.3 - Spanish) FeedbackRate Mail",
    // and the body is a dashed line ending in a line break.
    EXPECT_EQ(
        m->feedbackMailURL(),
        "mailto:support@kesto.example?subject=%E2%98%85%20Bamboo%20Ninja%20%E2%98%85%20%28Version%3A%201.2.3%20-%20"
        "Spanish%29%20FeedbackRate%20Mail&body=-------------------------------------%0A");
    EXPECT_EQ(m->feedbackMailURL().find('+'), std::string::npos);
}

// The allowed schemes are handed over when the manager starts, so the same kind of address is
// refused before that and opened after it.
TEST_F(RatePromptTest, StoreSchemesOpenOnlyWhenTheSettingsAllowThem) {
    EXPECT_FALSE(bn::Application::openURL("amzn://apps/android?p=x")) << "not allowed before the prompt starts";
    // Two entries are malformed: a URL scheme has to begin with a letter and cannot contain a
    // space. They are reported and do not stop the valid ones from being accepted.
    settings.allowedUrlSchemes = {"market", "amzn", "bad scheme", "1x"};
    // The capture has to exist before the manager starts, because the complaints are logged during
    // that start.
    bn::LogCapture log;
    rate();
    EXPECT_TRUE(log.contains("allowedUrlSchemes: \"bad scheme\" is not a URL scheme"));
    EXPECT_TRUE(log.contains("allowedUrlSchemes: \"1x\" is not a URL scheme"));
    EXPECT_TRUE(bn::Application::openURL("amzn://apps/android?p=x"));
    EXPECT_TRUE(bn::Application::openURL("AMZN://apps/android?p=x")) << "schemes compare without regard to case";
    EXPECT_FALSE(bn::Application::openURL("amzn:apps")) << "a store scheme opens only as <scheme>://";
    EXPECT_FALSE(bn::Application::openURL("file:///etc/passwd"));
    // An allowed scheme is not sufficient: a line break inside the address gets it refused.
    EXPECT_FALSE(bn::Application::openURL("amzn://x\nrm"));
}

// Covers three ways to have no prompt: no manager yet, a manager switched off in the settings, and
// a dialog asset that cannot be loaded. The static calls must answer false in each case so that
// callers need no check of their own.
TEST_F(RatePromptTest, ASwitchedOffOrMissingManagerAnswersFalse) {
    EXPECT_FALSE(RateManager::TryToShowRate(0));
    EXPECT_FALSE(RateManager::ShowNativeRate());
    RateManager::ButtonRateAction([](bool) { ADD_FAILURE() << "no manager, no callback"; });
    EXPECT_FALSE(RateManager::IsOpened());

    // Has to be set before creation, as the manager looks at it when it starts.
    settings.LoadRateManager = false;
    RateManager* m = rate();
    EXPECT_FALSE(m->gameObject()->activeSelf()) << "a switched-off manager deactivates its object";
    EXPECT_FALSE(RateManager::TryToShowRate(0));

    // A dialog that does not load: nothing opens, nothing is counted, the prompt stays closed.
    bn::Engine::reset();
    settings.LoadRateManager = true;
    settings.rateSettings->rateDialog = "prefabs/NoSuchDialog.json";
    m = rate();
    bn::LogCapture log;
    EXPECT_FALSE(RateManager::TryToShowRate(0));
    EXPECT_FALSE(RateManager::IsOpened());
    EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), 0);
    EXPECT_TRUE(log.contains("dialog \"prefabs/NoSuchDialog.json\" not loaded"));
}

// The open state depends on the dialog object still existing. If it followed a flag alone, a
// dialog destroyed from outside would leave the prompt reported as open and refuse all later
// requests.
TEST_F(RatePromptTest, ADialogTakenAwayByASceneChangeNoLongerBlocksAds) {
    RateManager* m = rate();
    ASSERT_TRUE(RateManager::TryToShowRate(0));
    // Destroys the dialog behind the manager's back, without passing through its close step.
    bn::Engine::get().destroyImmediate(m->dialog.get());
    EXPECT_FALSE(RateManager::IsOpened());
    setPlayed(60);  // past the last prompt's played time
    EXPECT_TRUE(RateManager::TryToShowRate(0)) << "the menu opened again asks again";
    EXPECT_EQ(PrefsFile::GetInt("RateManager::showTimes"), 2);
}

// Rating without a dialog answers the callback before the call returns, so no frame is run. The
// event says "shown_0" because no prompt has been displayed yet.
TEST_F(RatePromptTest, ButtonRateActionRatesAndAnswersTrue) {
    RateManager* m = rate();
    bool answered = false;
    RateManager::ButtonRateAction([&](bool r) { answered = r; });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(m->rated);
    EXPECT_EQ(PrefsFile::GetInt("RateManager::rated"), 1);
    EXPECT_TRUE(kesto::parseInvariant(*PrefsFile::GetString("RateManager::ratedDate")).has_value());
    EXPECT_EQ(events, (std::vector<std::string>{"Rated_on_shown_0", "Rated"}));
    // The dismiss step calls the request's callback with false and counts.
    bool dismissed = true;
    // The rating made above would otherwise refuse the request below.
    PrefsFile::SetInt("RateManager::rated", 0);
    ASSERT_TRUE(RateManager::TryToShowRate(0, [&](bool r) { dismissed = r; }));
    m->dislikeEvent();
    EXPECT_FALSE(dismissed);
    EXPECT_FALSE(m->isOpened);
    EXPECT_EQ(m->GetDismissTimes(), 1);
}

}  // namespace
