/*
 * Checks that a signal bus calls its handlers inside Fire, in the order they subscribed; most
 * tests let handlers push strings into a list and compare it with the order expected. A type must
 * be declared before it is fired or subscribed to, so the fixture declares two and leaves a third
 * out for the error test. Several tests change the bus while it is delivering: handlers fire
 * again, subscribe, unsubscribe, throw or release the bus itself. Others end subscriptions through
 * scoped handles and lifetime tokens instead of explicit calls.
 */
#include "engine/di/SignalBus.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "tests/support/DiSignalRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using ::testing::HasSubstr;

namespace {

struct CoinAmountUpdateSignal {
    // The default is what listeners receive from a Fire without an argument.
    int coinAmount = 0;
};
struct PlayerStopSignal {};
struct NeverDeclaredSignal {};

// A new fixture is built for each test, so the declarations are repeated in the constructor and no
// handler carries over.
class SignalBusTest : public ::testing::Test {
protected:
    SignalBusTest()
    {
        bus.DeclareSignal<CoinAmountUpdateSignal>();
        bus.DeclareSignal<PlayerStopSignal>();
    }

    SignalBus bus;
    std::vector<std::string> calls;
};

TEST_F(SignalBusTest, HandlersRunInSubscriptionOrderInsideFire)
{
    bus.Subscribe<CoinAmountUpdateSignal>(
        [&](const CoinAmountUpdateSignal& s) { calls.push_back("a" + std::to_string(s.coinAmount)); });
    // A handler may leave out the parameter. It then ignores the payload but keeps its place
    // between the other two.
    bus.Subscribe<CoinAmountUpdateSignal>([&] { calls.push_back("b"); });
    bus.Subscribe<CoinAmountUpdateSignal>(
        [&](const CoinAmountUpdateSignal& s) { calls.push_back("c" + std::to_string(s.coinAmount)); });

    bus.Fire(CoinAmountUpdateSignal{5});
    // The list is complete as soon as Fire returns; nothing is queued for later.
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "b", "c5"}));

    calls.clear();
    bus.Fire<CoinAmountUpdateSignal>(); // a default-made signal
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b", "c0"}));

    bus.Fire<PlayerStopSignal>(); // declared, nobody listens: nothing happens
}

TEST_F(SignalBusTest, FiresNestInsideHandlers)
{
    bus.Subscribe<PlayerStopSignal>([&] {
        calls.push_back("stop1");
        // Runs to its end before this handler returns, so "stop2" has to wait for all the coin
        // calls.
        bus.Fire(CoinAmountUpdateSignal{1});
    });
    bus.Subscribe<PlayerStopSignal>([&] { calls.push_back("stop2"); });
    bus.Subscribe<CoinAmountUpdateSignal>([&](const CoinAmountUpdateSignal& s) {
        calls.push_back("coin" + std::to_string(s.coinAmount));
        // Ends the recursion: 1 fires 2, 2 fires 3, and 3 fires nothing.
        if (s.coinAmount < 3) {
            bus.Fire(CoinAmountUpdateSignal{s.coinAmount + 1}); // the same signal, deeper
        }
    });

    bus.Fire<PlayerStopSignal>();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop1", "coin1", "coin2", "coin3", "stop2"}));
}

// Changes made by a handler while the bus is delivering: which handlers run in that fire and the next.
struct MutationCase {
    // Printed when a comparison fails, since the generated test names carry only a number.
    const char* name;
    // Subscribes handlers "a", "b", "c" (in that order) and returns nothing; `mutate` runs inside "b".
    std::function<void(SignalBus&, std::vector<SignalSubscription>&, std::vector<std::string>&,
                       std::vector<ScopedSignalSubscription>&)>
        mutate;
    // The calls of the fire during which mutate runs.
    std::vector<std::string> firstFire;
    // The calls of the next fire, in which mutate does not run again, so they show the settled
    // state.
    std::vector<std::string> secondFire;
};

class SignalBusMutationTest : public ::testing::TestWithParam<MutationCase> {};

TEST_P(SignalBusMutationTest, ChangesDuringAFireAreSafeAndTakeEffectAsDocumented)
{
    const MutationCase& param = GetParam();
    SignalBus bus;
    bus.DeclareSignal<PlayerStopSignal>();
    std::vector<std::string> calls;
    // Three inactive handles from the start, so that each slot exists before it is filled; 0, 1
    // and 2 stand for "a", "b" and "c".
    std::vector<SignalSubscription> subs(3);
    std::vector<ScopedSignalSubscription> scoped;
    // Limits mutate to the first fire. Where "b" stays subscribed it runs again in the second, and
    // there a repeated Unsubscribe would throw, or one more handler would be added.
    bool mutated = false;

    subs[0] = bus.Subscribe<PlayerStopSignal>([&] { calls.push_back("a"); });
    subs[1] = bus.Subscribe<PlayerStopSignal>([&] {
        calls.push_back("b");
        if (!mutated) {
            mutated = true;
            param.mutate(bus, subs, calls, scoped);
        }
    });
    subs[2] = bus.Subscribe<PlayerStopSignal>([&] { calls.push_back("c"); });

    bus.Fire<PlayerStopSignal>();
    EXPECT_EQ(calls, param.firstFire) << param.name;
    // Emptied between the fires, so that each list is compared on its own.
    calls.clear();
    bus.Fire<PlayerStopSignal>();
    EXPECT_EQ(calls, param.secondFire) << param.name;
}

