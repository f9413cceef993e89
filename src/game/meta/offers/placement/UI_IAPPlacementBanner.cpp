/*
 * Draws one offer in one of several layouts and turns a tap on its button into a purchase. The
 * banner takes the first offer of a placement, instantiates the view template that the offer
 * itself names and binds the two. The view's Refresh fills the shared labels, then each layout
 * places the goods in its own way. Each good's view shows itself by visiting the item, which picks
 * the icon and amount for its kind. A tap travels back the other way, from the button through
 * Clicked to the banner, which lets one purchase run at a time.
 */
#include "game/meta/offers/placement/UI_IAPPlacementBanner.h"

#include "core/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/meta/offers/shop/IAPIconCatalogues.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"

namespace pitfold {

REGISTER_TYPE(UI_IAPOffer_Default);
REGISTER_TYPE(UI_IAPOffer_TwoFeaturedPlusItemList);
REGISTER_TYPE(UI_IAPOffer_TwoFeaturedPlusOneDesc);
REGISTER_TYPE(UI_IAPOffer_ItemList);
REGISTER_TYPE(UI_IAPOffer_TivvysGift);
REGISTER_TYPE(UI_IAPOffer_SeasonPass);
REGISTER_TYPE(UI_IAPOfferItem);
REGISTER_TYPE(UI_IAPPlacementBanner);

void UI_IAPOfferBase::Describe(Fields& fields) {
    // The two templates are optional because some layouts, such as the season pass, bind fixed
    // views and instantiate nothing.
    fields("itemViewTemplate", _itemViewTemplate, Mark::Optional);
    fields("featuredItemViewTemplate", _featuredItemViewTemplate, Mark::Optional);
    fields("offerName", _offerName);
    fields("offerNameWithDiscount", _offerNameWithDiscount);
    fields("discount", _discount);
    fields("discountText", _discountText);
    fields("timer", _timer);
    fields("timerText", _timerText);
    fields("purchaseButton", _purchaseButton);
    fields("priceText", _priceText);
}

void UI_IAPOfferBase::OnCreate() {
    _purchaseButton->OnClick.Subscribe(this, &UI_IAPOfferBase::OnPurchaseButtonClicked);
}

// Refresh is virtual, so this rebuilds the whole layout and not just the shared labels. With a
// null offer the shared labels keep their old content, though the list layouts still clear their
// goods.
void UI_IAPOfferBase::Bind(std::shared_ptr<IAPOffer> offer) {
    _offer = std::move(offer);
    Refresh();
}

void UI_IAPOfferBase::OnPurchaseButtonClicked() {
    // The view does not buy anything itself. It passes itself along so that the listener can read
    // the offer from it.
    Clicked.Raise(Ref<UI_IAPOfferBase>(this));
}

void UI_IAPOfferBase::Refresh() {
    if (!_offer) return;
    // Both name labels receive the same text, and the discount decides which one is visible.
    _offerNameWithDiscount->SetActive(_offer->isDiscounted);
    _offerName->SetActive(!_offer->isDiscounted);
    _offerName->SetText(_offer->localizedKey);
    _offerNameWithDiscount->SetText(_offer->localizedKey);
    // The cast drops any fraction, so a discount of 25 reads "25 %".
    _discountText->SetText(fmt::format("{} %", int(_offer->discount)));
    _discount->SetActive(_offer->isDiscounted);
    // The timer node must be switched before RefreshTimer, which does nothing while that node is
    // inactive. Calling it here also fills in the time without waiting for the next Update.
    _timer->SetActive(_offer->timeLimit > 0);
    RefreshTimer();
    _priceText->SetText(_offer->Product ? _offer->Product->LocalizedPriceString : std::string());
}

void UI_IAPOfferBase::RefreshTimer() {
    // Runs on every Update. An offer without a time limit has its timer switched off, so it stops
    // here and never hides itself.
    if (!_offer || !_timer->IsActive()) return;
    const TimeSpan left = _offer->EndDateTime - Clock::Now();
    // When the time is up the whole view disappears, not only its timer.
    if (left.TotalSeconds() <= 0) return GetNode()->SetActive(false);
    const int seconds = int(left.TotalSeconds());
    // With 125 seconds left this gives 125 / 60 = 2 minutes and 125 % 60 = 5 seconds, shown as
    // "02:05".
    _timerText->SetText(fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60));
}

