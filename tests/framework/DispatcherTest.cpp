// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/Future.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"

using kesto::Dispatcher;
using kesto::Future;
using kesto::FutureState;
using kesto::IFuture;
using kesto::Message;
using kesto::MessageManager;
using kesto::MessageObserver;

namespace {

// Exercises handing work from worker threads to the main thread, the futures built on that, and
// the message manager. A worker's action waits in a queue until the main thread drains it, and
// callbacks of a future completed on a worker take the same route, while messages go to their
// observers directly inside the post. The queue outlives a Dispatcher object and the message
// manager is shared between tests, so the fixtures empty both around each test. Tests join or poll
// their workers before reading what those wrote.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher_ = std::make_unique<Dispatcher>();
        // Only the first living dispatcher becomes the instance, so one left over from elsewhere
        // stops the test here.
        ASSERT_TRUE(dispatcher_->isInstance());
        dispatcher_->drain();
    }
    void TearDown() override {
        // Queued actions often capture locals of the test and would otherwise be run by the next
        // test's dispatcher.
        dispatcher_->drain();
        dispatcher_.reset();
    }
    // Runs frames until done() holds (no time limit: the work always finishes).
    template <typename P>
    void drainUntil(P done) {
        while (!done()) {
            dispatcher_->drain();
            std::this_thread::yield();
        }
        // done() may turn true after the loop's last drain with actions still queued. A worker
        // that posts and then raises its flag is covered by this extra pass.
        dispatcher_->drain();
    }
    std::unique_ptr<Dispatcher> dispatcher_;
};

TEST_F(DispatcherTest, OnTheMainThreadActionsRunAtOnceAndFromWorkersOnTheNextDrain) {
    const auto mainId = std::this_thread::get_id();
    EXPECT_TRUE(Dispatcher::isMainThread());
    int ran = 0;
    Dispatcher::InvokeAsync([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    std::thread::id ranOn;
    bool workerSawMain = true;
    std::thread worker([&] {
        workerSawMain = Dispatcher::isMainThread();
        Dispatcher::InvokeAsync([&] {
            ranOn = std::this_thread::get_id();
            ++ran;
        });
    });
    // After the join the action is certainly queued and workerSawMain can be read without a lock,
    // yet ran is still 1 because nothing has drained.
    worker.join();
    EXPECT_FALSE(workerSawMain);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Dispatcher::pendingCount(), 1u);
    dispatcher_->drain();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(ranOn, mainId);
    EXPECT_EQ(Dispatcher::pendingCount(), 0u);
}

TEST_F(DispatcherTest, EachWorkersActionsRunInTheOrderTheyWerePosted) {
    constexpr int kWorkers = 4, kEach = 200;
    // One list per worker. The lists are filled by the actions, which run on the draining thread,
    // so they need no lock.
    std::vector<std::vector<int>> seen(kWorkers);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) Dispatcher::InvokeAsync([&, w, i] { seen[w].push_back(i); });
            // Raised only after all 200 posts, so a count of 4 means that all 800 actions have
            // been queued and the last drain in drainUntil can finish them.
            ++finished;
        });
    drainUntil([&] { return finished.load() == kWorkers; });
    for (auto& t : workers) t.join();
    // Order is promised per worker only; actions of different workers may interleave freely.
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[w][i], i);
    }
}

TEST_F(DispatcherTest, ActionsPostedDuringADrainRunOnTheNextOne) {
    std::atomic<bool> second{false};
    std::thread poster;
    std::thread first([&] {
        Dispatcher::InvokeAsync([&] {
            // Posted from a worker while this drain holds the queue.
            poster = std::thread([&] { Dispatcher::InvokeAsync([&] { second = true; }); });
        });
    });
    first.join();
    // Runs the first action, which starts the poster thread. Whether or not that thread has posted
    // before the drain ends, its action must not run in this pass.
    dispatcher_->drain();
    EXPECT_FALSE(second.load());
    // The join ensures the second action is queued before the next drain. The thread object was
    // filled in during the drain above, so it is joinable by now.
    poster.join();
    dispatcher_->drain();
    EXPECT_TRUE(second.load());
}

