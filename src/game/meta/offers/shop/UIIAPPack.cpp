/*
 * Draws the shop's pack cards from the store product and its catalogue bundle. The shared part
 * fills icon, name, price and discount; each subclass calls it first and then shows the contents
 * its own way: one amount, containers filled with item widgets, or a highlighted item beside the
 * others. Bundle entries become widgets through InstantiateItem, which reads the hours of timed
 * items out of their ids. The cards are redrawn in place, so each refresh has to clear or hide
 * what the one before left.
 */
#include "game/meta/offers/shop/UIIAPPack.h"

#include <charconv>

#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/offers/shop/IAPIconCatalogues.h"
#include "game/meta/offers/shop/UIIAPPackContentItem.h"
#include "game/ui/widgets/buttons/AnalyticsButton.h"

namespace pitfold {

REGISTER_TYPE(UIIAPPackSingleItem);
REGISTER_TYPE(UIIAPPackBundle);
REGISTER_TYPE(UIIAPPackBundleWithHighlightedItem);

namespace {

constexpr int Thousand = 1000;
constexpr int Million = 1000 * Thousand;

/// The number after the first underscore of a timed item's id; 0 without one.
int HoursOf(const std::string& id) {
    // "UnlimitedLives_2" gives 2 and "UnlimitedBonusChrono_12" gives 12.
    const size_t underscore = id.find('_');
    if (underscore == std::string::npos) return 0;
    int hours = 0;
    const char* first = id.data() + underscore + 1;
    // Reading stops at the first character that is no digit. Text that does not start with a
    // number, or one too large for an int, leaves hours at 0 without throwing.
    std::from_chars(first, id.data() + id.size(), hours);
    return hours;
}

bool IsTimed(const std::string& id) {
    // The same two prefixes stand in ShopItemPurchaseMediators.cpp as TimedFamilies; a new timed
    // family has to be added in both places, and in InstantiateItem.
    return id.starts_with("UnlimitedLives") || id.starts_with("UnlimitedBonus");
}

} // namespace

// Parts marked optional may be absent from a card's layout, so the drawing code tests each of them
// before use.
void UIIAPPack::Describe(Fields& fields) {
    UIIAPBase::Describe(fields);
    fields("_icon", _icon, Mark::Optional);
    fields("_nameLabel", _nameLabel, Mark::Optional);
    fields("_purchaseButton", _purchaseButton);
    fields("_priceLabel", _priceLabel, Mark::Optional);
    fields("_discountLabelContainer", _discountLabelContainer, Mark::Optional);
    fields("_discountLabel", _discountLabel, Mark::Optional);
    fields("_iconsContainer", _iconsContainer);
    fields("_discount", _discount);
}

void UIIAPPack::SetProductId(const std::string& value) {
    // Done before the base call, which returns early when the id is unchanged; the button's
    // analytics id is thus set in either case. For "coins" it becomes "Buy_IAP_coins".
    if (_purchaseButton)
        if (const Ref<AnalyticsButton> analytics = _purchaseButton->Get<AnalyticsButton>())
            analytics->AnalyticsId = GetPurchaseButtonAnalyticsId(value);
    UIIAPBase::SetProductId(value);
}

void UIIAPPack::SetDiscount(int value) {
    if (value == _discount) return;
    _discount = value;
    RefreshDiscount();
}

void UIIAPPack::RefreshDiscount() {
    // A discount of 30 reads "-30%". At 0 the text is left alone, and the container is hidden
    // instead.
    if (_discountLabel && _discount != 0) _discountLabel->SetText(fmt::format("-{}%", _discount));
    if (_discountLabelContainer) _discountLabelContainer->SetActive(_discount != 0);
}

std::string UIIAPPack::AmountText(int amount) {
    // Zero gives an empty text, not "0".
    if (amount == 0) return {};
    // Groups of three are parted by spaces, and the lower ones padded with zeros: 2005040 gives 2,
    // 005 and 040, so "2 005 040". Without the padding it would read "2 5 40".
    if (amount >= Million)
        return fmt::format("{} {:03} {:03}", amount / Million, amount / Thousand % Thousand, amount % Thousand);
    if (amount >= Thousand) return fmt::format("{} {:03}", amount / Thousand, amount % Thousand);
    return std::to_string(amount);
}

std::string UIIAPPack::DisplayName() const {
    if (const std::optional<CatalogItemData> bundle = TryGetCatalogBundle()) {
        const std::shared_ptr<StoreItemCustomData>& custom = bundle->CustomProperties;
        // The translated name is used only if the key exists in the strings; otherwise the
        // bundle's plain name stands in. The store's own title serves only a product without a
        // bundle.
        if (custom && !custom->localizedKey.empty() && Strings::Has(custom->localizedKey))
            return Strings::Get(custom->localizedKey);
        return bundle->Name;
    }
    return _product ? _product->LocalizedTitle : std::string();
}

void UIIAPPack::RefreshUI() {
    // The discount does not depend on the store, so it is drawn even while the product is missing.
    RefreshDiscount();
    if (!_product) return;
    if (_icon) {
        AssetRef<Sprite> sprite;
        const bool found = _iconsContainer && _iconsContainer->TryGetIcon(_product->Id, sprite);
        if (found) _icon->SetSprite(sprite);
        // Without an icon the image is hidden, so that neither the layout's sprite nor an earlier
        // product's stays on show.
        _icon->SetActive(found);
    }
    if (_nameLabel) _nameLabel->SetText(DisplayName());
    if (_priceLabel) _priceLabel->SetText(_product->LocalizedPriceString);
}

// Adds the widgets for one bundle entry and returns how many it made. For timed items the hours in
// the id replace the amount: "UnlimitedLives_3" shows 3 whatever amount is passed.
int UIIAPPack::InstantiateItem(const std::string& id, int amount, const Prefab<UIIAPPackContentItem>& itemTemplate,
                               Ref<Node> container) {
    // The longer prefixes must be tested before "UnlimitedBonus", which matches them too. The
    // plain form stands for both boosters: "UnlimitedBonus_2" makes a Chrono and a Lightning
    // widget with 2 each, and the result is 2.
    std::vector<std::pair<std::string, int>> items;
    if (id.starts_with("UnlimitedLives"))
        items = {{"UnlimitedLives", HoursOf(id)}};
    else if (id.starts_with("UnlimitedBonusChrono"))
        items = {{"UnlimitedBonusChrono", HoursOf(id)}};
    else if (id.starts_with("UnlimitedBonusLightning"))
        items = {{"UnlimitedBonusLightning", HoursOf(id)}};
    else if (id.starts_with("UnlimitedBonus"))
        items = {{"UnlimitedBonusChrono", HoursOf(id)}, {"UnlimitedBonusLightning", HoursOf(id)}};
    else
        items = {{id, amount}};
    for (const auto& [itemId, itemAmount] : items) {
        const Ref<UIIAPPackContentItem> item = itemTemplate.Instantiate(container);
        item->SetItemId(itemId);
        item->SetAmount(itemAmount);
    }
    return int(items.size());
}

void UIIAPPackSingleItem::Describe(Fields& fields) {
    UIIAPPack::Describe(fields);
    fields("_amountLabel", _amountLabel, Mark::Optional);
}

void UIIAPPackSingleItem::RefreshUI() {
    UIIAPPack::RefreshUI();
    if (!_product || !_amountLabel) return;
    const std::optional<CatalogItemData> bundle = TryGetCatalogBundle();
    const bool hasAmount = bundle && !bundle->Content.empty();
    // Only the bundle's first entry is shown; 5000 of it reads "5 000".
    if (hasAmount) _amountLabel->SetText(AmountText(bundle->Content.begin()->second));
    // Hidden when there is no bundle or it is empty, so the label does not keep an old amount.
    _amountLabel->SetActive(hasAmount);
}

void UIIAPPackBundle::Describe(Fields& fields) {
    UIIAPPack::Describe(fields);
    fields("_coinsIcon", _coinsIcon, Mark::Optional);
    fields("_coinsAmountLabel", _coinsAmountLabel, Mark::Optional);
    fields("_bonusItemsContainer", _bonusItemsContainer, Mark::Optional);
    fields("_otherItemsContainer", _otherItemsContainer, Mark::Optional);
    fields("_onlyBonusItemsContainer", _onlyBonusItemsContainer);
    fields("_contentItemTemplate", _contentItemTemplate);
    fields("_timedContentItemTemplate", _timedContentItemTemplate);
    fields("_itemIconsContainer", _itemIconsContainer);
    fields("_limitedLabelObject", _limitedLabelObject, Mark::Optional);
    fields("_popularLabelObject", _popularLabelObject, Mark::Optional);
    fields("_bestValueLabelObject", _bestValueLabelObject, Mark::Optional);
}

void UIIAPPackBundle::HideContents() {
    for (const Ref<Node>& container : {_bonusItemsContainer, _otherItemsContainer})
        if (container) container->SetActive(false);
    if (_coinsIcon) _coinsIcon->SetActive(false);
    if (_coinsAmountLabel) _coinsAmountLabel->SetActive(false);
}

void UIIAPPackBundle::RefreshUI() {
    UIIAPPack::RefreshUI();
    if (!_product) return HideContents();
    const std::optional<CatalogItemData> bundle = TryGetCatalogBundle();
    // A product without a bundle leaves the contents and the labels below as they were.
    if (!bundle) return;
    Display(bundle->Content);

    // The three labels depend on the suffix alone and compare it with different values, so at most
    // one of them is shown.
    const std::string suffix = StoreProducts::Suffix(_productId);
    if (_limitedLabelObject) _limitedLabelObject->SetActive(suffix == "beginner.pack");
    if (_popularLabelObject) _popularLabelObject->SetActive(suffix == "pack_1");
    if (_bestValueLabelObject) _bestValueLabelObject->SetActive(suffix == "pack_4");
}

void UIIAPPackBundle::Display(const OrderedMap<std::string, int>& content) {
    // Both containers are emptied first, since a refresh would otherwise add the same widgets
    // again. They stay hidden until an entry is put into them.
    for (const Ref<Node>& container : {_bonusItemsContainer, _otherItemsContainer}) {
        if (!container) continue;
        container->DestroyChildren();
        container->SetActive(false);
    }
    std::vector<std::pair<std::string, int>> items(content.begin(), content.end());
    // Sorted by id on a copy, so the widgets stand in the same order however the catalogue lists
    // them. The comparison is by character code, with capitals before small letters.
    std::ranges::sort(items, {}, &std::pair<std::string, int>::first);
    for (const auto& [id, amount] : items) {
        // Coins have their own icon and label, and never become a widget in the containers.
        if (id == "GC") {
            if (_coinsIcon) {
                AssetRef<Sprite> sprite;
                const bool found = _itemIconsContainer && _itemIconsContainer->TryGetIcon("GC", sprite);
                if (found) _coinsIcon->SetSprite(sprite);
                _coinsIcon->SetActive(found);
            }
            if (_coinsAmountLabel) {
                _coinsAmountLabel->SetText(AmountText(amount));
                _coinsAmountLabel->SetActive(true);
            }
            continue;
        }
        // Shown only on cards where _onlyBonusItemsContainer is set; the others leave this entry
        // out.
        if (id == "Special Pack" && !_onlyBonusItemsContainer) continue;
        // With _onlyBonusItemsContainer unset, "UnlimitedLives_2" goes to the other items with the
        // timed template, while "Compass" goes to the bonus items with the plain one. When it is
        // set, every entry except the coins goes to the bonus items.
        const bool other = !_onlyBonusItemsContainer && (IsTimed(id) || id == "LF" || id == "LifeRefill" ||
                                                         id == "No Ads" || id == "Battlepass");
        const Ref<Node>& container = other ? _otherItemsContainer : _bonusItemsContainer;
        // A layout without this container does not show the entry.
        if (!container) continue;
        container->SetActive(true);
        InstantiateItem(id, amount, other ? _timedContentItemTemplate : _contentItemTemplate, container);
    }
}

void UIIAPPackBundleWithHighlightedItem::Describe(Fields& fields) {
    UIIAPPack::Describe(fields);
    fields("_highlightedItem", _highlightedItem, Mark::Optional);
    fields("_packContentItemsSeparator", _packContentItemsSeparator, Mark::Optional);
    fields("_otherItems", _otherItems);
    fields("_packContentItemsContainer", _packContentItemsContainer, Mark::Optional);
    fields("_itemTemplate", _itemTemplate);
}

void UIIAPPackBundleWithHighlightedItem::HideContents() {
    if (_highlightedItem) _highlightedItem->SetActive(false);
    if (_packContentItemsSeparator) _packContentItemsSeparator->SetActive(false);
    for (const Ref<UIIAPPackContentItem>& slot : _otherItems)
        if (slot) slot->SetActive(false);
    if (_packContentItemsContainer) {
        _packContentItemsContainer->DestroyChildren();
        _packContentItemsContainer->SetActive(false);
    }
}

void UIIAPPackBundleWithHighlightedItem::RefreshUI() {
    UIIAPPack::RefreshUI();
    if (!_product) return HideContents();
    // Without a bundle the card keeps what it last showed; only a missing product hides the
    // contents.
    if (const std::optional<CatalogItemData> bundle = TryGetCatalogBundle()) Display(bundle->Content);
}

void UIIAPPackBundleWithHighlightedItem::Display(const OrderedMap<std::string, int>& content) {
    bool highlighted = false;
    std::vector<std::pair<std::string, int>> others;
    for (const auto& [id, amount] : content) {
        // The highlighted widget brings its own item id, and an entry must equal it exactly. On a
        // card without that widget all entries count as others.
        if (_highlightedItem && id == _highlightedItem->ItemId()) {
            _highlightedItem->SetAmount(amount);
            highlighted = true;
        } else {
            others.emplace_back(id, amount);
        }
    }
    if (_highlightedItem) _highlightedItem->SetActive(highlighted);
    // The separator needs something on both sides: a highlighted item and at least one other.
    if (_packContentItemsSeparator) _packContentItemsSeparator->SetActive(highlighted && !others.empty());

    // The others go either all into the fixed slots or all into the container, never split. With
    // three slots, three entries use the slots, while four leave them hidden and become four
    // widgets in the container.
    if (others.size() > _otherItems.size()) {
        for (const Ref<UIIAPPackContentItem>& slot : _otherItems)
            if (slot) slot->SetActive(false);
        if (!_packContentItemsContainer) return;
        // Cleared before filling, so that a refresh does not double the widgets.
        _packContentItemsContainer->DestroyChildren();
        for (const auto& [id, amount] : others) InstantiateItem(id, amount, _itemTemplate, _packContentItemsContainer);
        _packContentItemsContainer->SetActive(true);
        return;
    }
    // The slots are in use from here on, so widgets from an earlier, longer bundle must not show
    // beside them.
    if (_packContentItemsContainer) _packContentItemsContainer->SetActive(false);
    for (size_t slot = 0; slot < _otherItems.size(); ++slot) {
        const Ref<UIIAPPackContentItem>& item = _otherItems[slot];
        if (!item) continue;
        // With three slots and two entries, slots 0 and 1 are filled and slot 2 is hidden. The
        // check below then keeps the index within the list of entries.
        item->SetActive(slot < others.size());
        if (slot >= others.size()) continue;
        item->SetItemId(others[slot].first);
        item->SetAmount(others[slot].second);
    }
}

} // namespace pitfold
