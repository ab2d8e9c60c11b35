/*
 * Checks how the dispatcher runs the update hooks of registered objects, frame by frame. Probes
 * write each hook they receive to one shared journal, and the tests compare that journal with the
 * exact order they expect. An object registers only after the container has injected it, so the
 * fixture can spawn with or without injection. Frames are stepped by hand, with 0.02 s giving one
 * physics step. The later tests change the registrations, by pooling, destruction, exceptions or
 * calls made from inside a pass.
 */
#include "game/gameplay/update/UpdateManager.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/gameplay/update/UpdateComponentTypes.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace GamePlay;
using Lines = std::vector<std::string>;

namespace {

// A function-local static, so probes can write to it without knowing the fixture. It outlives each
// test, which is why SetUp and TearDown clear it.
Lines& Journal()
{
    static Lines lines;
    return lines;
}

// Copies the lines and empties the journal, so each expectation sees only the hooks since the
// previous call.
Lines TakeJournal()
{
    Lines lines = Journal();
    Journal().clear();
    return lines;
}

// Writes "<object>.<hook>" for every hook it receives.
class Probe : public GameUpdate {
public:
    // Lets a test act from inside an update pass. It runs after the "OnUpdate" line is written, so
    // the journal shows the call even when the action throws.
    std::function<void(Probe&)> onUpdate;

    void OnStart() override { Write("OnStart"); }
    void Enable() override { Write("Enable"); }
    void Disable() override { Write("Disable"); }
    void OnUpdate() override
    {
        Write("OnUpdate");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnFixedUpdate() override { Write("OnFixedUpdate"); }

private:
    void Write(const char* hook) { Journal().push_back(Name() + "." + hook); }
};

// Overrides nothing: the base's empty hooks run.
class Plain : public GameUpdate {};

class UpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Journal().clear();
        container = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*container);
        Engine::GameObject& object = Engine::GameObject::Create("Update Manager");
        // The scene owns the component, so this pointer holds only until the scene reset in
        // TearDown.
        manager = &object.AddComponent<UpdateManager>();
        // The scene's binding hands out the component without owning it.
        container->Bind<UpdateManager>().FromInstance(std::shared_ptr<UpdateManager>(std::shared_ptr<void>(), manager));
    }
    void TearDown() override
    {
        // The scene goes first, while the container still exists. Destroying probes can write
        // Disable lines, so the journal is cleared last.
        Engine::SceneManager::Reset();
        container->Dispose();
        Journal().clear();
    }

    // A new object carrying T, enabled at once (its routines wait for the injection).
    template <class T = Probe> T& Spawn(const std::string& name)
    {
        return Engine::GameObject::Create(name).AddComponent<T>();
    }
    // Injection completes the wait of the enable routine, so "Enable" is in the journal when this
    // returns. OnStart follows in the next frame, unless the object had already waited through a
    // frame.
    template <class T = Probe> T& SpawnInjected(const std::string& name)
    {
        T& component = Spawn<T>(name);
        container->Inject(component);
        return component;
    }

    // One frame with exactly one physics step.
    static void Frame() { Engine::FrameLoop::Main().Step(0.02); }

    std::shared_ptr<Engine::DiContainer> container;
    UpdateManager* manager = nullptr;
};

TEST_F(UpdateManagerTest, HooksRunInRegistrationOrderOncePerFrameAndPerStep)
{
    SpawnInjected("B");
    SpawnInjected("A");
    SpawnInjected("C");
    EXPECT_EQ(TakeJournal(), (Lines{"B.Enable", "A.Enable", "C.Enable"}));

    // Within one frame the starts come first, then the physics step, then the update, each in the
    // order B, A, C of registration and not by name.
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"B.OnStart", "A.OnStart", "C.OnStart", "B.OnFixedUpdate", "A.OnFixedUpdate",
                                    "C.OnFixedUpdate", "B.OnUpdate", "A.OnUpdate", "C.OnUpdate"}));

    // Frames and steps are independent: 0.01 s has no step, 0.05 s then completes three.
    Engine::FrameLoop::Main().Step(0.01);
    EXPECT_EQ(TakeJournal(), (Lines{"B.OnUpdate", "A.OnUpdate", "C.OnUpdate"}));
    // The 0.01 s left over and this 0.05 s make 0.06 s, which is three steps of 0.02 s but still a
    // single update.
    Engine::FrameLoop::Main().Step(0.05);
    Lines seen = TakeJournal();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "A.OnFixedUpdate"), 3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "A.OnUpdate"), 1);
}