// Read the lists from the place of "b": when mutate runs, "a" is done and "c" is still to come.
// Removing "c" therefore shows in the first fire already, removing "a" only in the second, and a
// handler added here is first heard in the second. The last argument builds names such as "Case0",
// because a test name may not hold the spaces and colons of the case names.
INSTANTIATE_TEST_SUITE_P(
    SignalBus, SignalBusMutationTest,
    ::testing::Values(MutationCase{"unsubscribe itself",
                                   [](SignalBus& bus, auto& subs, auto&, auto&) { bus.Unsubscribe(subs[1]); },
                                   {"a", "b", "c"},
                                   {"a", "c"}},
                      MutationCase{"unsubscribe a later handler: it is skipped at once",
                                   [](SignalBus& bus, auto& subs, auto&, auto&) { bus.Unsubscribe(subs[2]); },
                                   {"a", "b"},
                                   {"a", "b"}},
                      MutationCase{"unsubscribe an earlier handler that already ran",
                                   [](SignalBus& bus, auto& subs, auto&, auto&) { bus.Unsubscribe(subs[0]); },
                                   {"a", "b", "c"},
                                   {"b", "c"}},
                      MutationCase{"unsubscribe every handler, itself included",
                                   [](SignalBus& bus, auto& subs, auto&, auto&) {
                                       // Removes "b" while its own body is running and "c" before
                                       // its turn. The first fire ends after "b", and the second
                                       // finds nobody.
                                       for (auto& sub : subs) {
                                           bus.TryUnsubscribe(sub);
                                       }
                                   },
                                   {"a", "b"},
                                   {}},
                      MutationCase{"subscribe a new handler: it waits for the next fire",
                                   [](SignalBus& bus, auto&, auto& calls, auto&) {
                                       // Takes the test's list by reference, so the handler can
                                       // still use it after mutate has returned.
                                       bus.Subscribe<PlayerStopSignal>([&calls] { calls.push_back("d"); });
                                   },
                                   {"a", "b", "c"},
                                   {"a", "b", "c", "d"}},
                      MutationCase{"unsubscribe and subscribe again: the new one waits, the old one stops",
                                   [](SignalBus& bus, auto& subs, auto& calls, auto&) {
                                       bus.Unsubscribe(subs[2]);
                                       // This is no swap in place: the new handler goes to the end
                                       // and waits, so the first fire has neither "c" nor "c2".
                                       subs[2] = bus.Subscribe<PlayerStopSignal>([&calls] { calls.push_back("c2"); });
                                   },
                                   {"a", "b"},
                                   {"a", "b", "c2"}},
                      MutationCase{"a scoped subscription made and dropped inside the fire",
                                   [](SignalBus& bus, auto&, auto& calls, auto& scoped) {
                                       scoped.push_back(
                                           bus.SubscribeScoped<PlayerStopSignal>([&calls] { calls.push_back("s"); }));
                                       // Destroying the handle ends the subscription before the
                                       // delivery goes on, so "s" appears in neither list.
                                       scoped.clear();
                                   },
                                   {"a", "b", "c"},
                                   {"a", "b", "c"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SignalBusTest, UndeclaredSignalsAreErrorsNamingTheType)
{
    // Runs an action that has to throw, and checks that the message names both the signal type and
    // the failed operation. Another kind of exception passes through and fails the test.
    auto expectError = [](const std::function<void()>& action, const char* type, const char* verb) {
        try {
            action();
            // Returns from this lambda only, so the checks after the failed one still run.
            FAIL() << "expected an error for " << verb;
        } catch (const InvalidOperationException& e) {
            EXPECT_THAT(e.what(), HasSubstr(type)) << verb;
            EXPECT_THAT(e.what(), HasSubstr(verb));
        }
    };
    expectError([&] { bus.Fire<NeverDeclaredSignal>(); }, "NeverDeclaredSignal", "Fire");
    expectError([&] { bus.Subscribe<NeverDeclaredSignal>([] {}); }, "NeverDeclaredSignal", "Subscribe");
    // The fixture has declared this type already, so one more call is the second declaration.
    expectError([&] { bus.DeclareSignal<PlayerStopSignal>(); }, "PlayerStopSignal", "declared twice");
    EXPECT_FALSE(bus.IsDeclared<NeverDeclaredSignal>());
    EXPECT_TRUE(bus.IsDeclared<PlayerStopSignal>());
}

TEST_F(SignalBusTest, UnsubscribeThrowsForAnInactiveHandlerWhileTryUnsubscribeIgnoresIt)
{
    auto sub = bus.Subscribe<PlayerStopSignal>([&] { calls.push_back("x"); });
    EXPECT_EQ(bus.SubscriberCount<PlayerStopSignal>(), 1u);
    bus.Unsubscribe(sub);
    EXPECT_EQ(bus.SubscriberCount<PlayerStopSignal>(), 0u);
    // The handle still exists after the removal but no longer stands for an active handler, so
    // using it again is an error.
    EXPECT_THROW(bus.Unsubscribe(sub), InvalidOperationException);
    // A handle made by default never belonged to a subscription and is treated the same way.
    EXPECT_THROW(bus.Unsubscribe(SignalSubscription()), InvalidOperationException);
    EXPECT_FALSE(bus.TryUnsubscribe(sub));
    EXPECT_FALSE(bus.TryUnsubscribe(SignalSubscription()));
    bus.Fire<PlayerStopSignal>();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalBusTest, ScopedSubscriptionsAndLifetimeTokensEndHandlersWithTheirOwner)
{
    {
        ScopedSignalSubscription scoped = bus.SubscribeScoped<PlayerStopSignal>([&] { calls.push_back("scoped"); });
        // The move hands the subscription over: the source goes inactive at once, and the handler
        // now ends with the new handle at the close of the block.
        ScopedSignalSubscription moved = std::move(scoped);
        EXPECT_FALSE(scoped.IsActive());
        EXPECT_TRUE(moved.IsActive());
        bus.Fire<PlayerStopSignal>();
    }
    // Both handles are gone by now, so this fire adds nothing and the list keeps its single entry.
    bus.Fire<PlayerStopSignal>();
    EXPECT_EQ(calls, (std::vector<std::string>{"scoped"}));

    calls.clear();
    auto owner = std::make_unique<Lifetime>();
    // The returned subscription is not kept; the token alone decides how long the handler stays.
    bus.Subscribe<PlayerStopSignal>(owner->Token(), [&] { calls.push_back("owned"); });
    bus.Fire<PlayerStopSignal>();
    owner.reset(); // the owner is destroyed without unsubscribing
    // The count leaves out the ended handler right away, without waiting for another fire.
    EXPECT_EQ(bus.SubscriberCount<PlayerStopSignal>(), 0u);
    bus.Fire<PlayerStopSignal>();
    EXPECT_EQ(calls, (std::vector<std::string>{"owned"}));
}

TEST(SignalBus, ScopedSubscriptionOutlivingItsBusIsHarmless)
{
    // Stands outside the block, so it is destroyed after the bus.
    ScopedSignalSubscription scoped;
    {
        SignalBus bus;
        bus.DeclareSignal<PlayerStopSignal>();
        scoped = bus.SubscribeScoped<PlayerStopSignal>([] {});
        EXPECT_TRUE(scoped.IsActive());
    }
    // The handle notices that its bus is gone, and Reset then has nothing left to remove.
    EXPECT_FALSE(scoped.IsActive());
    scoped.Reset();
}

TEST_F(SignalBusTest, AThrowingHandlerLeavesFireAndTheBusStaysConsistent)
{
    // Filled only after the first handler is subscribed. That handler captures it by reference, so
    // at the time of the fire it sees the real handle and not the empty one.
    SignalSubscription later;
    bus.Subscribe<PlayerStopSignal>([&] {
        calls.push_back("thrower");
        bus.Unsubscribe(later); // removal deferred by the running fire
        throw std::runtime_error("handler failed");
    });
    later = bus.Subscribe<PlayerStopSignal>([&] { calls.push_back("later"); });

    EXPECT_THROW(bus.Fire<PlayerStopSignal>(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower"}));
    // Only the thrower is left: the removal it asked for took effect although the exception cut
    // the fire short.
    EXPECT_EQ(bus.SubscriberCount<PlayerStopSignal>(), 1u);
    EXPECT_FALSE(bus.TryUnsubscribe(later));
}

TEST(SignalBus, DroppingTheLastOwnerOfTheBusInsideAHandlerDoesNotBreakTheFire)
{
    auto bus = std::make_shared<SignalBus>();
    bus->DeclareSignal<PlayerStopSignal>();
    std::vector<std::string> calls;
    // The handler empties the shared pointer in the middle of the fire, so the calls go through a
    // plain pointer that stays unchanged.
    auto* raw = bus.get();
    raw->Subscribe<PlayerStopSignal>([&] {
        calls.push_back("first");
        // Capturing by reference matters here: a copy inside the handler would be another owner,
        // and this reset would not drop the last one.
        bus.reset(); // e.g. the container that held the bus is released by a handler
    });
    raw->Subscribe<PlayerStopSignal>([&] { calls.push_back("second"); });
    // The bus has no owner left once this returns, so the pointer must not be used afterwards.
    raw->Fire<PlayerStopSignal>();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SignalBusTest, RecorderFixtureSeesEveryFiredPayload)
{
    Testing::SignalRecorder<CoinAmountUpdateSignal> coins(bus);
    bus.Fire(CoinAmountUpdateSignal{10});
    bus.Fire(CoinAmountUpdateSignal{20});
    // Stops the test on a wrong count, because the lines below read entries by index.
    ASSERT_EQ(coins.Count(), 2u);
    EXPECT_EQ(coins.Signals()[0].coinAmount, 10);
    EXPECT_EQ(coins.Last().coinAmount, 20);
}

} // namespace