TEST_F(DispatcherTest, AFailingActionEndsTheDrainAndTheRestRunNextFrame) {
    std::vector<int> order;
    std::thread w([&] {
        Dispatcher::InvokeAsync([&] { order.push_back(1); });
        Dispatcher::InvokeAsync([] { throw std::runtime_error("boom"); });
        Dispatcher::InvokeAsync([&] { order.push_back(3); });
    });
    w.join();
    // Has to exist before the drain, as that is where the exception is caught and logged.
    bn::LogCapture log;
    dispatcher_->drain();  // does not throw
    EXPECT_EQ(order, std::vector<int>({1}));
    EXPECT_TRUE(log.contains("boom"));
    dispatcher_->drain();
    // The throwing action was used up by the first drain and is not tried again; the second drain
    // starts with the action after it.
    EXPECT_EQ(order, std::vector<int>({1, 3}));
}

TEST_F(DispatcherTest, InvokeFromAWorkerWaitsForTheMainThreadEvenWhenTheActionFails) {
    std::atomic<int> stage{0};
    int value = 0;
    std::thread w([&] {
        // Blocks this worker until the main thread, looping in drainUntil below, has run the
        // action.
        Dispatcher::Invoke([&] { value = 7; });
        stage = value == 7 ? 1 : -1;  // the action has run before Invoke returned
        // The exception must stay on the main thread's side. If it came back out of Invoke it
        // would leave the thread function and end the program through std::terminate.
        Dispatcher::Invoke([] { throw std::runtime_error("action failed"); });
        stage = 2;
    });
    bn::LogCapture log;
    // Also stops on a negative stage, so a value that was not yet written shows up as a failed
    // check on stage.
    drainUntil([&] { return stage.load() == 2 || stage.load() < 0; });
    w.join();
    EXPECT_EQ(stage.load(), 2);
    int direct = 0;
    // On the main thread the action has to run directly: waiting for a drain would block the very
    // thread that drains.
    Dispatcher::Invoke([&] { direct = 1; });
    EXPECT_EQ(direct, 1);
}

TEST_F(DispatcherTest, OnlyTheFirstDispatcherIsTheInstanceAndItsEndClearsIt) {
    {
        Dispatcher second;
        EXPECT_FALSE(second.isInstance());
        EXPECT_EQ(Dispatcher::instance(), dispatcher_.get());
    }
    // The second dispatcher has been destroyed by now, and its end must not clear an instance that
    // it never was.
    EXPECT_TRUE(Dispatcher::instanceExists());
    dispatcher_.reset();
    EXPECT_FALSE(Dispatcher::instanceExists());
    // Without an instance queued work waits.
    bool ran = false;
    // Posting works without an instance; the action is kept in the queue.
    std::thread w([&] { Dispatcher::InvokeAsync([&] { ran = true; }); });
    w.join();
    // With no instance there is nothing to drain through, so the action stays queued.
    Dispatcher::drainInstance();
    EXPECT_FALSE(ran);
    // The new dispatcher takes over the waiting queue. It is also needed by TearDown, which drains
    // through this pointer.
    dispatcher_ = std::make_unique<Dispatcher>();
    dispatcher_->drain();
    EXPECT_TRUE(ran);
}

// ---- futures ----

struct Recorder {
    // Entries are kept in order of arrival, so comparing the whole list checks order, repeats and
    // absent calls together.
    std::vector<std::string> calls;
    void success(IFuture<int>& f) { calls.push_back("success:" + std::to_string(f.value())); }
    void failure(IFuture<int>& f) { calls.push_back("error:" + kesto::errorMessage(f.error())); }
    void complete(IFuture<int>&) { calls.push_back("complete"); }
};

using FutureTest = DispatcherTest;

TEST_F(FutureTest, AccessorsAndCompletionsAreRefusedOutsideTheirStates) {
    auto pending = Future<int>::create();
    auto success = Future<int>::create();
    success->Assign(1);
    auto error = Future<int>::create();
    error->Fail(std::runtime_error("e"));
    // Keeps the worker spinning so that its future stays in Processing while the table below is
    // checked.
    std::atomic<bool> release{false};
    auto processing = Future<int>::create();
    processing->Process([&] {
        while (!release.load()) std::this_thread::yield();
        return 5;
    });
    struct Row {
        const char* name;
        std::shared_ptr<Future<int>> f;
        FutureState state;
    };
    for (const Row& r :
         {Row{"pending", pending, FutureState::Pending}, Row{"processing", processing, FutureState::Processing},
          Row{"success", success, FutureState::Success}, Row{"error", error, FutureState::Error}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.f->state(), r.state);
        // Returns the text of the logic_error thrown by fn, or a text that matches none of the
        // expected messages when nothing is thrown.
        auto message = [](auto fn) {
            try {
                fn();
            } catch (const std::logic_error& e) {
                return std::string(e.what());
            }
            return std::string("no failure");
        };
        if (r.state != FutureState::Success) {
            EXPECT_EQ(message([&] { r.f->value(); }), "value is not available unless state is Success.");
        }
        if (r.state != FutureState::Error) {
            EXPECT_EQ(message([&] { r.f->error(); }), "error is not available unless state is Error.");
        }
        // A pending future would accept these completions and change state, so only the other
        // three rows go on.
        if (r.state == FutureState::Pending) continue;
        EXPECT_EQ(message([&] { r.f->Assign(2); }),
                  "Cannot assign a value to a future that isn't in the Pending state.");
        EXPECT_EQ(message([&] { r.f->Fail(std::runtime_error("x")); }),
                  "Cannot fail future that isn't in the Pending state.");
        EXPECT_EQ(message([&] { r.f->Process([] { return 3; }); }),
                  "Cannot process a future that isn't in the Pending state.");
    }
    // Lets the worker finish before the flag it reads by reference goes out of scope.
    release = true;
    drainUntil([&] { return processing->state() == FutureState::Success; });
    // Still 5 from the worker: the refused Assign(2) and Fail left no trace.
    EXPECT_EQ(processing->value(), 5);
}

