// The store over the real screen flow, driven by taps and swipes as a player would: the five item states, buying
// with and without enough coins (the record as the data store writes it), unlocking by a rewarded advert,
// previewing and selecting, the theme tab, and paging by swipe and by the page buttons. Frames are kept under
// the build folder (store-decorations.png, store-themes.png).
#include "tests/game/ui/GameScreensStage.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/model/signals/ChangeCurrentItemSignal.h"
#include "game/ui/store/DecorationContainerPresenter.h"
#include "game/ui/store/ScrollSnapRectDecoration.h"
#include "game/ui/store/StoreComponentTypes.h"
#include "game/ui/store/StoreScreenPresenter.h"
#include "game/ui/store/ThemeContainerPresenter.h"

#include <gtest/gtest.h>

using namespace GameScreensTesting;
using UI::Screen::StoreItemView;
using UI::Screen::StoreScreenPresenter;

namespace {

// Runs the store screen against a known player record and checks what each purchase, advert,
// selection and page turn does to the screen, the live record and the saved one. Open builds the
// stage, fills the record and the advert pools, opens the screen and waits until every page has
// its items. The helpers then find an item, read the face it shows from its active objects, and
// reach its buttons through the same view. Items exist per opening, so references to them end with
// the screen. The last two tests need no stage, as they call static functions.
class StoreScreenTest : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        UI::Screen::RegisterStoreComponentTypes();
    }

    // The record is filled before the screen opens, so the items are built from it. Drawing is
    // asked for only by the tests that keep a frame.
    void Open(bool draw = false)
    {
        Build(R"({"template": "StoreScreenView"})",
              [](Engine::DiContainer& scene) {
                  Kelvane::Scripts::Utilities::Extension::InjectionUtils::InitScreenManually<StoreScreenPresenter>(
                      scene);
              },
              draw);
        PlayerWith(500);
        store = stage->Await(stage->manager->OpenScreen<StoreScreenPresenter>());
        WaitBuilt();
    }
    // The player of these tests: `coins`, decorations 1, 2 and 4 unlocked, 1 owned and equipped, 7 handed out by
    // a gift level (locked, offered for an advert), themes 1 and 2 unlocked; the advert pools hold decorations 3,
    // 6 and 8 and theme 3.
    void PlayerWith(int coins)
    {
        player->CoinArchived = coins;
        player->UnlockedDecorationIDList = {1, 2, 4};
        // Decoration 1 stands in both the unlocked and the locked list and must still show as
        // selected; 7 is in the locked list alone and becomes an offer.
        player->LockedDecorationIDList = {1, 7};
        player->OwnedDecorationIDList = {1};
        player->UnlockedThemeIDList = {1, 2};
        // As the loading sequence does: the pools filled, the equipped items remembered.
        gameState->AddDecorationIDToRandomPool();
        gameState->SetCacheTestItemId();
    }
    // Opening the screen does not mean its items are there: the store builds its pages, and each
    // page then builds its own items. A failed assertion here leaves only this helper, so the
    // calling test carries on.
    void WaitBuilt()
    {
        ASSERT_TRUE(stage->RunUntil([&] {
            // The store is asked first, because until it is built its page lists may be incomplete
            // and looping over them would pass too early.
            if (!store->IsBuilt()) {
                return false;
            }
            for (const auto& page : store->DecorationPages()) {
                if (!page->IsBuilt()) {
                    return false;
                }
            }
            for (const auto& page : store->ThemePages()) {
                if (!page->IsBuilt()) {
                    return false;
                }
            }
            return true;
        }));
        stage->Settle();
    }

    // Looks through the pages by item id, so it works wherever paging puts the item. An unknown id
    // throws, which fails the test at once instead of returning a null to follow.
    UI::Screen::DecorationItemPresenter& Decoration(int id)
    {
        for (const auto& page : store->DecorationPages()) {
            for (const auto& item : page->Items()) {
                if (item->ItemId() == id) {
                    return *item;
                }
            }
        }
        throw std::runtime_error("no decoration " + std::to_string(id));
    }
    // Goes by position, not by id: it needs the themes in order from 1 and all on the first page.
    // An id outside that page throws from at.
    UI::Screen::ThemeItemPresenter& Theme(int id) { return *store->ThemePages().at(0)->Items().at(id - 1); }

    // What an item shows: "selected", "owned", "sale <price>", "offer" or "locked".
    template <class Item> static std::string Face(Item& item)
    {
        // The face is worked out from which objects are active, by child position, so a change in
        // the order of the view's children changes what is read here.
        StoreItemView& view = *item.View();
        auto shown = [](Engine::GameObject* o) { return o != nullptr && o->ActiveSelf(); };
        auto child = [](Engine::GameObject* o, int i) { return &o->transform().GetChild(i).gameObject(); };
        // An item not yet unlocked shows the first child when an advert can unlock it; with that
        // child hidden it is plainly locked.
        if (shown(view.NotUnlockedObj())) {
            EXPECT_FALSE(shown(view.HaveUnlockedObj()));
            return shown(child(view.NotUnlockedObj(), 0)) ? "offer" : "locked";
        }
        Engine::GameObject* unlocked = view.HaveUnlockedObj();
        const bool owned = shown(child(unlocked, 0));
        const bool selected = shown(child(unlocked, 1));
        const bool sale = shown(child(unlocked, 2));
        // The flags add up as integers, so neither an item with no face nor one with two gets
        // through.
        EXPECT_EQ(owned + selected + sale, 1) << "one face at a time";
        if (sale) {
            // The price is the text on the buy button, which is the second child of the sale
            // panel.
            Engine::GameObject* buy = child(child(unlocked, 2), 1);
            return "sale " + child(buy, 0)->template GetComponent<Engine::Text>()->GetText();
        }
        return selected ? "selected" : "owned";
    }
    template <class Item> static Engine::Button& Buy(Item& item)
    {
        return *item.View()
                    ->HaveUnlockedObj()
                    ->transform()
                    .Find("SalePanel/BuyButton")
                    ->gameObject()
                    .template GetComponent<Engine::Button>();
    }
    // This is the object Face reads as the offer, so it is on show only while the item can be
    // unlocked by an advert.
    template <class Item> static Engine::Button& Unlock(Item& item)
    {
        return *item.View()
                    ->NotUnlockedObj()
                    ->transform()
                    .GetChild(0)
                    .gameObject()
                    .template GetComponent<Engine::Button>();
    }
    // The owned panel is itself the button that sends the item to the preview. It shows only on an
    // owned item that is not equipped, so a test buys the item before tapping this.
    template <class Item> static Engine::Button& Owned(Item& item)
    {
        return *item.View()
                    ->HaveUnlockedObj()
                    ->transform()
                    .GetChild(0)
                    .gameObject()
                    .template GetComponent<Engine::Button>();
    }
    // The text on screen, not the record, so a balance that was not refreshed would be noticed.
    std::string Balance() const { return store->View->CoinAmountTxt()->GetText(); }
    Engine::Vector2 DecorationContent() const
    {
        return UI::Screen::StoreScreenView::ContentOf(store->View->DecorationScrollView())->AnchoredPosition();
    }

    std::shared_ptr<StoreScreenPresenter> store;
};

