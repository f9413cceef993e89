/*
 * Follows the goods of an offer from catalog ids to the text and icons on screen. Content ids pass
 * through ConvertPlayfabRewards, which splits a combined bonus, and CreateItem, which makes an
 * item or nothing; the layout tests put such items into an IAPOffer and bind it to a view made
 * from a template. Results are read back through node paths such as "goods/row0", so renaming a
 * node in a template breaks these tests.
 */
#include <gmock/gmock.h>

#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/RewardType.h"
#include "game/config/Rewards.h"
#include "game/meta/daily/UIDailyRewardsPanel.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/placement/BannerConfigOfferSelector.h"
#include "game/meta/offers/placement/IAPOffer.h"
#include "game/meta/offers/placement/UI_IAPPlacementBanner.h"
#include "game/meta/offers/shop/UIIAPPack.h"
#include "game/meta/offers/shop/UIIAPPackContentItem.h"
#include "game/meta/offers/shop/UIIAPShop.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::Pair;

class OfferContentTest : public EngineTest {
protected:
    // Keeps the entries in the order written, which the conversion test relies on when it compares
    // positions; an id given twice keeps its last amount.
    static OrderedMap<std::string, int> Content(std::initializer_list<std::pair<const char*, int>> entries) {
        OrderedMap<std::string, int> content;
        for (const auto& [id, amount] : entries)
            content[id] = amount;
        return content;
    }
};

TEST_F(OfferContentTest, AmountsAreWrittenInGroupsOfThree) {
    // Zero gives an empty text rather than "0", and 999 and 1000 stand on either side of the first
    // space.
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {999, "999"}, {1000, "1 000"}, {12500, "12 500"}, {1234567, "1 234 567"}, {2500000, "2 500 000"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(UIIAPPack::AmountText(amount), text) << amount;
}

TEST_F(OfferContentTest, TheCoinsInsideAPackAreWrittenLikeThePacksOwnAmount) {
    const Ref<UIIAPPackContentItem> item = Prefab<UIIAPPackContentItem>(std::string("screens/shop/item")).Instantiate();
    // The id picks the format: coins are grouped, a booster gets an x and no grouping even at
    // 1000, and the amount of UnlimitedBonus counts hours.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"GC", 2500, "2 500"},     {"GC", 100000, "100 000"},   {"GC", 750, "750"},
        {"Magnet", 1000, "x1000"}, {"UnlimitedBonus", 2, "2h"},
    };
    for (const auto& [id, amount, text] : cases) {
        item->SetItemId(id);
        item->SetAmount(amount);
        EXPECT_EQ(item->GetNode()->Find("label")->Get<TextLabel>()->GetText(), text) << id << " " << amount;
    }
}

