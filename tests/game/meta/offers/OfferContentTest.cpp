#include <gmock/gmock.h>

#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/placement/BannerConfigOfferSelector.h"
#include "game/meta/offers/shop/UIIAPPack.h"
#include "game/meta/offers/shop/UIIAPShop.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::Pair;

class OfferContentTest : public EngineTest {
protected:
    static OrderedMap<std::string, int> Content(std::initializer_list<std::pair<const char*, int>> entries) {
        OrderedMap<std::string, int> content;
        for (const auto& [id, amount] : entries) content[id] = amount;
        return content;
    }
};

TEST_F(OfferContentTest, AmountsAreWrittenInGroupsOfThree) {
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {999, "999"}, {1000, "1 000"}, {12500, "12 500"}, {1234567, "1 234 567"}, {2500000, "2 500 000"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(UIIAPPack::AmountText(amount), text) << amount;
}

TEST_F(OfferContentTest, ABonusOfNeitherTimerBecomesBothAndTheChestShowsTotalsAfterTheGoods) {
    EXPECT_THAT(PlayfabDataConverter::ConvertPlayfabRewards(Content({{"GC", 500}, {"UnlimitedBonus_2", 1}, {"No Ads", 1}})),
                ElementsAre(Pair("GC", 500), Pair("UnlimitedBonusChrono_2", 1), Pair("No Ads", 1),
                            Pair("UnlimitedBonusLightning_2", 1)));

    std::vector<std::string> items;
    for (const auto& [key, amount] : PlayfabDataConverter::ConvertPlayfabRewards(
             Content({{"GC", 500}, {"UnlimitedBonus_2", 1}, {"No Ads", 1}, {"ExtraTime", 60}, {"Foo", 3}})))
        if (const auto item = PlayfabDataConverter::CreateItem(key, amount)) items.push_back(item->Id());
    EXPECT_THAT(items, ElementsAre("GC", "UnlimitedBonusChrono", "No Ads", "ExtraTime", "UnlimitedBonusLightning"))
        << "a key that names no reward makes no item";

    std::vector<std::pair<RewardType, int>> chest;
    for (const Chest::RewardObject& reward :
         UIIAPShop::ChestRewardsOf({.Name = "x", .Content = Content({{"UnlimitedBonus_2", 1}, {"GC", 100}, {"Magnet", 2},
                                                                     {"No Ads", 1}})}))
        chest.emplace_back(reward.Type, reward.Quantity);
    EXPECT_THAT(chest, ElementsAre(Pair(RewardType::Bonus_Magnet, 2), Pair(RewardType::Coin, 100),
                                   Pair(RewardType::UnlimitedBonusLightning, 120),
                                   Pair(RewardType::UnlimitedBonusChrono, 120)));
}

} // namespace
} // namespace pitfold