TEST_F(StoreScreenTest, ItOpensOnDecorationsWithEachItemInItsState)
{
    Open(true);
    EXPECT_TRUE(store->IsOnDecorationTab());
    EXPECT_TRUE(store->View->DecorationObj()->ActiveSelf());
    EXPECT_FALSE(store->View->ThemeObj()->ActiveSelf());
    EXPECT_EQ(Balance(), "500");
    EXPECT_EQ(store->View->WatchAdBtn()->transform().GetChild(0).gameObject().GetComponent<Engine::Text>()->GetText(),
              "100");
    // A page holds nine items, so these eight fit on one.
    ASSERT_EQ(store->DecorationPages().size(), 1u);
    // 2 and 4 are unlocked but not owned, hence their prices; 3, 6 and 8 come from the advert pool
    // and 7 from the gift level. 5 is in none of the lists and stays locked.
    const std::pair<int, const char*> expected[] = {{1, "selected"}, {2, "sale 100"}, {3, "offer"}, {4, "sale 200"},
                                                    {5, "locked"},   {6, "offer"},    {7, "offer"}, {8, "offer"}};
    for (const auto& [id, face] : expected) {
        EXPECT_EQ(Face(Decoration(id)), face) << "decoration " << id;
    }
    EXPECT_EQ(store->View->CurrentItemImg()->GetSprite()->Name(), "1") << "the equipped decoration in the preview";
    EXPECT_EQ(Buy(Decoration(2)).OnClick().ListenerCount(), 2) << "its action and one click sound";
    EXPECT_EQ(store->View->SelectBtn()->OnClick().ListenerCount(), 2);
    Shoot("store-decorations");
}

