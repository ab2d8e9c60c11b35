/*
 * Checks that one installer declares the game's signals on the project bus, and that this bus
 * delivers them as the game expects. The fixture builds a project container, installs the bus,
 * then the game's signals, and resolves the bus for the tests. They cover the declarations, a
 * scene container sharing them, payloads and their defaults, and the order in which nested signals
 * run.
 */
#include "game/model/signals/CasualSignalInstaller.h"
#include "game/model/signals/GameSignals.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "tests/support/DiSignalRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CasualSignalInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = Engine::DiContainer::Create();
        // The bus has to be installed first, because the game's installer declares its signals on
        // it.
        Engine::SignalBusInstaller::Install(*project);
        project->Install<Installers::CasualSignalInstaller>();
        bus = project->Resolve<Engine::SignalBus>();
    }
    void TearDown() override { project->Dispose(); }

    std::shared_ptr<Engine::DiContainer> project;
    std::shared_ptr<Engine::SignalBus> bus;
};

template <class... S> bool AllDeclared(const Engine::SignalBus& bus)
{
    // The fold stops at the first undeclared signal and yields a single bool, so a failure does
    // not tell which type is missing.
    return (bus.IsDeclared<S>() && ...);
}

TEST_F(CasualSignalInstallerTest, DeclaresEveryGameSignalOnTheProjectBus)
{
    using namespace Signals;
    // The extra parentheses keep the commas of the template list from being read by the
    // preprocessor as separate macro arguments.
    EXPECT_TRUE(
        (AllDeclared<GenerateLevelSignal, PlayerMoveSignal, PlayerStopSignal, CoinAmountUpdateSignal, PencilMoveSignal,
                     SetActivePencilSignal, UndoSignal, SetCanDrawSignal, SetStartPositionPencilSignal,
                     UpdateCurrentItemImgInShop, ScrollSnapRectDecorationDoStuffSignal,
                     ScrollSnapRectThemeDoStuffSignal, ChangeCurrentItemSignal, ScrollLevelScreenSignal,
                     StopScrollingBecauseUserTouchSignal, EatCoinSignal, SetGateMoveSignal, SetGateRotateSignal,
                     ShowWinPopupSignal, ShowLosePopupSignal, SetLastTimeShowInterSignal,
                     Application::ApplicationQuitSignal, Ads::AdsShowDoneSignal, ShowNextTutorialSignal>(*bus)));

    // A scene container reaches the same declarations; a second declaration is a bus error.
    auto scene = project->CreateSubContainer();
    EXPECT_TRUE(scene->Resolve<Engine::SignalBus>()->IsDeclared<Signals::ShowWinPopupSignal>());
    // The sub-container finds the parent's bus, where these signals are already declared, so
    // installing them per scene throws. The installer belongs in the project container only.
    EXPECT_THROW(scene->Install<Installers::CasualSignalInstaller>(), Engine::InvalidOperationException);
    scene->Dispose();
}

TEST_F(CasualSignalInstallerTest, PayloadsTravelAndFiringByTypeLeavesThemAtTheirDefaults)
{
    Engine::Testing::SignalRecorder<Signals::EatCoinSignal> coins(*bus);
    Engine::Testing::SignalRecorder<Signals::UpdateCurrentItemImgInShop> items(*bus);
    Engine::Testing::SignalRecorder<Signals::SetStartPositionPencilSignal> pencil(*bus);

    // Fired by type alone, the signal is built with its default values, so the handler receives an
    // amount of 0.
    bus->Fire<Signals::EatCoinSignal>();
    ASSERT_EQ(coins.Count(), 1u);
    EXPECT_EQ(coins.Last().coinAmount, 0);

    bus->Fire(Signals::UpdateCurrentItemImgInShop{12, true});
    EXPECT_EQ(items.Last().itemID, 12);
    EXPECT_TRUE(items.Last().isDecoration);

    bus->Fire(Signals::SetStartPositionPencilSignal{Engine::Vector3{1.5f, -2, 0}});
    EXPECT_EQ(pencil.Last().Value, (Engine::Vector3{1.5f, -2, 0}));

    // Declared but unsubscribed: firing does nothing.
    EXPECT_NO_THROW(bus->Fire(Signals::PencilMoveSignal{}));
}

TEST_F(CasualSignalInstallerTest, AHandlerThatFiresRunsTheOtherSubscribersFirst)
{
    std::vector<std::string> order;
    // Each scoped subscription is kept in a local, because it ends when its owner is destroyed.
    // The order list is declared before them and so outlives the handlers that write to it.
    auto stop = bus->SubscribeScoped<Signals::PlayerStopSignal>([&] { order.push_back("stop"); });
    auto win = bus->SubscribeScoped<Signals::ShowWinPopupSignal>([&] {
        order.push_back("win begins");
        bus->Fire<Signals::PlayerStopSignal>();
        order.push_back("win ends");
    });
    auto second = bus->SubscribeScoped<Signals::ShowWinPopupSignal>([&] { order.push_back("second win handler"); });
    bus->Fire<Signals::ShowWinPopupSignal>();
    // Firing is immediate and nested: "stop" lands between "win begins" and "win ends", and the
    // second win handler waits until the first has returned. A handler that fires must expect the
    // effects before its next line.
    EXPECT_EQ(order, (std::vector<std::string>{"win begins", "stop", "win ends", "second win handler"}));
}

} // namespace