bool UI_IAPOfferBase::IsFeatureItem(const IAPOfferItem& item) const {
    // Blank ids in the featured list are passed over, so they cannot match a good whose own id is
    // blank.
    return _offer && std::ranges::any_of(_offer->featureItems,
                                         [&](const std::string& id) { return !id.empty() && id == item.Id(); });
}

void UI_IAPOffer_TwoFeaturedPlusItemList::Describe(Fields& fields) {
    UI_IAPOfferBase::Describe(fields);
    fields("featureItems", _featureItems);
    fields("itemsRows", _itemsRows);
}

void UI_IAPOffer_TwoFeaturedPlusItemList::Refresh() {
    UI_IAPOfferBase::Refresh();
    // The old goods go first, and before the null check, so binding again neither doubles them nor
    // leaves those of the previous offer behind.
    _featureItems->DestroyChildren();
    for (const Ref<Node>& row : _itemsRows)
        if (row) row->DestroyChildren();
    if (!_offer) return;
    // Counts the goods dealt to rows, not the featured ones. With two rows, the goods A, featured
    // F, B and C put A in row 0, B in row 1 and C in row 0 again.
    size_t placed = 0;
    for (const std::shared_ptr<IAPOfferItem>& item : _offer->items) {
        if (IsFeatureItem(*item)) {
            _featuredItemViewTemplate.Instantiate(_featureItems)->Bind(*item);
        } else if (!_itemsRows.empty()) {
            // Dealt out like cards: the first good to the first row, the second to the second, and round again.
            const Ref<Node>& row = _itemsRows[placed++ % _itemsRows.size()];
            if (row) _itemViewTemplate.Instantiate(row)->Bind(*item);
        }
    }
}

void UI_IAPOffer_TwoFeaturedPlusOneDesc::Describe(Fields& fields) {
    UI_IAPOfferBase::Describe(fields);
    fields("itemsRoot", _itemsRoot);
    fields("featuredItems", _featuredItems);
    fields("featuredItemsDesc", _featuredItemsDesc, Mark::Optional);
}

void UI_IAPOffer_TwoFeaturedPlusOneDesc::Refresh() {
    UI_IAPOfferBase::Refresh();
    _itemsRoot->DestroyChildren();
    if (!_offer) return;
    for (const std::shared_ptr<IAPOfferItem>& item : _offer->items) {
        // With several featured goods the last one stays in the fixed view.
        if (IsFeatureItem(*item))
            _featuredItems->Bind(*item);
        else
            _itemViewTemplate.Instantiate(_itemsRoot)->Bind(*item);
    }
}

void UI_IAPOffer_ItemList::Describe(Fields& fields) {
    UI_IAPOfferBase::Describe(fields);
    fields("itemsRoot", _itemsRoot);
}

void UI_IAPOffer_ItemList::Refresh() {
    UI_IAPOfferBase::Refresh();
    // Cleared on every refresh, since the loop below only ever adds views.
    _itemsRoot->DestroyChildren();
    if (!_offer) return;
    for (const std::shared_ptr<IAPOfferItem>& item : _offer->items)
        _itemViewTemplate.Instantiate(_itemsRoot)->Bind(*item);
}

void UI_IAPOffer_SeasonPass::Describe(Fields& fields) {
    UI_IAPOfferBase::Describe(fields);
    fields("bonusTime", bonusTime);
    fields("playerName", playerName);
    fields("avatar", avatar);
}

