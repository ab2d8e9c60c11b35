/*
 * Tests the manager's two links to the platform: turning network reachability into a yes or no,
 * and passing the application's quit callback on as a signal. Each test adds the component to a
 * new object and hands it the fixture's bus through Init. Reachability, quit callbacks and scenes
 * are process-wide state, so the fixture resets them around each test.
 */
#include "game/model/managers/ApplicationManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/model/signals/ApplicationQuitSignal.h"
#include "tests/support/DiSignalRecorder.h"

#include <gtest/gtest.h>

using Managers::ApplicationManager;
using Signals::Application::ApplicationQuitSignal;

namespace {

class ApplicationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
        // Declared before a manager exists, so the bus already knows the signal when a quit fires
        // it.
        bus->DeclareSignal<ApplicationQuitSignal>();
    }
    void TearDown() override
    {
        // The override outlives the fixture object; left in place, it would decide the connection
        // state in later tests.
        Engine::Reachability::SetOverride(std::nullopt);
        Engine::Reachability::SetSchedule({});
        Engine::Application::ResetForTests();
        Engine::SceneManager::Reset();
    }

    ApplicationManager& Make()
    {
        auto& manager = Engine::GameObject::Create("ApplicationManager").AddComponent<ApplicationManager>();
        manager.Init(bus);
        return manager;
    }

    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
};

TEST_F(ApplicationManagerTest, AnyReachabilityCountsAsConnected)
{
    ApplicationManager& manager = Make();
    const std::pair<Engine::NetworkReachability, bool> cases[] = {
        {Engine::NetworkReachability::NotReachable, false},
        {Engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {Engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const auto& [reachability, connected] : cases) {
        SCOPED_TRACE(Engine::ToString(reachability));
        Engine::Reachability::SetOverride(reachability);
        EXPECT_EQ(manager.IsConnected(), connected);
    }
}

TEST_F(ApplicationManagerTest, QuittingFiresTheQuitSignalOnceAndNotForADestroyedManager)
{
    Engine::Testing::SignalRecorder<ApplicationQuitSignal> quits(*bus);
    ApplicationManager& manager = Make();
    // The first run reports true and the second false, and the signal count stays at 1.
    EXPECT_TRUE(Engine::Application::RunQuitCallbacks());
    EXPECT_FALSE(Engine::Application::RunQuitCallbacks());
    EXPECT_EQ(quits.Count(), 1u);

    // Without this reset the next run would be turned away like the second one, and the count of 1
    // would say nothing about the destroyed manager.
    Engine::Application::ResetForTests();
    manager.Init(bus);
    Engine::DestroyImmediate(manager.gameObject());
    Engine::Application::RunQuitCallbacks();
    EXPECT_EQ(quits.Count(), 1u);
}

} // namespace
