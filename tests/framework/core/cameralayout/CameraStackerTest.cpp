// Camera stacking from templates: the base camera's stack follows the overlays' order keys.
#include "framework/core/cameralayout/CameraStacker.h"
#include "framework/core/cameralayout/CameraLayoutComponentTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Kelvane::Scripts::Utilities::CameraStacker;

namespace {

class CameraStackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        RegisterRenderComponents();
        Kelvane::Scripts::Utilities::RegisterCameraLayoutComponentTypes();
    }
    void TearDown() override { SceneManager::Reset(); }

    // A camera object carrying a stacker: the base, or an overlay with its order key.
    static std::shared_ptr<const ObjectTemplate> CameraTemplate(const std::string& name, bool base, int order)
    {
        return ObjectTemplate::Parse(R"({"name": ")" + name + R"(", "components": [
            {"type": "Camera", "fields": {}},
            {"type": "CameraStacker", "fields": {"isBaseCameraStack": )" +
                                         (base ? std::string("true") : std::string("false")) +
                                         R"(, "orderInCameraStack": )" + std::to_string(order) + "}}]}",
                                     "templates/" + name + ".json");
    }
    static GameObject& Spawn(const std::string& name, bool base, int order = 0)
    {
        return Instantiate(*CameraTemplate(name, base, order));
    }
    // The names of the objects of the cameras in `base`'s stack, in order.
    static std::vector<std::string> Stack(const GameObject& base)
    {
        std::vector<std::string> names;
        for (const auto& h : base.GetComponent<Camera>()->CameraStack()) {
            names.push_back(h ? h->gameObject().Name() : "(gone)");
        }
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(CameraStackerTest, OverlaysEnabledAfterTheBaseJoinItsStackInKeyOrder)
{
    GameObject& base = Spawn("Main", true);
    EXPECT_EQ(CameraStacker::BaseCamera(), base.GetComponent<CameraStacker>());
    GameObject& three = Spawn("Three", false, 3);
    Spawn("One", false, 1);
    Spawn("Two", false, 2);
    Spawn("AlsoTwo", false, 2);
    EXPECT_EQ(Stack(base), (Names{"One", "Two", "AlsoTwo", "Three"})) << "equal keys keep their order";
    EXPECT_EQ(three.GetComponent<Camera>()->RenderType(), CameraRenderType::Overlay);
    EXPECT_EQ(base.GetComponent<Camera>()->RenderType(), CameraRenderType::Base);
    EXPECT_EQ(CameraStacker::CameraStackers().size(), 4u);
}

TEST_F(CameraStackerTest, ABaseEnabledAfterItsOverlaysBuildsTheStackInOneStep)
{
    Spawn("Three", false, 3);
    Spawn("One", false, 1);
    GameObject& two = Spawn("Two", false, 2);
    EXPECT_EQ(CameraStacker::BaseCamera(), nullptr);
    EXPECT_TRUE(CameraStacker::CameraStackers().empty());

    // A whole rig in one template, its base first: the overlays' cameras are found on their objects.
    auto rig = ObjectTemplate::Parse(R"({"name": "Rig", "children": [
        {"name": "Main", "components": [{"type": "Camera", "fields": {}},
                                        {"type": "CameraStacker", "fields": {"isBaseCameraStack": true}}]},
        {"name": "Hud", "components": [{"type": "Camera", "fields": {}},
                                       {"type": "CameraStacker", "fields": {"orderInCameraStack": 0}}]}]})",
                                     "templates/Rig.json");
    GameObject& main = Instantiate(*rig).transform().Find("Main")->gameObject();
    EXPECT_EQ(Stack(main), (Names{"Hud", "One", "Two", "Three"}));

    // Collecting again with the same stackers in the same order leaves the stack alone.
    main.GetComponent<Camera>()->ClearCameraStack();
    main.GetComponent<CameraStacker>()->UpdateCameraStack();
    EXPECT_TRUE(Stack(main).empty());

    // A disabled overlay stays stacked until the base collects again.
    two.GetComponent<CameraStacker>()->SetEnabled(false);
    main.GetComponent<CameraStacker>()->UpdateCameraStackInternal();
    EXPECT_EQ(Stack(main), (Names{"Hud", "One", "Two", "Three"}));
    main.GetComponent<CameraStacker>()->UpdateCameraStack();
    EXPECT_EQ(Stack(main), (Names{"Hud", "One", "Three"}));
}

TEST_F(CameraStackerTest, OnlyTheBaseUpdatesTheStackAndTheLaterBaseWins)
{
    GameObject& first = Spawn("First", true);
    GameObject& overlay = Spawn("Overlay", false, 1);
    CameraStacker& stacker = *overlay.GetComponent<CameraStacker>();
    for (auto op : {+[](CameraStacker& s) { s.UpdateCameraStack(); }, +[](CameraStacker& s) { s.AddToCameraStack(s); },
                    +[](CameraStacker& s) { s.UpdateCameraStackInternal(); }}) {
        try {
            op(stacker);
            ADD_FAILURE() << "no exception";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Camera stack should be updated by the base camera!");
        }
    }

    LogCapture log;
    GameObject& second = Spawn("Second", true);
    EXPECT_EQ(log.Count("Have 2 camera base on scene"), 1u);
    EXPECT_EQ(CameraStacker::BaseCamera(), second.GetComponent<CameraStacker>());
    EXPECT_EQ(Stack(second), (Names{"First", "Overlay"})) << "it collects every other stacker, the old base too";

    // Disabling the base forgets the list and leaves the camera's stack as it was.
    second.SetActive(false);
    EXPECT_EQ(CameraStacker::BaseCamera(), nullptr);
    EXPECT_TRUE(CameraStacker::CameraStackers().empty());
    EXPECT_EQ(Stack(second), (Names{"First", "Overlay"}));
    first.SetActive(false);
    EXPECT_EQ(log.Count("Have 2 camera base on scene"), 1u);

    // A destroyed overlay camera is dropped from the list the next time an overlay joins.
    first.SetActive(true);
    DestroyImmediate(overlay);
    Spawn("Late", false, 5);
    EXPECT_EQ(Stack(first), (Names{"Late"}));
}

} // namespace
