/*
 * Follows the pause service through going to the background, coming back, quitting and the end of
 * its container. Notifications come through the static Application, records go to an in-memory
 * store whose save count is the main evidence, and the time away is measured on a fake clock.
 * Signals and stores are set up before the container starts, because the service is created during
 * the start.
 */
#include "framework/core/root/MinimizeAppService.h"

#include "engine/core/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "tests/support/DiSignalRecorder.h"

#include <gtest/gtest.h>

using namespace Kelvane::Scripts;
using Kelvane::Scripts::LocalData::HandleLocalDataServices;
using Kelvane::Scripts::LocalData::KelvaneLocalData;

namespace {

// The service as the application installer makes it: a new component on a new object, with the store over
// an in-memory preference store that holds one live record.
class MinimizeAppServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
        Engine::Time::SetFakeUtcNow(Engine::Time::WallClock::time_point(std::chrono::seconds(1'700'000'000)));
        preferences = std::make_shared<Engine::MemoryPreferenceStore>();
        container = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*container);
        container->DeclareSignal<ApplicationPauseSignal>();
        container->DeclareSignal<UpdateTimeAfterFocusSignal>();
        container->Bind<Engine::PreferenceStore>().FromInstance(preferences).AsSingle();
        container->Bind<HandleLocalDataServices>().AsCached();
        // NonLazy makes Start create the component, so it listens for pause and quit before
        // anything resolves it.
        container->Bind<MinimizeAppService>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
        container->Start();
        // Loading the record through the store makes it live, so a pause has something to write.
        container->Resolve<HandleLocalDataServices>()->Load<KelvaneLocalData>()->UserDataLogin.LastLogin =
            Kelvane::Scripts::LocalData::TypeLogIn::Google;
        service = container->Resolve<MinimizeAppService>().get();
    }
    void TearDown() override
    {
        container->Dispose();
        Engine::Application::ResetForTests();
        Engine::Time::SetFakeUtcNow(std::nullopt);
        Engine::SceneManager::Reset();
    }

    std::shared_ptr<Engine::MemoryPreferenceStore> preferences;
    std::shared_ptr<Engine::DiContainer> container;
    MinimizeAppService* service = nullptr;
};

} // namespace

TEST_F(MinimizeAppServiceTest, GoingAwayWritesEveryLiveRecordAndComingBackOnlyMeasuresTheTimeAway)
{
    auto bus = container->Resolve<Engine::SignalBus>();
    // The recorders subscribe before the first notification, so a signal fired at any point would
    // be counted.
    Engine::Testing::SignalRecorder<ApplicationPauseSignal> pauses(*bus);
    Engine::Testing::SignalRecorder<UpdateTimeAfterFocusSignal> afterFocus(*bus);

    Engine::Application::NotifyPause(true);
    EXPECT_EQ(preferences->SaveCount(), 1);
    EXPECT_NE(preferences->SavedValues().count("LD-KelvaneLocalData"), 0u);
    EXPECT_TRUE(service->PauseSignal().PauseStatus);

    // 7500 ms has to come out as 7.5 seconds: the fraction is kept, not cut to 7.
    Engine::Time::AdvanceFakeUtcNow(std::chrono::milliseconds(7500));
    Engine::Application::NotifyPause(false);
    EXPECT_EQ(preferences->SaveCount(), 1) << "coming back writes nothing";
    EXPECT_FALSE(service->PauseSignal().PauseStatus);
    EXPECT_DOUBLE_EQ(service->AfterFocusSignal().MinimizeTime, 7.5);
    EXPECT_EQ(service->AfterFocusSignal().CycleTimeType, Utilities::CycleTimeType::Second);

    EXPECT_TRUE(Engine::Application::RunQuitCallbacks());
    EXPECT_EQ(preferences->SaveCount(), 2) << "quitting writes again";

    EXPECT_EQ(pauses.Count(), 0u) << "the signals are filled, never fired";
    EXPECT_EQ(afterFocus.Count(), 0u);
}

TEST_F(MinimizeAppServiceTest, TheServiceStopsListeningWhenItsContainerEnds)
{
    // TearDown disposes the same container again, so Dispose has to bear being repeated.
    container->Dispose();
    Engine::Application::NotifyPause(true);
    EXPECT_TRUE(Engine::Application::RunQuitCallbacks());
    // The fixture's own pointer keeps the store alive past the container. The count is 0 although
    // a record was live, so Dispose itself saves nothing either.
    EXPECT_EQ(preferences->SaveCount(), 0);
}
