#include "game/model/theme/TargetTheme.h"

#include "ThemeTestSupport.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/blueprint/reader/InvalidDataException.h"
#include "tests/support/GameModelSupport.h"

using GamePlay::Theme::TargetTheme;

namespace {

// A target as its template builds it: the theme on the root, the skeleton with its AnimHelper on one child,
// the sprite on another, with the boy's and the girl's skeletons as skins; injected from the model services.
class TargetThemeTest : public ThemeTests::ShippedAtlasTest {
protected:
    void SetUp() override
    {
        ShippedAtlasTest::SetUp();
        Engine::RegisterAnimComponents();
        atlases->Initialize();
        model.container->BindInstance(atlases);
        model.Start();
        boy = LoadSkeleton("boy");
        girl = LoadSkeleton("girl");

        Engine::GameObject& root = Engine::GameObject::Create("Target");
        root.SetActive(false);
        Engine::GameObject& skeletonObject = Engine::GameObject::Create("Skeleton", &root.transform());
        skeleton = &skeletonObject.AddComponent<Engine::SkeletonAnimation>();
        auto& helper = skeletonObject.AddComponent<Utils::AnimHelper>();
        helper.SetSkeletonAnimation(skeleton);
        image = &Engine::GameObject::Create("Img", &root.transform());
        image->AddComponent<Engine::SpriteRenderer>();
        theme = &root.AddComponent<TargetTheme>();
        theme->skeletonAnim = skeleton;
        theme->targetImg = image;
        theme->animHelper = &helper;
        theme->skinIDs = {"boy", "girl"};
        theme->skinAssets = {boy, girl};
        model.container->Inject(*theme);
        root.SetActive(true);
        target = root;
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        model.Dispose();
        ShippedAtlasTest::TearDown();
    }

    std::shared_ptr<Engine::SkeletonData> LoadSkeleton(const std::string& id)
    {
        return Engine::SkeletonData::LoadFile(ThemeTests::ShippedAssets() + "/anim/" + id + ".json");
    }
    Engine::TrackEntry* Playing() const { return skeleton->State().GetCurrent(0); }
    const Engine::Sprite* Shown() const { return image->GetComponent<Engine::SpriteRenderer>()->GetSprite().get(); }

    GameTesting::GameModel model;
    std::shared_ptr<Engine::SkeletonData> boy, girl;
    Engine::Handle<Engine::GameObject> target;
    Engine::SkeletonAnimation* skeleton = nullptr;
    Engine::GameObject* image = nullptr;
    TargetTheme* theme = nullptr;
};

// A known skin swaps the skeleton's data; an unknown one keeps the data it had; both show the skeleton playing
// "Idle" looped, with the sprite child hidden.
TEST_F(TargetThemeTest, ASkeletonTargetTakesItsSkinByIdOrKeepsItsDataAndPlaysIdle)
{
    theme->SetSkeleton("girl");
    theme->SetIdleAnimation();
    EXPECT_TRUE(skeleton->gameObject().ActiveSelf());
    EXPECT_FALSE(image->ActiveSelf());
    EXPECT_EQ(skeleton->SkeletonDataAsset(), girl);
    ASSERT_NE(Playing(), nullptr);
    EXPECT_EQ(Playing()->AnimationName(), "Idle");
    EXPECT_TRUE(Playing()->Loop());

    theme->SetSkeleton("dragon");
    EXPECT_EQ(theme->SkeletonID(), "dragon");
    EXPECT_EQ(skeleton->SkeletonDataAsset(), girl) << "an unknown skin keeps the data";
    ASSERT_NE(Playing(), nullptr);
    EXPECT_EQ(Playing()->AnimationName(), "Idle");
}

// Each enable builds the table again from the two lists, so a pooled target follows its lists as they are.
TEST_F(TargetThemeTest, ReEnablingRebuildsTheSkinTableFromTheListsAndATwiceListedIdFails)
{
    EXPECT_EQ(theme->SkinDictionary().size(), 2u);
    theme->skinIDs = {"girl"};
    theme->skinAssets = {girl};
    target->SetActive(false);
    target->SetActive(true);
    ASSERT_EQ(theme->SkinDictionary().size(), 1u);
    EXPECT_EQ(theme->SkinDictionary().begin()->first, "girl");

    Engine::LogCapture log;
    theme->skinIDs = {"boy", "boy"};
    theme->skinAssets = {boy, girl};
    target->SetActive(false);
    target->SetActive(true);
    EXPECT_TRUE(log.Contains("'boy' is listed twice"));
    EXPECT_EQ(theme->SkinDictionary().size(), 1u);
}

// The sprite target is the target atlas's picture named by the character's TargetID (boy: House, girl: Planet).
TEST_F(TargetThemeTest, ASpriteTargetShowsThePictureOfTheLevelsCharacter)
{
    theme->SetSkeleton("boy");
    for (const auto& [level, picture] : {std::pair{1, "House"}, std::pair{2, "Planet"}}) {
        model.Playing(level, level);
        theme->SetImg();
        EXPECT_FALSE(skeleton->gameObject().ActiveSelf());
        EXPECT_TRUE(image->ActiveSelf());
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->Name(), picture);
        EXPECT_EQ(Shown()->GetTexture(), atlases->TargetAtlas->GetTexture());
    }
}

TEST_F(TargetThemeTest, ACharacterWithoutARecordFailsAndAPictureTheAtlasLacksShowsNothing)
{
    model.Playing(1, 1);
    model.state->CurrentLevelData->Character = "ghost";
    EXPECT_THROW(theme->SetImg(), Kelvane::Scripts::BlueprintFlow::BlueprintReader::InvalidDataException);

    model.themeReferents->DeserializeFromCsv("PlayerID,TargetID\nboy,Castle\n");
    model.state->CurrentLevelData->Character = "boy";
    Engine::LogCapture log;
    theme->SetImg();
    theme->SetImg();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(log.Count("'Castle'"), 1u);
}

} // namespace