TEST_F(StoreScreenTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt)
{
    Open();
    // 150 lies between the two prices, so one purchase must fail and the other succeed. The record
    // is changed behind the screen's back, so the screen is told to refresh.
    player->CoinArchived = 150;
    store->UpdateCoinArchived();
    Tap(Buy(Decoration(4))); // 200
    EXPECT_EQ(player->CoinArchived, 150);
    EXPECT_EQ(Face(Decoration(4)), "sale 200") << "refused: nothing changes";
    // The saved record is checked too, so a refused purchase must not be written either.
    EXPECT_EQ(SavedPlayer()["OwnedDecorationIDList"], nlohmann::json({1}));

    Tap(Buy(Decoration(2))); // 100
    // 150 less the price of 100.
    EXPECT_EQ(player->CoinArchived, 50);
    EXPECT_EQ(Balance(), "50") << "the balance follows";
    EXPECT_EQ(Face(Decoration(2)), "owned");
    nlohmann::json saved = SavedPlayer();
    EXPECT_EQ(saved["CoinArchived"], 50);
    EXPECT_EQ(saved["OwnedDecorationIDList"], nlohmann::json({1, 2}));

    // The owned item goes to the preview; select equips it, and the equipped item's face moves.
    Tap(Owned(Decoration(2)));
    EXPECT_EQ(store->SelectedDecorationID(), 2);
    EXPECT_EQ(store->View->CurrentItemImg()->GetSprite()->Name(), "2");
    EXPECT_EQ(player->CurrentDecorationID, 1) << "previewed, not equipped";
    Tap(*store->View->SelectBtn());
    EXPECT_EQ(player->CurrentDecorationID, 2);
    EXPECT_EQ(gameState->LastDecorId, 2) << "kept across a later try-on";
    EXPECT_EQ(Face(Decoration(2)), "selected");
    EXPECT_EQ(Face(Decoration(1)), "owned");
    EXPECT_EQ(SavedPlayer()["CurrentDecorationID"], 2);
}

TEST_F(StoreScreenTest, ARewardedAdvertUnlocksAnOfferedItemForSale)
{
    Open();
    // Events from start-up are dropped, so the front event below is the first one caused by the
    // tap.
    attributionSdk->ClearEvents();
    // The script of the advert is queued before the tap that shows it, with the reward arriving
    // before the advert is hidden.
    mediation->QueueShow(Engine::AdFormat::Rewarded,
                         {{Engine::AdShowStep::Displayed, Engine::AdShowStep::Reward, Engine::AdShowStep::Hidden}});
    Tap(Unlock(Decoration(3)));
    // The advert plays out over several frames, so the face is awaited; the limit makes a missing
    // reward fail instead of hanging.
    ASSERT_TRUE(stage->RunUntil([&] { return Face(Decoration(3)) != "offer"; }, 600));
    EXPECT_EQ(Face(Decoration(3)), "sale 150");
    EXPECT_TRUE(GameData::ItemIdList::Contains(player->UnlockedDecorationIDList, 3));
    EXPECT_EQ(attributionSdk->Events().front().name, Publishing::AttributionEvents::RewardedAdEligible);
    // The new id is appended after 4, so the list keeps the order of unlocking and is not sorted.
    EXPECT_EQ(SavedPlayer()["UnlockedDecorationIDList"], nlohmann::json({1, 2, 4, 3}));

    // Without an advert to show, nothing happens.
    Engine::Reachability::SetOverride(false);
    Tap(Unlock(Decoration(6)));
    // Frames are run before looking, so an advert that did start would have time to change the
    // face.
    stage->Step(120);
    EXPECT_EQ(Face(Decoration(6)), "offer");
    EXPECT_FALSE(GameData::ItemIdList::Contains(player->UnlockedDecorationIDList, 6));
}