TEST_F(UpdateManagerTest, TemplatesNameTheDispatcher)
{
    // The registry can find the type by name only after this call.
    GamePlay::RegisterUpdateComponentTypes();
    const Engine::ComponentTypeInfo* type = Engine::ComponentRegistry::Find("UpdateManager");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(dynamic_cast<UpdateManager*>(type->Create().get()), nullptr);
}

TEST_F(UpdateManagerTest, AnObjectEnabledBeforeItsInjectionWaitsForIt)
{
    Probe& early = Spawn("Early");
    // Two frames let both the enable and the start routine begin and reach their wait, which is
    // why both go on inside Inject below.
    Frame();
    Frame();
    EXPECT_TRUE(TakeJournal().empty()) << "nothing runs before Init";
    EXPECT_TRUE(manager->ListUpdate().empty());

    container->Inject(early);
    // Init completes the flag, and the waiting routines go on inside it, in the order they began.
    EXPECT_EQ(TakeJournal(), (Lines{"Early.Enable", "Early.OnStart"}));
    ASSERT_EQ(manager->ListUpdate().size(), 1u);
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"Early.OnFixedUpdate", "Early.OnUpdate"}));
}

TEST_F(UpdateManagerTest, PauseStopsEveryDispatch)
{
    SpawnInjected("A");
    Frame();
    TakeJournal();
    manager->SetIsPause(true);
    // Long enough for two physics steps, so both kinds of dispatch would show up here. The single
    // OnFixedUpdate after the pause shows that the paused time is not made up.
    Engine::FrameLoop::Main().Step(0.04);
    EXPECT_TRUE(TakeJournal().empty());
    manager->SetIsPause(false);
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnFixedUpdate", "A.OnUpdate"}));
}

TEST_F(UpdateManagerTest, APooledObjectKeepsItsPlaceAndKeepsGettingHooks)
{
    Probe& first = SpawnInjected("First");
    SpawnInjected("Second");
    Frame();
    TakeJournal();

    // Back to the pool: Disable runs, the registration stays.
    first.gameObject().SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"First.Disable"}));
    // The object is inactive now, yet its hooks still run. Only destruction or deregistration ends
    // the dispatch, not deactivation.
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Lines{"First.OnFixedUpdate", "Second.OnFixedUpdate", "First.OnUpdate", "Second.OnUpdate"}));

    // Spawned again: Enable runs, no duplicate, same place.
    first.gameObject().SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"First.Enable"}));
    EXPECT_EQ(manager->ListUpdate().size(), 2u);
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Lines{"First.OnFixedUpdate", "Second.OnFixedUpdate", "First.OnUpdate", "Second.OnUpdate"}));

    // Registering again directly changes nothing either.
    manager->RegisterUpdate(first);
    manager->RegisterFixedUpdate(first);
    EXPECT_EQ(manager->ListUpdate().size(), 2u);
    EXPECT_EQ(manager->ListFixedUpdate().size(), 2u);
}

TEST_F(UpdateManagerTest, AClassWithoutHooksIsStillRegistered)
{
    Plain& plain = SpawnInjected<Plain>("Plain");
    ASSERT_EQ(manager->ListUpdate().size(), 1u);
    // The list holds interface pointers, whose address may differ from that of the object, so the
    // cast must come before the comparison.
    EXPECT_EQ(manager->ListUpdate()[0], static_cast<IUpdate*>(&plain));
    EXPECT_EQ(manager->ListFixedUpdate()[0], static_cast<IFixedUpdate*>(&plain));
    Frame();
}