void UI_IAPOffer_SeasonPass::Refresh() {
    UI_IAPOfferBase::Refresh();
    if (!_offer) return;
    // Only the extra time has a place in this layout. Other goods of the offer are not drawn.
    for (const std::shared_ptr<IAPOfferItem>& item : _offer->items)
        if (item->Id() == "ExtraTime") bonusTime->Bind(*item);
    // Without an account state the name and avatar keep what they already showed.
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        playerName->SetPlainText(account->DisplayName());
        avatar->SetSprite(ProfileArt::AvatarPictures().GetSpriteWithId(account->AvatarPictureId()));
    }
}

void UI_IAPOffer_TivvysGift::Describe(Fields& fields) {
    UI_IAPOfferBase::Describe(fields);
    fields("items", _items);
    fields("featuredItems", _featuredItems, Mark::Optional);
}

void UI_IAPOffer_TivvysGift::Refresh() {
    UI_IAPOfferBase::Refresh();
    // An offer with no goods is treated like no offer: every slot is hidden and the shared labels
    // alone remain.
    if (!_offer || _offer->items.empty()) {
        if (_featuredItems) _featuredItems->SetActive(false);
        for (const Ref<UI_IAPOfferItemBase>& view : _items)
            if (view) view->SetActive(false);
        return;
    }
    size_t slot = 0;
    for (const std::shared_ptr<IAPOfferItem>& item : _offer->items) {
        if (IsFeatureItem(*item)) {
            if (_featuredItems) _featuredItems->Bind(*item);
        } else if (item->Id() == "GC") {
            // Slot 0 is kept for this id wherever it stands in the list. If it occurs twice, the
            // later one is what remains on view.
            if (!_items.empty() && _items[0]) _items[0]->Bind(*item);
        } else if (slot < _items.size()) {
            // Moves the first ordinary good past slot 0. With three slots and the goods A, GC and
            // B, A goes to slot 1, GC to slot 0 and B to slot 2. Goods beyond the last slot are
            // not shown.
            slot = std::max<size_t>(slot, 1);
            if (slot < _items.size() && _items[slot]) _items[slot]->Bind(*item);
            ++slot;
        }
    }
}

void UI_IAPOfferItemBase::Describe(Fields& fields) {
    fields("icon", _icon);
    fields("outlineIcon", _outlineIcon, Mark::Optional);
}

void UI_IAPOfferItem::Describe(Fields& fields) {
    UI_IAPOfferItemBase::Describe(fields);
    fields("iconsContainer", _iconsContainer);
    fields("amountText", _amountText);
    fields("descText", _descText, Mark::Optional);
}

void UI_IAPOfferItem::Bind(IAPOfferItem& offerItem) {
    // The item calls back the Visit method for its own kind, so this view needs no type checks. A
    // new kind of good needs a new Visit method.
    offerItem.Accept(*this);
}

void UI_IAPOfferItem::SetAmount(const std::string& text) {
    _amountText->SetActive(true);
    _amountText->SetText(text);
}

void UI_IAPOfferItem::HideAmount() {
    _amountText->SetActive(false);
}

void UI_IAPOfferItem::ShowIcon(AssetRef<Sprite> sprite, const std::string& id) {
    // An image without a sprite would draw a white square.
    _icon->SetActive(bool(sprite));
    // The sprite is moved away here, so the test for its presence has to come before.
    _icon->SetSprite(std::move(sprite));
    AssetRef<Sprite> outline;
    // When the container has no outline for the id, the outline image is left as it was.
    if (_outlineIcon && _iconsContainer->TryGetIconOutline(id, outline)) _outlineIcon->SetSprite(outline);
}

void UI_IAPOfferItem::VisitNoAds(const NoAdsItem& item) {
    ShowIcon(_iconsContainer->GetIcon(item.Id()), item.Id());
    HideAmount();
}

