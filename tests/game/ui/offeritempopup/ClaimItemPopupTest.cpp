// The gift claim from the shared offer view, over the real screen flow and the advert manager with the desktop
// advert stand-in: the unlock, the item shown, try-it through a rewarded advert, and every way out.
#include "game/ui/offeritempopup/ClaimItemPopupPresenter.h"

#include "OfferTestSupport.h"

using namespace OfferTesting;
using UI::Popup::ClaimItemPopupPresenter;
using UI::Popup::ItemModel;

namespace {

// Opens the gift claim for decorations, themes and an unknown type, then leaves it by each route
// and checks the player's data and the level builds. Opening is what unlocks the gift; equipping
// it is a separate step that needs the reward of an advert. Try-it therefore has three outcomes: a
// finished advert equips the gift and closes the claim, an unfinished or unavailable one leaves
// the claim open, and being offline closes it with nothing equipped. Closing builds the next level
// once and keeps the unlock.
class ClaimItemPopupTest : public OfferTest {
protected:
    std::shared_ptr<ClaimItemPopupPresenter> Claim(std::string type, int id)
    {
        auto popup = ui->Open<ClaimItemPopupPresenter>(std::make_shared<ItemModel>(ItemModel{std::move(type), id}));
        // The claim's sprites load apart from the popup itself, so the view is read only after
        // they have arrived.
        LetLoad();
        return popup;
    }
};

} // namespace

TEST_F(ClaimItemPopupTest, AClaimUnlocksTheGiftAndShowsItWithTryIt)
{
    ui->Drawing(true);
    // Opened without the helper, so that the sound can be checked as soon as the screen is open,
    // before settling and loading move time on.
    auto popup = ui->stage->Await(ui->stage->manager->OpenScreen<ClaimItemPopupPresenter>(
        std::make_shared<ItemModel>(ItemModel{"Decoration", 7})));
    EXPECT_TRUE(ui->audio->SfxSource("collect_item")->IsPlaying());
    ui->stage->Settle();
    LetLoad();
    const UI::Popup::OfferItemPopupView& view = *popup->View;
    ui->Shoot("claim-decoration", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    // No button has been pressed yet: opening the claim is enough to add 7 to the unlocked list.
    EXPECT_EQ(ui->player->UnlockedDecorationIDList, (std::vector<int>{1, 7}));
    EXPECT_EQ(view.TitleTxt()->GetText(), "SKIN UNLOCK!");
    EXPECT_TRUE(Shown(view.TryItBtn()));
    EXPECT_FALSE(Shown(view.BuyBtn()));
    EXPECT_TRUE(view.DecorObj()->ActiveInHierarchy());
    EXPECT_FALSE(view.ThemeObj()->ActiveInHierarchy());
    EXPECT_EQ(SpriteName(view.TargetSprite()), "target_7");
    EXPECT_EQ(SpriteName(view.BackgroundImg()), "DecorBG");
    EXPECT_EQ(view.TargetSprite()->GetRectTransform()->SizeDelta(), (Engine::Vector2{128, 128})) << "native size";
    // The sprite keeps its native 128 by 128 and is enlarged by scale, so it covers 384 by 384 in
    // its parent's units.
    EXPECT_EQ(view.TargetSprite()->transform().LocalScale().x, 3);
    EXPECT_TRUE(view.LightFx()->IsPlaying());
    EXPECT_GT(view.LightFx()->ParticleCount(), 0);
    EXPECT_EQ(popup->GetViewParent(), ui->stage->manager->CurrentRootScreen());

    // Every button clicks, the hidden buy button too; close builds the next level and keeps the unlock.
    EXPECT_EQ(view.BuyBtn()->OnClick().ListenerCount(), 1);
    ui->Tap(view.CloseBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(Builds(), 1u);
    // The light effect was playing while the claim was open and has to stop with it.
    EXPECT_FALSE(view.LightFx()->IsPlaying());
    EXPECT_EQ(ui->player->CurrentDecorationID, 1) << "nothing tried on";

    // A second claim of the same gift does not list it twice.
    Claim("Decoration", 7);
    EXPECT_EQ(ui->player->UnlockedDecorationIDList, (std::vector<int>{1, 7}));
}

TEST_F(ClaimItemPopupTest, AThemeShowsItsCardOverItsTileSetsBackground)
{
    ui->Drawing(true);
    auto popup = Claim("Theme", 4);
    ui->Shoot("claim-theme", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    const UI::Popup::OfferItemPopupView& view = *popup->View;
    EXPECT_FALSE(view.DecorObj()->ActiveInHierarchy());
    EXPECT_TRUE(view.ThemeObj()->ActiveInHierarchy());
    EXPECT_EQ(SpriteName(view.ThemeImg()), "theme_UI_4");
    // The same atlas is loaded here to get at its BG sprite. Theme id 4 picks both the card
    // theme_UI_4 and the atlas tilemap_4, so a mismatch between card and background would show up
    // here.
    auto tileSet = ui->stage->Await(ui->stage->project->Resolve<Kelvane::Scripts::Assets::IGameAssets>()
                                        ->LoadAssetAsync<Engine::SpriteAtlas>("tilemap_4")
                                        .ToTask());
    EXPECT_EQ(view.BackgroundImg()->GetSprite(), tileSet->GetSprite("BG"));
    EXPECT_EQ(ui->player->UnlockedThemeIDList, (std::vector<int>{1, 4}));
}

TEST_F(ClaimItemPopupTest, TryItAfterTheRewardedAdvertEquipsTheGiftForTheNextLevel)
{
    auto popup = Claim("Decoration", 7);
    ui->Tap(popup->View->TryItBtn());
    EXPECT_TRUE(Engine::AdOverlay::IsPresenting()) << "the rewarded advert shows over the claim";
    // The event is sent at the tap, before the advert has given any reward.
    EXPECT_EQ(ui->attribution->EventNames().front(), "af_rewarded_ad_eligible");
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened);
    // The reward depends on these steps: closing the advert without them leaves the claim open and
    // nothing equipped, as the next test shows.
    ui->stage->Step(70); // the advert's countdown
    ui->CloseAdvert();

    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ui->state->LastDecorId, 1) << "the equipped decoration is set aside";
    EXPECT_EQ(ui->player->CurrentDecorationID, 7);
    // A recorded build is a pair of decoration and theme ids. Here 7 is the gift and 1 the theme
    // the player already had, so the gift must be equipped before the build starts.
    EXPECT_EQ(ui->levels->builds, (std::vector<std::pair<int, int>>{{7, 1}})) << "the next level is played with it";
}

TEST_F(ClaimItemPopupTest, AnAdvertClosedBeforeItsRewardTriesNothingOn)
{
    auto popup = Claim("Theme", 3);
    ui->Tap(popup->View->TryItBtn());
    // Closed with no steps in between, so the countdown hasn't run and no reward is due.
    ui->CloseAdvert();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened) << "no reward: the claim stays";
    EXPECT_EQ(ui->player->CurrentThemeID, 1);
    EXPECT_EQ(Builds(), 0u);
}