TEST_F(FutureTest, CallbacksRunInOrderOnceEachAndOnlyForTheirOutcome) {
    Recorder r;
    auto f = Future<int>::create();
    f->OnSuccess({&r, &Recorder::success})
        .OnSuccess({&r, &Recorder::success})  // the same operation of the same object: once
        .OnError({&r, &Recorder::failure})
        .OnComplete({&r, &Recorder::complete});
    int lambdaCalls = 0;
    // Two lambdas are never treated as the same callback, even with equal bodies, so both count.
    f->OnSuccess([&](IFuture<int>&) { ++lambdaCalls; }).OnSuccess([&](IFuture<int>&) { ++lambdaCalls; });
    f->Assign(4);  // on the main thread: delivered before Assign returns
    EXPECT_EQ(r.calls, (std::vector<std::string>{"success:4", "complete"}));
    EXPECT_EQ(lambdaCalls, 2);

    r.calls.clear();
    // The future is already finished, so a callback for the matching outcome runs during
    // registration, and one for the other outcome is dropped. Having been registered earlier does
    // not stop it from running again.
    f->OnError({&r, &Recorder::failure});
    f->OnSuccess({&r, &Recorder::success});
    f->OnComplete({&r, &Recorder::complete});
    EXPECT_EQ(r.calls, (std::vector<std::string>{"success:4", "complete"}));

    Recorder e;
    auto g = Future<int>::create();
    g->OnSuccess({&e, &Recorder::success}).OnComplete({&e, &Recorder::complete}).OnError({&e, &Recorder::failure});
    g->Fail(std::runtime_error("nope"));
    // Delivery follows registration across the kinds: OnComplete was added before OnError, so
    // "complete" comes first.
    EXPECT_EQ(e.calls, (std::vector<std::string>{"complete", "error:nope"}));
    e.calls.clear();
    g->OnSuccess({&e, &Recorder::success});
    EXPECT_TRUE(e.calls.empty());
}

TEST_F(FutureTest, ProcessRunsOnAWorkerAndDeliversOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id workedOn, deliveredOn;
    auto ok = Future<int>::create();
    auto bad = Future<int>::create();
    std::vector<std::string> events;
    ok->OnSuccess([&](IFuture<int>& f) {
        deliveredOn = std::this_thread::get_id();
        events.push_back("ok " + std::to_string(f.value()));
    });
    bad->OnError([&](IFuture<int>& f) { events.push_back("bad " + kesto::errorMessage(f.error())); });
    ok->Process([&] {
        workedOn = std::this_thread::get_id();
        return 21 * 2;
    });
    // An exception thrown by the work turns into the Error state and is handed to OnError.
    bad->Process([]() -> int { throw std::runtime_error("worker failed"); });
    // The callbacks run inside the drains on this thread, so events can be polled without a lock.
    drainUntil([&] { return events.size() == 2; });
    EXPECT_NE(workedOn, mainId);
    EXPECT_EQ(deliveredOn, mainId);
    // The two workers may finish in either order.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"bad worker failed", "ok 42"}));
    EXPECT_EQ(ok->state(), FutureState::Success);
    EXPECT_EQ(bad->state(), FutureState::Error);
}