TEST_F(UpdateManagerTest, ADestroyedObjectIsSkippedAndNeverTouched)
{
    Probe& gone = SpawnInjected("Gone");
    Probe& later = SpawnInjected("Later");
    Frame();
    TakeJournal();

    // Reads as destroyed at once; its OnDisable and memory release come at the end of the frame.
    Engine::Destroy(gone.gameObject());
    Frame();
    // Gone gets no hook in this frame although its memory still exists. Its Disable is last
    // because the real destruction follows the update pass.
    EXPECT_EQ(TakeJournal(), (Lines{"Later.OnFixedUpdate", "Later.OnUpdate", "Gone.Disable"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"Later.OnFixedUpdate", "Later.OnUpdate"}));
    // The dead entry has left the list by now, so the list does not keep a pointer to released
    // memory.
    EXPECT_EQ(manager->ListUpdate(), (std::vector<IUpdate*>{&later}));

    // Destroyed at once, from inside a pass: the rest of the pass skips it.
    Probe& victim = SpawnInjected("Victim");
    TakeJournal();
    // Holds a reference to Victim and destroys it on every call, so just one frame may run while
    // this hook is set.
    later.onUpdate = [&victim](Probe&) { Engine::DestroyImmediate(victim.gameObject()); };
    Frame();
    // Victim still gets the physics step, which comes before the update. Later's hook then
    // destroys it, so Victim.Disable appears in place of Victim.OnUpdate.
    EXPECT_EQ(TakeJournal(), (Lines{"Victim.OnStart", "Later.OnFixedUpdate", "Victim.OnFixedUpdate", "Later.OnUpdate",
                                    "Victim.Disable"}));
}

TEST_F(UpdateManagerTest, AnObjectDestroyedBeforeItsInjectionNeverRuns)
{
    Probe& waiting = Spawn("Waiting");
    // The enable and start routines are still waiting for injection here. They must end with the
    // object and not resume on released memory.
    Engine::DestroyImmediate(waiting.gameObject());
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_TRUE(manager->ListUpdate().empty());
}

TEST_F(UpdateManagerTest, AThrowingHookEndsThatPassOnly)
{
    Probe& thrower = SpawnInjected("Thrower");
    SpawnInjected("After");
    Frame();
    TakeJournal();

    Engine::LogCapture log;
    thrower.onUpdate = [](Probe&) { throw Engine::InvalidOperationException("broken hook"); };
    Frame();
    // The exception costs After its update in this pass only. The physics pass had already run for
    // both, and the message goes to the log without leaving the frame loop.
    EXPECT_EQ(TakeJournal(), (Lines{"Thrower.OnFixedUpdate", "After.OnFixedUpdate", "Thrower.OnUpdate"}));
    EXPECT_TRUE(log.Contains("broken hook"));

    // Thrower stays registered after its exception, so the next frame runs both objects in the old
    // order.
    thrower.onUpdate = nullptr;
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Lines{"Thrower.OnFixedUpdate", "After.OnFixedUpdate", "Thrower.OnUpdate", "After.OnUpdate"}));
}

TEST_F(UpdateManagerTest, ChangesDuringAPassTakeEffectSafely)
{
    Probe& host = SpawnInjected("Host");
    Probe& other = SpawnInjected("Other");
    Frame();
    TakeJournal();

    // A first registration inside a pass joins from the next pass.
    Probe* newcomer = nullptr;
    host.onUpdate = [&](Probe&) {
        // The hook runs in every frame, so this check keeps it to one new object.
        if (newcomer == nullptr) {
            newcomer = &SpawnInjected("New");
        }
    };
    Frame();
    // New registers while Host is being updated, so its Enable falls between the two updates. It
    // gets no OnUpdate in this pass, though its OnStart still comes before the frame ends.
    EXPECT_EQ(TakeJournal(), (Lines{"Host.OnFixedUpdate", "Other.OnFixedUpdate", "Host.OnUpdate", "New.Enable",
                                    "Other.OnUpdate", "New.OnStart"}));

    // A deregistration inside a pass takes the entry out of the rest of it.
    host.onUpdate = [&](Probe&) { manager->DeregisterUpdate(other); };
    Frame();
    Lines seen = TakeJournal();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Other.OnUpdate"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "New.OnUpdate"), 1);
    EXPECT_EQ(manager->ListUpdate(), (std::vector<IUpdate*>{&host, newcomer}));
    // Deregistering what is not listed does nothing.
    manager->DeregisterUpdate(other);
}

} // namespace
