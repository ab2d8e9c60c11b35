/*
 * Funnels both coin operations into Change, which applies a signed delta to the player's record
 * and then fires the signal. MinusCoin screens its float price first; AddCoin passes its amount
 * straight on.
 */
#include "game/model/shop/ShopHelper.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/model/signals/CoinAmountUpdateSignal.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace UI::PopUp::Shop {

namespace {

std::string Text(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void ShopHelper::Init(std::shared_ptr<GameData::UserLocalData> data, std::shared_ptr<Engine::SignalBus> bus)
{
    localData = std::move(data);
    signalBus = std::move(bus);
}

int ShopHelper::Balance() const
{
    return localData ? localData->CoinArchived : 0;
}

bool ShopHelper::Change(long long delta, const char* operation, double requested)
{
    if (!localData) {
        throw Engine::InvalidOperationException(std::string("ShopHelper.") + operation + " before its Init");
    }
    const long long balance = localData->CoinArchived;
    // Summed in long long, so 2147483647 + 1 shows up as 2147483648 and is refused instead of
    // overflowing.
    const long long result = balance + delta;
    // A balance that is already below zero (a damaged record) may still rise.
    const bool belowZero = result < 0 && delta < 0;
    // From -5, a delta of 3 is accepted and gives -2; from 10, a delta of -14 is refused.
    if (belowZero || result > std::numeric_limits<int>::max()) {
        Engine::Log::Warning(std::string("ShopHelper.") + operation + "(" + Text(requested) +
                             ") refused: the balance of " + std::to_string(balance) + " coins would become " +
                             std::to_string(result));
        return false;
    }
    // Written before the signal fires, so a handler that reads Balance sees the new value.
    localData->CoinArchived = static_cast<int>(result);
    if (signalBus) {
        signalBus->Fire<Signals::CoinAmountUpdateSignal>();
    }
    return true;
}

bool ShopHelper::AddCoin(int amount)
{
    return Change(amount, "AddCoin", amount);
}

bool ShopHelper::MinusCoin(float amount)
{
    // Rejects NaN and infinities before the integer cast; the bound is 2 to the 31st because a
    // float cannot hold 2147483647 exactly.
    if (!std::isfinite(amount) || amount < 0 || amount >= 2147483648.0f) {
        Engine::Log::Warning("ShopHelper.MinusCoin(" + Text(amount) +
                             ") refused: a price is a number of coins from 0 to " +
                             std::to_string(std::numeric_limits<int>::max()));
        return false;
    }
    return Change(-static_cast<long long>(std::trunc(amount)), "MinusCoin", amount);
}

} // namespace UI::PopUp::Shop