TEST_F(FutureTest, CompletedFromAWorkerTheCallbacksWaitForTheDrain) {
    Recorder r;
    auto f = Future<int>::create();
    f->OnComplete({&r, &Recorder::complete});
    std::thread w([&] { f->Assign(9); });
    w.join();
    // Assign changes the state at once on the worker; only the callbacks wait for the main thread.
    EXPECT_EQ(f->state(), FutureState::Success);
    EXPECT_TRUE(r.calls.empty());
    dispatcher_->drain();
    EXPECT_EQ(r.calls, std::vector<std::string>{"complete"});
    // A callback added on a worker to a finished future also runs on the main thread.
    std::thread w2([&] { f->OnSuccess({&r, &Recorder::success}); });
    w2.join();
    EXPECT_EQ(r.calls.size(), 1u);
    dispatcher_->drain();
    EXPECT_EQ(r.calls.back(), "success:9");
}

// ---- message centre ----

struct Listener {
    // Not owned. Several listeners write to the same list, which makes the order between them
    // visible.
    std::vector<std::string>* log;
    std::string name;
    void OnMessage(const Message& m) { log->push_back(name + ":" + m.ID); }
    // A second method on the same object, to show that observers are told apart by method as well
    // as by object.
    void Other(const Message& m) { log->push_back(name + ".other:" + m.ID); }
};

// Works on the shared manager, the one the static Post delivers to. Clearing it on both sides
// keeps observers that point at a finished test's locals from being called by a later one.
class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { mm.clear(); }
    void TearDown() override { mm.clear(); }
    MessageManager& mm = MessageManager::main();
    std::vector<std::string> calls;
};

TEST_F(MessageManagerTest, ObserversRunInTheOrderAddedWithTheMessage) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    mm.AddObserver("Test.Ping", {&a, &Listener::OnMessage});
    mm.AddObserver("Test.Ping", {&b, &Listener::OnMessage});
    mm.AddObserver("Test.Ping", {&a, &Listener::Other});
    // Held until the end of the test, so the sender is still alive when the observer looks at it.
    auto owner = std::make_shared<int>(1);
    std::any got;
    bool senderAlive = false;
    mm.AddObserver("Test.Ping", [&](const Message& m) {
        got = m.data->at("level");
        senderAlive = !m.sender.expired();
    });
    bn::LogCapture log;
    // Post delivers before it returns, so the results can be checked on the following lines.
    MessageManager::Post("Test.Ping", owner, kesto::MessageData{{"level", 3}});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Test.Ping", "b:Test.Ping", "a.other:Test.Ping"}));
    EXPECT_EQ(std::any_cast<int>(got), 3);
    EXPECT_TRUE(senderAlive);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"MessageManager:Posting Notification [Test.Ping]",
                                                     "MessageManager:Notification posted!"}));
}

TEST_F(MessageManagerTest, UnobservedAndEmptyIdsAreDroppedQuietly) {
    bn::LogCapture log;
    mm.PostNotification(std::string(kesto::MessageIds::AdvertisementManagerShowBanner));
    // Just the opening line is logged; the closing "posted!" line appears only when there was
    // someone to deliver to.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"MessageManager:Posting Notification [AdvertisementManager.ShowBanner]"});
    log.clear();
    Listener a{&calls, "a"};
    mm.AddObserver("Test.Empty", {&a, &Listener::OnMessage});
    mm.RemoveObserver("Test.Empty", {&a, &Listener::OnMessage});
    mm.PostNotification("Test.Empty");
    EXPECT_EQ(log.lines().size(), 1u);  // an emptied list counts as no observer
    log.clear();
    mm.PostNotification("");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageManagerTest, AFreshlyBuiltObserverRemovesTheLastEqualOne) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    // Such an observer is identified by its object and name. The function is not compared, so a
    // different tag still makes an equal observer.
    auto named = [&](const char* tag) {
        return MessageObserver(&b, "Named", [this, tag](const Message&) { calls.push_back(tag); });
    };
    mm.AddObserver("T", {&a, &Listener::OnMessage});
    mm.AddObserver("T", {&b, &Listener::OnMessage});
    mm.AddObserver("T", named("named1"));
    mm.AddObserver("T", {&a, &Listener::OnMessage});
    mm.AddObserver("T", named("named2"));

    mm.RemoveObserver("T", MessageObserver(&a, &Listener::OnMessage));  // the later one of a
    mm.RemoveObserver("T", named("whatever"));                          // same object, same name
    mm.RemoveObserver("T", MessageObserver(&a, &Listener::Other));      // never added
    mm.RemoveObserver("T", [](const Message&) {});                      // a new lambda equals nothing
    mm.RemoveObserver("Unknown", {&a, &Listener::OnMessage});
    mm.PostNotification("T");
    // The list was a, b, named1, a, named2. The removals took the second a and named2, and the
    // last three matched nothing, so the first three remain in order.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:T", "b:T", "named1"}));
}

