#pragma once

#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/LogService.h"
#include "framework/core/root/PlayerState.h"
#include "framework/network/NetworkConfig.h"
#include "framework/network/NetworkServicesInstaller.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NetTestSupport.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace NetworkTesting {

// The project container as far as the network layer needs it: the signal bus, the preference store in memory, the log
// service, the local data store with the framework's record, the player state and the server addresses,
// then the network installer. Tests that wait for a time-out shorten it themselves.
class NetworkFixture : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        preferences = std::make_shared<Engine::MemoryPreferenceStore>();
        serverConfig = std::make_shared<Kelvane::Editor::ServerConfig::ServerConfig>();
        container = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*container);
        container->Bind<Engine::PreferenceStore>().FromInstance(preferences).AsSingle();
        container->Bind<Kelvane::Scripts::ILogService>().To<Kelvane::Scripts::LogService>().AsSingle();
        container->Bind<Kelvane::Scripts::LocalData::HandleLocalDataServices>().AsCached();
        container->Bind<Kelvane::Scripts::LocalData::KelvaneLocalData>()
            .FromResolveGetter<Kelvane::Scripts::LocalData::HandleLocalDataServices>(
                [](Kelvane::Scripts::LocalData::HandleLocalDataServices& store) {
                    return store.Load<Kelvane::Scripts::LocalData::KelvaneLocalData>();
                })
            .AsCached();
        container->Bind<Kelvane::Scripts::PlayerState>().AsCached();
        container->Bind<Kelvane::Editor::ServerConfig::GameConfig>()
            .FromInstance(std::make_shared<Kelvane::Editor::ServerConfig::GameConfig>(serverConfig))
            .AsSingle();
    }
    void TearDown() override
    {
        release = true;
        Engine::HttpClient::Main().AbortAll();
        server.Stop();
        container->Dispose();
        container.reset();
        AsyncTest::TearDown();
    }

    // Installs the network layer (and what a test adds through InstallMore) and starts the container.
    void Build()
    {
        container->Install<Kelvane::Scripts::Network::NetworkServicesInstaller>();
        InstallMore();
        container->Start();
        auto config = container->Resolve<Kelvane::Scripts::Network::NetworkConfig>();
        config->HttpRequestTimeout = 5;
        config->DownloadRequestTimeout = 5;
    }
    virtual void InstallMore() {}

    template <class T> bool Finish(const Engine::Task<T>& task, double seconds = 5)
    {
        return NetTesting::PumpUntil([&] { return task.IsCompleted(); }, seconds);
    }

    // The failure that ended `task`, as E (the test fails when it is another one or none).
    template <class E, class T> std::optional<E> FailureOf(Engine::Task<T>& task)
    {
        try {
            task.GetResult();
        } catch (const E& e) {
            return e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another failure: " << e.what();
            return std::nullopt;
        }
        ADD_FAILURE() << "the task did not fail";
        return std::nullopt;
    }

    // A slow handler: answers once the test has seen its time-out, or after two seconds at most.
    void Stall()
    {
        for (int i = 0; i < 200 && !release; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> release{false};
    std::shared_ptr<Engine::MemoryPreferenceStore> preferences;
    std::shared_ptr<Kelvane::Editor::ServerConfig::ServerConfig> serverConfig;
    std::shared_ptr<Engine::DiContainer> container;
    NetTesting::FakeHttpServer server;
};

} // namespace NetworkTesting