TEST_F(ClaimItemPopupTest, WithNoAdvertReadyTryItLeavesTheClaimOpenAndOfflineItActsAsClose)
{
    GameUiTesting::GameUiOptions options;
    // A fill rate of zero means that no rewarded advert becomes available.
    options.rewardedFillRate = 0;
    // Replaces the stage made in SetUp, because the options are taken when a stage is constructed.
    // Pointers into the old stage must not be used after this.
    Make(options);
    auto popup = Claim("Decoration", 2);
    ui->Tap(popup->View->TryItBtn());
    ui->Tap(popup->View->TryItBtn());
    EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened);
    // The event is sent even when no advert can be shown, so two taps give two entries.
    EXPECT_EQ(ui->attribution->EventNames(),
              (std::vector<std::string>{"af_rewarded_ad_eligible", "af_rewarded_ad_eligible"}))
        << "each tap tries again";

    // Forced only now, so the two taps above test a missing advert and the next one tests a
    // missing connection.
    Engine::Reachability::SetOverride(false);
    ui->Tap(popup->View->TryItBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(Builds(), 1u);
    EXPECT_EQ(ui->player->CurrentDecorationID, 1);
    EXPECT_EQ(ui->player->UnlockedDecorationIDList, (std::vector<int>{1, 2})) << "the gift stays unlocked";
}

// A tap outside or the back key closes the claim as close does: the next level is built, once.
TEST_F(ClaimItemPopupTest, ACloseFromOutsideBuildsTheNextLevelOnce)
{
    auto popup = Claim("Decoration", 4);
    ui->stage->Tap(Engine::Vector2{540, 40});
    ui->stage->Settle();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(Builds(), 1u);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);

    // Gift 4 is unlocked already from the first claim, yet the claim still opens and leaving it
    // builds again, making two in total.
    Claim("Decoration", 4);
    ui->stage->PressBack();
    ui->stage->Settle();
    EXPECT_EQ(Builds(), 2u);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);
}

TEST_F(ClaimItemPopupTest, AnUnknownItemTypeShowsAndUnlocksNothingButItsButtonsWork)
{
    // A full copy of the player's data, so the comparison after opening catches a change in any
    // compared field and not just in the unlocked lists.
    const GameData::UserLocalData before = *ui->player;
    auto popup = Claim("Hat", 3);
    EXPECT_EQ(*ui->player, before);
    EXPECT_EQ(SpriteName(popup->View->TargetSprite()), "target_1") << "the template's picture stays";
    ui->Tap(popup->View->CloseBtn());
    EXPECT_EQ(Builds(), 1u);
}
