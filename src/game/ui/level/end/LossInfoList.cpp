/*
 * Collects the loss-info items and lays out those that apply, after the life. Items come from the
 * game's own templates, from features that are switched on and from outside registration. Show
 * decides afresh each time which of them fit, and in what order.
 */
#include "game/ui/level/end/LossInfoList.h"

#include "game/config/IApp.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(LossInfoList);

void LossInfoList::Describe(Fields& fields) {
    fields("legacyLossWarningInfoItemSo", _legacyLossWarningInfoItemSo);
    fields("_heart", _heart);
}

void LossInfoList::Initialize() {
    // The flag is set before the work because RegisterLossWarningInfoItem calls back into
    // Initialize; setting it afterwards would recurse without end.
    if (std::exchange(_isInitialized, true)) return;
    for (const auto& prefab : _legacyLossWarningInfoItemSo->LossInfoItemTemplates) {
        if (prefab)
            RegisterLossWarningInfoItem(prefab.Instantiate(GetNode()));
        else
            Log::Warning("A loss-info item template is missing.");
    }
    FeatureRegistry& features = FeatureRegistry::Global();
    for (const FeatureRegistration& feature : features.Features())
        if (!feature.LossRows.empty() && features.IsSwitchedOn(feature))
            for (const std::string& key : feature.LossRows)
                Log::Guarded(
                    [&] { RegisterLossWarningInfoItem(Prefab<UILossWarningInfoItemBase>(key).Instantiate(GetNode())); },
                    feature.Name);
}

void LossInfoList::RegisterLossWarningInfoItem(Item item) {
    // Puts the built-in items ahead of one registered from outside, which settles their order when
    // their indexes are equal.
    Initialize();
    _lossWarningInfoItems.push_back(item);
    item->SetActive(false);
    item->GetNode()->SetParent(GetNode(), Keep::LocalPose);
    item->GetNode()->SetLocalScale(1);
}

void LossInfoList::Show(size_t places, bool (UILossWarningInfoItemBase::*shouldShow)() const) {
    Initialize();
    bool losesLife = StakesALife();
    _heart->SetActive(losesLife);

    // Sorts a copy, so the member list keeps the order of registration.
    std::vector<Item> items = _lossWarningInfoItems;
    std::ranges::stable_sort(items, {}, [](Item item) { return item->GetOrderIndex(); });
    // The life takes the first place: with three places, two items fit beside it, or three when no
    // life is at stake.
    size_t used = losesLife ? 1 : 0;
    for (Item item : items) {
        // Once the places are full, the remaining items are not asked and are switched off.
        bool shown = used < places && ((*item).*shouldShow)();
        item->SetActive(shown);
        if (!shown) continue;
        ++used;
        // Moving each shown item to the end in turn makes the order of the siblings match the
        // sorted order.
        item->GetNode()->SetAsLastSibling();
        item->SetLossInfoText();
    }
}

bool LossInfoList::IsReplayedAtOnce() {
    // The limit itself is excluded: with a limit of 10, level 9 is replayed at once and level 10
    // is not.
    return PfdSaveGame::Get<PlayerState>().Level() < IApp::Settings().MaxLevelHomeSkip;
}

bool LossInfoList::StakesALife() {
    return !PlayerBonusesHelper::HasInfiniteLives() && !IsReplayedAtOnce();
}

} // namespace pitfold