void UI_IAPOfferItem::VisitBonus(const BonusItem& item) {
    const RewardSettings& reward = item.reward;
    switch (reward.Type) {
    case RewardType::RewardContainer:
        ShowIcon(IApp::Settings().GetRewardSprite(RewardType::RewardContainer, reward.ContainerStyle), item.Id());
        // The amount is the number of rewards inside, not the quantity: a container with three
        // rewards reads "x3".
        SetAmount(fmt::format("x{}", reward.ContainedRewards.size()));
        return;
    case RewardType::Coin:
        // The quantity goes into the icon lookup as well, so coins can have different pictures for
        // different amounts. The number is shown bare, without the "x".
        ShowIcon(_iconsContainer->GetIcon(item.Id(), reward.Quantity), item.Id());
        SetAmount(std::to_string(reward.Quantity));
        return;
    case RewardType::UnlimitedLives:
    case RewardType::UnlimitedBonus:
    case RewardType::UnlimitedBonusChrono:
    case RewardType::UnlimitedBonusLightning:
        ShowIcon(_iconsContainer->GetIcon(item.Id()), item.Id());
        // In whole hours; a bonus shorter than an hour reads in minutes rather than as "0h".
        SetAmount(RewardQuantityTextHelper::GetRewardQuantityText(reward));
        return;
    default: ShowIcon(_iconsContainer->GetIcon(item.Id()), item.Id()); SetAmount(fmt::format("x{}", reward.Quantity));
    }
}

void UI_IAPOfferItem::VisitExtraTime(const CurrentLevelExtraTimeItem& item) {
    // The picture is looked up by a fixed id, not by the item's own.
    ShowIcon(_iconsContainer->GetIcon("Chrono"), "Chrono");
    SetAmount("+" + Strings::Format("extra_time_seconds", item.extraTime));
    if (_descText) _descText->SetText(Strings::Format("extra_time_seconds_description", item.extraTime));
}

void UI_IAPPlacementBanner::Describe(Fields& fields) {
    fields("offersRoot", _offersRoot);
    fields("carousel", _carousel);
}

void UI_IAPPlacementBanner::Bind(std::shared_ptr<IAPPlacement> placement) {
    _placement = std::move(placement);
    _offersRoot->DestroyChildren();
    // Cleared before the check for an empty placement, so CurrentOffer is null rather than the
    // previous offer when nothing is on offer.
    _offer = nullptr;
    if (!_placement || _placement->Offers.empty()) {
        Log::Info("[UI_IAPPlacementBanner] No offers found");
        return Deactivate();
    }
    _offer = _placement->Offers.front();
    const Ref<UI_IAPOfferBase> view = _offer->viewTemplate.Instantiate(_offersRoot);
    view->Bind(_offer);
    // The previous view went with the root's children, so each Bind has to subscribe to the new
    // view.
    view->Clicked.Subscribe(this, &UI_IAPPlacementBanner::OnOfferClicked);
    Activate();
    // Raised last, when the offer and its view are in place for the listeners to read. An empty
    // placement returned earlier and raises nothing.
    PlacementConfigured.Raise(_placement);
}

void UI_IAPPlacementBanner::Activate() {
    // An expired offer is not shown again, even when a later warning asks for it.
    if (_offer && _offer->IsExpired()) return;
    _carousel->SetActive(true);
}

void UI_IAPPlacementBanner::Deactivate() {
    _carousel->SetActive(false);
}

bool UI_IAPPlacementBanner::IsShown() const {
    return _carousel->IsActive();
}

void UI_IAPPlacementBanner::OnOfferClicked(const Ref<UI_IAPOfferBase>& view) {
    // The store's sheet may be up already: a second tap must not start a second purchase.
    if (_isPurchasing || !_placement) return;
    Purchase(view->Offer());
}

// The offer is taken by value so that the coroutine holds its own share of it, whatever Bind does
// to the banner's members meanwhile.
Task<> UI_IAPPlacementBanner::Purchase(std::shared_ptr<IAPOffer> offer) {
    // Set before the await, so that taps arriving while the store is busy are turned away.
    _isPurchasing = true;
    // This local share keeps the placement alive across the await if another one is bound in the
    // meantime.
    const std::shared_ptr<IAPPlacement> placement = _placement;
    co_await placement->PurchaseOffer(std::move(offer));
    _isPurchasing = false;
}

} // namespace pitfold