TEST_F(StoreScreenTest, TheThemeTabSellsThemesAndSelectingOneLoadsItsTileSet)
{
    Open(true);
    Tap(*store->View->ThemeTabBtn1());
    EXPECT_FALSE(store->IsOnDecorationTab());
    EXPECT_TRUE(store->View->ThemeObj()->ActiveSelf());
    EXPECT_FALSE(store->View->DecorationObj()->ActiveSelf());
    // Each tab has two buttons and the visible ones depend on the tab that is open, which is why
    // the way back below goes through DecorationTabBtn2.
    EXPECT_TRUE(store->View->ThemeTabBtn2()->gameObject().ActiveSelf());
    EXPECT_TRUE(store->View->DecorationTabBtn2()->gameObject().ActiveSelf());
    EXPECT_FALSE(store->View->ThemeTabBtn1()->gameObject().ActiveSelf());
    EXPECT_EQ(Face(Theme(1)), "selected");
    EXPECT_EQ(Face(Theme(2)), "sale 200");
    EXPECT_EQ(Face(Theme(3)), "offer") << "in the advert pool";
    EXPECT_EQ(Face(Theme(4)), "locked");
    Shoot("store-themes");

    // The 500 coins cover the price of 200, and the purchase brings up the owned panel that the
    // next tap needs.
    Tap(Buy(Theme(2)));
    Tap(Owned(Theme(2)));
    EXPECT_EQ(store->View->CurrentItemImg()->GetSprite()->Name(), "2");
    Tap(*store->View->SelectBtn());
    EXPECT_EQ(player->CurrentThemeID, 2);
    auto atlases = stage->project->Resolve<GamePlay::Theme::AtlasManager>();
    EXPECT_NE(atlases->ThemeMapAtlas->GetSprite("BG"), nullptr);
    // Loading the same key again is expected to give the same atlas, so this compares identity,
    // not contents.
    EXPECT_EQ(atlases->ThemeMapAtlas,
              stage->assets->LoadAssetAsync<Engine::SpriteAtlas>("tilemap_2").WaitForCompletion())
        << "the level's tile set follows the theme";
    EXPECT_EQ(player->CurrentDecorationID, 1) << "the decoration stays";

    // Back on decorations, the equipped decoration is previewed again.
    Tap(*store->View->DecorationTabBtn2());
    EXPECT_EQ(store->View->CurrentItemImg()->GetSprite()->Name(), "1");
    EXPECT_EQ(Face(Decoration(1)), "selected");
}

