#pragma once

#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>

namespace UI::PopUp::Shop {

// The one place that changes the coin balance (the player's CoinArchived), one for the application. Each change
// fires CoinAmountUpdateSignal. The balance stays a whole number from 0 to the integer limit: a change that
// would take it below zero or past the limit, and a price that is not a number of coins, are refused: nothing
// changes, no signal fires, the call returns false and one warning names the refused value. Main thread only.
class ShopHelper {
public:
    using InjectInit = Engine::Inject<GameData::UserLocalData, Engine::SignalBus>;

    // Keeps the player's record and the signal bus (injected).
    void Init(std::shared_ptr<GameData::UserLocalData> localData, std::shared_ptr<Engine::SignalBus> signalBus);

    // Adds `amount` coins (the coins picked up, a level's reward, the store's coin advert).
    bool AddCoin(int amount);
    // Pays `amount`, truncated toward zero to whole coins (14.9 costs 14); refused when the balance cannot pay it.
    bool MinusCoin(float amount);

    int Balance() const;

private:
    bool Change(long long delta, const char* operation, double requested);

    std::shared_ptr<GameData::UserLocalData> localData;
    std::shared_ptr<Engine::SignalBus> signalBus;
};

} // namespace UI::PopUp::Shop