TEST_F(OfferContentTest, ABonusOfNeitherTimerBecomesBothAndTheChestShowsTotalsAfterTheGoods) {
    // UnlimitedBonus_2 becomes UnlimitedBonusChrono_2 in its own place, while
    // UnlimitedBonusLightning_2 goes to the end, behind No Ads. Both keep the suffix and the
    // amount of 1.
    EXPECT_THAT(
        PlayfabDataConverter::ConvertPlayfabRewards(Content({{"GC", 500}, {"UnlimitedBonus_2", 1}, {"No Ads", 1}})),
        ElementsAre(Pair("GC", 500), Pair("UnlimitedBonusChrono_2", 1), Pair("No Ads", 1),
                    Pair("UnlimitedBonusLightning_2", 1)));

    // The items' ids drop the suffix, so UnlimitedBonusChrono_2 is listed as UnlimitedBonusChrono.
    // CreateItem gives an empty result for Foo, so it has to be tested before use.
    std::vector<std::string> items;
    for (const auto& [key, amount] : PlayfabDataConverter::ConvertPlayfabRewards(
             Content({{"GC", 500}, {"UnlimitedBonus_2", 1}, {"No Ads", 1}, {"ExtraTime", 60}, {"Foo", 3}})))
        if (const auto item = PlayfabDataConverter::CreateItem(key, amount)) items.push_back(item->Id());
    EXPECT_THAT(items, ElementsAre("GC", "UnlimitedBonusChrono", "No Ads", "ExtraTime", "UnlimitedBonusLightning"))
        << "a key that names no reward makes no item";

    std::vector<std::pair<RewardType, int>> chest;
    for (const Chest::RewardObject& reward : UIIAPShop::ChestRewardsOf(
             {.Name = "x", .Content = Content({{"UnlimitedBonus_2", 1}, {"GC", 100}, {"Magnet", 2}, {"No Ads", 1}})}))
        chest.emplace_back(reward.Type, reward.Quantity);
    // Bonus time arrives here in minutes: the suffix 2 means two hours, 2 * 60 = 120 for either
    // timer. No Ads has no chest entry, and the magnets come before the coins although the content
    // lists the coins first.
    EXPECT_THAT(chest, ElementsAre(Pair(RewardType::Bonus_Magnet, 2), Pair(RewardType::Coin, 100),
                                   Pair(RewardType::UnlimitedBonusLightning, 120),
                                   Pair(RewardType::UnlimitedBonusChrono, 120)));
}

/// Coins that the offer features, and five boosters beside them.
std::shared_ptr<IAPOffer> FeaturedCoinsAndFiveBoosters() {
    auto offer = std::make_shared<IAPOffer>();
    // The featured good is named by id and stands second in items, so a layout that simply took
    // the first item would feature the compass.
    offer->featureItems = {"GC"};
    for (const auto& [id, amount] : std::initializer_list<std::pair<const char*, int>>{
             {"Compass", 1}, {"GC", 5000}, {"Magnet", 2}, {"TimeFreeze", 3}, {"Chrono", 4}, {"Lightning", 5}})
        offer->items.push_back(PlayfabDataConverter::CreateItem(id, amount));
    return offer;
}

TEST_F(OfferContentTest, TheFeaturedLayoutsSetTheFeaturedGoodsApartAndDealTheOthersOverTheirRowsInTurn) {
    const Ref<UI_IAPOfferBase> rows =
        Prefab<UI_IAPOfferBase>(std::string("screens/shop/offer_two_featured")).Instantiate();
    rows->Bind(FeaturedCoinsAndFiveBoosters());
    EXPECT_EQ(rows->GetNode()->Find("featureItems")->ChildCount(), 1);
    // The five others alternate between the rows: Compass, TimeFreeze and Lightning go to row0,
    // Magnet and Chrono to row1.
    EXPECT_EQ(rows->GetNode()->Find("goods/row0")->ChildCount(), 3) << "the first, third and fifth of the others";
    EXPECT_EQ(rows->GetNode()->Find("goods/row1")->ChildCount(), 2);

    const Ref<UI_IAPOfferBase> described =
        Prefab<UI_IAPOfferBase>(std::string("screens/shop/offer_featured_desc")).Instantiate();
    described->Bind(FeaturedCoinsAndFiveBoosters());
    EXPECT_EQ(described->GetNode()->Find("featured/amountText")->Get<TextLabel>()->GetText(), "5000");
    EXPECT_EQ(described->GetNode()->Find("itemsRoot")->ChildCount(), 5);

    const Ref<UI_IAPOfferBase> plain = Prefab<UI_IAPOfferBase>(std::string("screens/shop/offer_default")).Instantiate();
    plain->Bind(FeaturedCoinsAndFiveBoosters());
    EXPECT_TRUE(plain->GetNode()->GetAllInChildren<UI_IAPOfferItemBase>().empty()) << "it lists none of the goods";
}