TEST_F(StoreScreenTest, PagesTurnBySwipeAndByThePageButtonsAndAMissingPictureLeavesAnEmptyFrame)
{
    // The larger list is set before Open, because the pages are built from it: 20 items at nine to
    // a page give 9, 9 and 2.
    decorations = Decorations(20);
    // Pictures are looked up while the items are built, so the capture has to start before the
    // store opens.
    Engine::LogCapture log;
    Open();
    ASSERT_EQ(store->DecorationPages().size(), 3u);
    EXPECT_EQ(store->DecorationPages()[0]->Items().size(), 9u);
    EXPECT_EQ(store->DecorationPages()[2]->Items().size(), 2u);
    // Decorations 9 to 20 have no picture in the atlas: an empty frame each, one line each, and the store works.
    EXPECT_FALSE(Decoration(9).View()->ItemImg()->Enabled());
    EXPECT_TRUE(Decoration(8).View()->ItemImg()->Enabled());
    EXPECT_EQ(log.Count("has no sprite '9'"), 1);

    // A quick swipe to the left turns one page.
    Engine::Rect list = Engine::RectTransformUtility::ScreenBounds(
        *Engine::RectTransform::Of(store->View->DecorationScrollView()->gameObject()));
    // The start point is taken from the list's bounds on screen, so the swipe begins on the list
    // wherever the layout puts it.
    const Engine::Vector2 middle{list.x + list.width / 2, list.y + list.height / 2};
    // 200 is less than half of a page of 880, so it is the quickness of the swipe that turns the
    // page.
    Swipe(middle, {middle.x - 200, middle.y}, 6);
    stage->Step(60);
    EXPECT_EQ(DecorationContent(), (Engine::Vector2{-880, 0}));

    // The page buttons: next to the last page and no further, then back.
    Tap(*store->View->DecorationNextPageBtn());
    // The buttons start a glide, and the position is compared exactly, so enough frames are run
    // for it to land.
    stage->Step(60);
    EXPECT_EQ(DecorationContent(), (Engine::Vector2{-1760, 0}));
    Tap(*store->View->DecorationNextPageBtn());
    stage->Step(60);
    // The third page rests at 2 * -880 = -1760, and a further click must leave it there.
    EXPECT_EQ(DecorationContent(), (Engine::Vector2{-1760, 0}));
    Tap(*store->View->DecorationPrePageBtn());
    stage->Step(60);
    EXPECT_EQ(DecorationContent(), (Engine::Vector2{-880, 0}));

    // A slow drag of less than half a page springs back; one of more than half turns the page.
    Swipe(middle, {middle.x + 300, middle.y}, 50);
    stage->Step(60);
    EXPECT_EQ(DecorationContent(), (Engine::Vector2{-880, 0}));
    Swipe(middle, {middle.x + 600, middle.y}, 50);
    stage->Step(60);
    EXPECT_EQ(DecorationContent(), (Engine::Vector2{0, 0}));
}

TEST_F(StoreScreenTest, AReopenedStoreHasOnlyItsNewItemsListening)
{
    Open();
    auto bus = stage->project->Resolve<Engine::SignalBus>();
    // Eight decorations and four themes, each subscribed once; the themes listen even while their
    // tab is hidden.
    const size_t items = 8 + 4;
    EXPECT_EQ(bus->SubscriberCount<Signals::ChangeCurrentItemSignal>(), items);
    Tap(*store->View->BackBtn());
    stage->Settle();
    store = stage->Await(stage->manager->OpenScreen<StoreScreenPresenter>());
    WaitBuilt();
    // Items of the closed store that kept their subscriptions would double this to 24.
    EXPECT_EQ(bus->SubscriberCount<Signals::ChangeCurrentItemSignal>(), items);
    EXPECT_EQ(store->View->SelectBtn()->OnClick().ListenerCount(), 2) << "one action, one click";
    // The same sequence is run on the reopened store, to show that its new items still follow a
    // change of the equipped one.
    Tap(Buy(Decoration(2)));
    Tap(Owned(Decoration(2)));
    Tap(*store->View->SelectBtn());
    EXPECT_EQ(Face(Decoration(2)), "selected");
    EXPECT_EQ(Face(Decoration(1)), "owned");
}

TEST(StoreScreenRatioTest, TheContainerShrinksOnScreensWiderThanTheReference)
{
    // An empty result means that no scale is given for that ratio. 1.4 gets none although 1.5 and
    // 1.33 on either side of it do, so the scale is tied to particular ratios and is not
    // interpolated between them.
    const std::pair<float, std::optional<float>> cases[] = {
        {2.0f, std::nullopt}, {1.7f, std::nullopt}, {1.5f, 0.8f}, {1.4f, std::nullopt}, {1.33f, 0.65f}};
    for (const auto& [ratio, scale] : cases) {
        EXPECT_EQ(StoreScreenPresenter::ContainerScaleFor(ratio), scale) << "ratio " << ratio;
    }
}

TEST(StorePriceTextTest, PricesShowTheirShortestTextWithoutAnExponent)
{
    using Item = UI::Screen::StoreItemPresenter<UI::Screen::DecorationTab>;
    EXPECT_EQ(Item::PriceText(120), "120");
    EXPECT_EQ(Item::PriceText(12.5f), "12.5");
    EXPECT_EQ(Item::PriceText(99.5f), "99.5");
    // Default stream formatting keeps six significant digits and would turn this into 1e+06, which
    // a player could not read as a price.
    EXPECT_EQ(Item::PriceText(1000000), "1000000");
}

} // namespace