TEST_F(MessageManagerTest, ListChangesDuringAPostApplyFromTheNextPost) {
    Listener b{&calls, "b"};
    // Declared before it is assigned so that the callback can capture it by reference and remove
    // itself.
    MessageObserver self;
    self = MessageObserver(&calls, "Self", [&](const Message&) {
        calls.push_back("self");
        mm.RemoveObserver("T", self);
        mm.AddObserver("T", {&b, &Listener::OnMessage});
    });
    mm.AddObserver("T", self);
    mm.AddObserver("T", [&](const Message&) { calls.push_back("second"); });
    mm.PostNotification("T");
    // The running post keeps to the list it started with: "second" still gets its turn after the
    // removal, and b, added meanwhile, does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    calls.clear();
    mm.PostNotification("T");
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "b:T"}));
}

TEST_F(MessageManagerTest, AFailingObserverStopsTheDeliveryAndReachesThePoster) {
    mm.AddObserver("T", [&](const Message&) { calls.push_back("first"); });
    mm.AddObserver("T", [](const Message&) { throw std::runtime_error("observer failed"); });
    mm.AddObserver("T", [&](const Message&) { calls.push_back("third"); });
    // Unlike a drain, which logs a failure, a post lets the exception through to its caller, and
    // the observers after the failing one are skipped.
    EXPECT_THROW(mm.PostNotification("T"), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(MessageIdsTest, IdsAreUniqueComponentSeparatorAction) {
    // A set drops duplicates, so equal sizes mean that no ID occurs twice.
    std::set<std::string_view> unique(kesto::MessageIds::All.begin(), kesto::MessageIds::All.end());
    EXPECT_EQ(unique.size(), kesto::MessageIds::All.size());
    for (auto id : kesto::MessageIds::All) {
        // "Component.Action", or the bonus prompt's "Component::action"
        const bool colons = id.find("::") != id.npos;
        const std::string_view sep = colons ? "::" : ".";
        auto at = id.find(sep);
        // Both sides of the separator must be non-empty and no further dot may follow. In
        // "CMPManager.InitFailed" the dot is at 10 and the action starts at 11, below the length
        // of 21.
        EXPECT_TRUE(at != std::string_view::npos && at > 0 && at + sep.size() < id.size() &&
                    id.find('.', at + sep.size()) == id.npos)
            << id;
    }
    for (auto id : {"AnalyticsManager.TrackShowRatePopup", "AnalyticsManager.TrackIAP", "CMPManager.InitCompleted",
                    "CMPManager.InitFailed", "BonusRateManager::bonus_success"})
        EXPECT_EQ(unique.count(id), 1u) << id;
}

// A sender that is an engine object is held by its generation-checked handle: receivers see the
// component while it lives and nothing once it is destroyed, even when its slot is reused.
TEST_F(MessageManagerTest, AnEngineObjectSenderResolvesWhileAliveAndIsNoneAfterDestruction) {
    bn::Engine::reset();
    bn::GameObject* go = bn::GameObject::create("Poster");
    auto* poster = go->addComponent<bn::Behaviour>();
    // Copies of the messages, kept beyond the post so that their senders can be looked up again
    // later.
    std::vector<Message> kept;
    mm.AddObserver("Test.Sender", [&](const Message& m) { kept.push_back(m); });
    MessageManager::Post("Test.Sender", poster);
    MessageManager::Post("Test.Sender", go);
    MessageManager::Post("Test.Sender");
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].sender.as<bn::Behaviour>(), poster);
    EXPECT_EQ(kept[0].sender.as<bn::GameObject>(), nullptr) << "a sender of another class is not handed out";
    EXPECT_EQ(kept[1].sender.as<bn::GameObject>(), go);
    EXPECT_FALSE(kept[0].sender.expired());
    EXPECT_TRUE(kept[2].sender.expired());
    EXPECT_EQ(kept[2].sender.object(), nullptr);

    // Destroying the object takes its component along, so the senders of the first two messages
    // both have to vanish.
    bn::Engine::get().destroyImmediate(go);
    for (int i = 0; i < 4; ++i) bn::GameObject::create("Reuse" + std::to_string(i));  // take the freed slots again
    EXPECT_EQ(kept[0].sender.object(), nullptr);
    EXPECT_EQ(kept[1].sender.object(), nullptr);
    EXPECT_TRUE(kept[0].sender.expired());
    bn::Engine::reset();
}

}  // namespace
