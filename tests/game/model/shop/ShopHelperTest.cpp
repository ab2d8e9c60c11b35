/*
 * Drives the shop's coin balance through a table of changes and checks four results for each: the
 * returned bool, the stored balance, the update signal and the log. An accepted change sends one
 * signal and logs no warning; a refused one leaves the balance alone, sends nothing and logs one
 * warning. Init has to supply the player record and the bus before any change is made.
 */
#include "game/model/shop/ShopHelper.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/model/signals/CoinAmountUpdateSignal.h"
#include "tests/support/DiSignalRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using Signals::CoinAmountUpdateSignal;
using UI::PopUp::Shop::ShopHelper;

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();

TEST(ShopHelper, ChangesTheBalanceWithinItsRangeAndRefusesTheRest)
{
    struct Case {
        const char* name;
        int balance;
        // Wraps the call, so that rows using AddCoin and MinusCoin with int or float amounts fit
        // in one table.
        std::function<bool(ShopHelper&)> change;
        bool accepted;
        int balanceAfter;
    };
    // Prices lose their fraction before they are charged: 14.9 becomes 14 and leaves 6 of 20,
    // while 0.9 becomes 0 and is accepted even on an empty balance. NaN, infinity and 3e9 have no
    // int value, and converting them would be undefined behaviour, so they have to be refused
    // before the cast.
    const Case cases[] = {
        {"a picked coin", 0, [](ShopHelper& s) { return s.AddCoin(1); }, true, 1},
        {"a price is truncated to whole coins", 20, [](ShopHelper& s) { return s.MinusCoin(14.9f); }, true, 6},
        {"a purchase that takes every coin", 250, [](ShopHelper& s) { return s.MinusCoin(250); }, true, 0},
        {"a price below one coin costs nothing", 0, [](ShopHelper& s) { return s.MinusCoin(0.9f); }, true, 0},
        {"a purchase the balance cannot pay", 200, [](ShopHelper& s) { return s.MinusCoin(250); }, false, 200},
        {"a negative amount below zero", 3, [](ShopHelper& s) { return s.AddCoin(-5); }, false, 3},
        {"a negative amount within the balance", 10, [](ShopHelper& s) { return s.AddCoin(-4); }, true, 6},
        {"an amount past the integer limit", IntMax - 1, [](ShopHelper& s) { return s.AddCoin(2); }, false, IntMax - 1},
        {"up to the integer limit", IntMax - 1, [](ShopHelper& s) { return s.AddCoin(1); }, true, IntMax},
        {"a damaged negative balance may rise", -3, [](ShopHelper& s) { return s.AddCoin(2); }, true, -1},
        {"a negative price", 50, [](ShopHelper& s) { return s.MinusCoin(-10); }, false, 50},
        {"a price that is not a number", 50, [](ShopHelper& s) { return s.MinusCoin(std::nanf("")); }, false, 50},
        {"an infinite price", 50, [](ShopHelper& s) { return s.MinusCoin(INFINITY); }, false, 50},
        {"a price past the integer range", IntMax, [](ShopHelper& s) { return s.MinusCoin(3e9f); }, false, IntMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Record, bus and recorder are new for each row, so the expected counts are absolute and
        // no balance leaks into the next row.
        auto player = std::make_shared<GameData::UserLocalData>();
        player->CoinArchived = c.balance;
        auto bus = std::make_shared<Engine::SignalBus>();
        bus->DeclareSignal<CoinAmountUpdateSignal>();
        Engine::Testing::SignalRecorder<CoinAmountUpdateSignal> updates(*bus);
        ShopHelper shop;
        shop.Init(player, bus);
        Engine::LogCapture log;

        EXPECT_EQ(c.change(shop), c.accepted);
        EXPECT_EQ(player->CoinArchived, c.balanceAfter);
        // Acceptance alone decides this, so a purchase that costs 0 coins still announces an
        // update.
        EXPECT_EQ(updates.Count(), c.accepted ? 1u : 0u);
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains("refused")) << log.Lines(Engine::LogType::Warning).front();
        }
    }
}

TEST(ShopHelper, AChangeBeforeTheInjectionIsAProgrammingError)
{
    ShopHelper shop;
    EXPECT_THROW(shop.AddCoin(1), Engine::InvalidOperationException);
    // Reading is more lenient than changing: without a player record the balance is 0 and nothing
    // is thrown.
    EXPECT_EQ(shop.Balance(), 0);
}

} // namespace