TEST_F(OfferContentTest, TheGiftViewDrawsAnIconOnlyInTheSlotsThatHoldAGood) {
    // Tivvy's offer: time featured, then coins, then one booster, so the last slot stays empty.
    auto offer = std::make_shared<IAPOffer>();
    offer->featureItems = {"ExtraTime"};
    for (const auto& [id, amount] :
         std::initializer_list<std::pair<const char*, int>>{{"Enlarge", 1}, {"ExtraTime", 60}, {"GC", 1000}})
        offer->items.push_back(PlayfabDataConverter::CreateItem(id, amount));
    const Ref<UI_IAPOfferBase> gift = Prefab<UI_IAPOfferBase>(std::string("screens/shop/offer_gift")).Instantiate();
    gift->Bind(offer);
    // Three goods meet four slots. The unused slot2 stays in the view, so its icon can still be
    // looked up and found inactive.
    const std::pair<const char*, bool> slots[] = {
        {"featured", true}, {"slot0", true}, {"slot1", true}, {"slot2", false}};
    for (const auto& [slot, drawn] : slots)
        EXPECT_EQ(gift->GetNode()->Find(std::string(slot) + "/icon")->IsActiveSelf(), drawn) << slot;
}

TEST_F(OfferContentTest, TimedGoodsReadTheirLengthFromTheStringTable) {
    // Returns the text that one of two views shows for a reward. The daily view takes the settings
    // directly; a path other than the daily one gets the shop view, which needs them wrapped in a
    // BonusItem.
    const auto row = [](const char* prefab, const RewardSettings& reward) {
        if (std::string_view(prefab) == "screens/daily/reward") {
            const Ref<RewardUI> view = Prefab<RewardUI>(std::string(prefab)).Instantiate();
            view->SetRewardVisuals(reward);
            return view->GetNode()->Find("amount")->Get<TextLabel>()->GetText();
        }
        const Ref<UI_IAPOfferItem> view = Prefab<UI_IAPOfferItem>(std::string(prefab)).Instantiate();
        BonusItem item;
        item.reward = reward;
        view->Bind(item);
        return view->GetNode()->Find("amountText")->Get<TextLabel>()->GetText();
    };
    // Builds its views anew at each call, so the second pass, after the reload, tests fresh labels
    // and not the refresh of ones already on screen.
    const auto texts = [&] {
        std::vector<std::string> shown;
        // Quantities are minutes. 59 is still written as minutes, while 150 gives 150 / 60 = 2
        // whole hours, the remaining 30 dropped.
        for (const RewardSettings& reward :
             {RewardSettings{RewardType::UnlimitedLives, 30}, RewardSettings{RewardType::UnlimitedBonusChrono, 59},
              RewardSettings{RewardType::UnlimitedBonusLightning, 150}}) {
            shown.push_back(RewardQuantityTextHelper::GetRewardQuantityText(reward));
            shown.push_back(RewardQuantityTextHelper::GetRewardQuantityTextAsync(reward).Result());
            shown.push_back(row("screens/shop/offer_item", reward));
            shown.push_back(row("screens/daily/reward", reward));
        }
        return shown;
    };
    EXPECT_THAT(texts(), ElementsAre("30 min", "30 min", "30 min", "30 min", "59 min", "59 min", "59 min", "59 min",
                                     "2h", "2h", "2h", "2h"));

    // Another wording of the two strings reaches every one of them.
    Assets::Mount("wording",
                  {{"strings/en/zz_wording.json", [] {
                        return std::string(R"({"date_minutes": "{0} minutes", "bonus_time_hours": "{0} hours"})");
                    }}});
    Strings::Reload();
    EXPECT_THAT(texts(), ElementsAre("30 minutes", "30 minutes", "30 minutes", "30 minutes", "59 minutes", "59 minutes",
                                     "59 minutes", "59 minutes", "2 hours", "2 hours", "2 hours", "2 hours"));
    // Reloading before the unmount would read the test wording again and leave it to later tests.
    // The text checks are EXPECT, not ASSERT, so a mismatch still reaches this cleanup.
    Assets::Unmount("wording");
    Strings::Reload();
}

} // namespace
} // namespace pitfold
