/*
 * Builds the shop's cards from two product lists, one for each face (main and smaller), and
 * records which were shown, tapped and bought. A refresh runs through StartCreation,
 * CreateShopRoutine and BuildContent, which fill a face's entries over several frames; the report
 * rows are then derived from those entries. The same class serves as the home page and, cloned by
 * OpenPopupShop, as a popup held in _popupCopy. OnCreate must run first, since it makes the faces
 * the other methods use. Purchase results arrive through static methods, which close the popup or
 * go home and open a chest.
 */
#include "game/meta/offers/shop/UIIAPShop.h"

#include <charconv>

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/ShopServices.h"
#include "game/meta/offers/ShopViewModel.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/meta/offers/noads/NoAdsTunables.h"
#include "game/meta/offers/purchase/PurchaseHelper.h"
#include "game/meta/offers/shop/ShopEntries.h"
#include "game/meta/offers/shop/UIIAPBase.h"
#include "game/meta/offers/shop/UIIAPSeasonPass.h"
#include "game/meta/offers/shop/UIPurchaseResult.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/boosters/UIBonusShopPopup.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/rewards/UiCoinsCounterWidget.h"
#include "platform/store/IStore.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(UIIAPShop);
REGISTER_HANDLER(UIIAPShop, OnShowMoreOffersClicked);
REGISTER_HANDLER(UIIAPShop, OnCloseButtonClicked);

namespace {

constexpr float ChestDelaySeconds = 0.5f;
constexpr int MinutesPerHour = 60;

// Reads the number after the first underscore: "UnlimitedLives_2" gives 2. Parsing stops at the
// first character that is not a digit, and an id with no underscore or no number after it gives 0.
int HoursOf(const std::string& id) {
    const size_t underscore = id.find('_');
    int hours = 0;
    if (underscore != std::string::npos)
        std::from_chars(id.data() + underscore + 1, id.data() + id.size(), hours);
    return hours;
}

} // namespace

/// One of the two faces: what it shows, and the routines that build it.
struct UIIAPShop::Face {
    // Comes from a static accessor of the view model, so the home page and its popup copy read the
    // same lists while keeping their own cards.
    ShopViewModel& Model;
    Ref<Node> Content;
    Ref<Node> LoadingIcon;
    // A reference in here can become null when its card is destroyed, which is why the loops over
    // it test each entry.
    std::vector<Ref<IUIIAPEntry>> Entries;
    // One row per product id. Rows outlive the hiding of a sold card and are cleared only when the
    // face is rebuilt.
    std::vector<PresentedProductEntry> Presented;
    RoutineHandle Creation;
    // Runs as a routine of its own that Creation awaits, so each of the two is stopped through its
    // own handle.
    RoutineHandle Build;
};

// EndOfLevelAnalytics writes the same four values under other keys, so a new field has to be added
// in both places.
Json UIIAPShop::PresentedProductEntry::ToJson() const {
    return Json::Object({
        {"shop_presented_product", shop_presented_product},
        {"shop_product_position", shop_product_position},
        {"shop_click", shop_click},
        {"shop_transaction_complete", shop_transaction_complete},
    });
}

void UIIAPShop::Describe(Fields& fields) {
    fields("_parentContainer", _parentContainer);
    fields("_activeContainer", _activeContainer);
    fields("_noInternetContainer", _noInternetContainer);
    fields("_coinsCounterWidget", _coinsCounterWidget);
    fields("_normalOfferTemplate", _normalOfferTemplate);
    fields("_specialOfferTemplate", _specialOfferTemplate);
    fields("_coinOfferTemplate", _coinOfferTemplate);
    fields("_noAdsRegularAndSpecialTemplate", _noAdsRegularAndSpecialTemplate);
    fields("_seasonPassTemplate", _seasonPassTemplate);
    fields("_mainShopContent", _mainShopContent);
    fields("_smallerShopContent", _smallerShopContent);
    fields("_mainShopRoot", _mainShopRoot);
    fields("_smallerShopRoot", _smallerShopRoot);
    fields("_mainShopScrollRect", _mainShopScrollRect);
    fields("_smallerShopScrollRect", _smallerShopScrollRect);
    fields("_mainShopLoadingIcon", _mainShopLoadingIcon);
    fields("_smallerShopLoadingIcon", _smallerShopLoadingIcon);
    fields("_popupCloseButton", _popupCloseButton);
    fields("_mainBackdrop", _mainBackdrop);
}

void UIIAPShop::OnCreate() {
    _main.reset(new Face{ShopViewModel::WindowViewModelInstance(), _mainShopContent, _mainShopLoadingIcon});
    _smaller.reset(new Face{ShopViewModel::PopupViewModelInstance(), _smallerShopContent, _smallerShopLoadingIcon});
    _main->Model.ProductsUpdated.Subscribe(this, &UIIAPShop::OnWindowShopContentUpdated);
    _smaller->Model.ProductsUpdated.Subscribe(this, &UIIAPShop::OnPopupContentUpdated);
    // These events belong to the entry type, not to one card, so the home page and the popup copy
    // both hear every tap and purchase.
    IUIIAPEntry::Clicked.Subscribe(this, &UIIAPShop::OnEntryClicked);
    IUIIAPEntry::PurchaseSuccess.Subscribe(this, &UIIAPShop::OnEntryPurchaseSuccess);
    _seasonPassListener = std::make_unique<SeasonPassListener>(this);
    if (_popupCloseButton) _popupCloseButton->SetActive(false);
}

void UIIAPShop::Start() {
    AddListeners();
}

void UIIAPShop::AddListeners() {
    if (const Ref<ConnectivityManager> connectivity = ShopServices::ConnectivityComponent())
        connectivity->OnConnectivityChange.Subscribe(this, &UIIAPShop::OnConnectionChange);
}

void UIIAPShop::OnEnable() {
    ResetAnalytics();
    RefreshView();
}

void UIIAPShop::OnDestroy() {
    _seasonPassListener.reset();
    // A card's purchase goes on without its card: the store delivers what was paid for whatever happens here.
    _main.reset();
    _smaller.reset();
}

void UIIAPShop::RefreshView() {
    // Without a connectivity component there is nothing to ask, and the shop counts as connected.
    const bool connected = ShopServices::IsOnline() || !ShopServices::ConnectivityComponent();
    _activeContainer->SetActive(connected);
    _noInternetContainer->SetActive(!connected);
    _coinsCounterWidget->Initialize();
    if (connected) CreateIapShopsDelayed();
}

void UIIAPShop::OnConnectionChange() {
    const Ref<UIManager> ui = ShopServices::Screens();
    // The footer's selected page speaks only for the shop on the home screen, so the popup copy is
    // kept out of this test and relies on its smaller face being visible.
    const bool onItsPage = ui && ui->Footer && ui->Footer->SelectedPage() == MenuPage::IAP;
    if (IsPopupShopActive() || (!_isPopupCopy && onItsPage)) RefreshView();
}

bool UIIAPShop::IsPopupShopActive() const {
    return _smallerShopRoot->IsActive() && GetNode()->IsActive();
}

void UIIAPShop::Show(bool isPopupShop) {
    RefreshView();
    _parentContainer->SetActive(true);
    // Exactly one of the two roots is active after this call. IsPopupShopActive reads the smaller
    // one to tell which face the player sees.
    _smallerShopRoot->SetActive(isPopupShop);
    _mainShopRoot->SetActive(!isPopupShop);
}

void UIIAPShop::ShowInPopup(Ref<UIIAPShop>) {
    // Set before Show, so that a connectivity change from here on treats this instance as the
    // popup and not as the home page.
    _isPopupCopy = true;
    AddListeners();
    _popupCloseButton->SetActive(true);
    // Over a level there is no home screen behind the main face.
    _mainBackdrop->SetActive(true);
    _mainShopScrollRect->Horizontal = false;
    _mainShopScrollRect->Vertical = true;
    // Its cards are taller than one screen holds, so the smaller face scrolls too.
    _smallerShopScrollRect->Horizontal = false;
    Show(true);
}

void UIIAPShop::OnShowMoreOffersClicked() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_LivesBank_Add);
    // Swaps the smaller face for the main one within the same instance; the popup stays open.
    Show(false);
}

void UIIAPShop::OnCloseButtonClicked() {
    if (IsPopupShopOpen()) ClosePopupShop();
}

void UIIAPShop::SetCoins(int coins, int) {
    _coinsCounterWidget->SetCoins(coins);
}

void UIIAPShop::CreateIapShopsDelayed() {
    // A face with unchanged products is started too, because the routine is what hides the loading
    // icon and shows the content. Only a face whose list is both unchanged and empty is left
    // alone.
    for (Face* face : {_main.get(), _smaller.get()})
        if (face->Model.HasContentChanged() || !face->Model.Products().empty()) StartCreation(*face);
    // Runs at once for the cards already there: the player's level may have risen since they were
    // built, and the routine returns early when nothing else has changed.
    CheckOfferLevelVisibility();
}

void UIIAPShop::OnWindowShopContentUpdated() {
    if (GetNode()->IsActive()) StartCreation(*_main);
}

void UIIAPShop::OnPopupContentUpdated() {
    if (GetNode()->IsActive()) StartCreation(*_smaller);
}

void UIIAPShop::StartCreation(Face& face) {
    // At most one creation runs per face. A later request replaces one that may still be waiting
    // for the store.
    face.Creation.Stop();
    face.Creation = StartRoutine(CreateShopRoutine(face));
}

// Waits for the store, then takes one of three ways: it keeps the cards it has, builds them anew,
// or adopts cards already under the content node. Both later ways end by numbering the products
// for the reports.
Routine UIIAPShop::CreateShopRoutine(Face& face) {
    while (!ShopServices::Store() || !ShopServices::Store()->IsReady())
        co_await NextFrame();
    face.LoadingIcon->SetActive(false);
    face.Content->SetActive(true);
    if (!face.Model.HasContentChanged() && !face.Entries.empty()) co_return;
    // An empty content node forces a build even when the list has not changed, since there are no
    // cards to adopt.
    if (face.Model.HasContentChanged() || face.Content->ChildCount() == 0) {
        face.Model.UpdateLastDisplayedProducts();
        // An older build may still be adding cards one frame at a time. It has to end before the
        // lists are cleared, or it would mix its cards with the new ones.
        face.Build.Stop();
        face.Entries.clear();
        face.Presented.clear();
        face.Build = StartRoutine(BuildContent(face));
        // The report rows are made from the finished entries, so the routine waits until the last
        // card is in.
        co_await face.Build.Ended();
    } else {
        // Reached when cards exist but Entries is empty, as in an instance cloned together with
        // its cards.
        face.Entries = face.Content->GetAllInChildren<IUIIAPEntry>(Search::IncludeInactive);
    }
    UpdatePresentedProductsList(face);
    if (&face == _main.get()) CheckOfferLevelVisibility();
}

// Clears the face and adds a card for each product still on offer, in the model's order. Products
// that are bought out or switched off are skipped without spending a frame; after each other
// product the loop waits for the next frame, which spreads the work out.
Routine UIIAPShop::BuildContent(Face& face) {
    const std::vector<Ref<Node>> children = face.Content->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) (*child)->Destroy();
    const bool noAdsShown = NoAdsTunables::NoAdsIAPsEnabled(*ShopServices::Tunables());
    const int noAdsLevel = NoAdsTunables::PackLevelAppearance(*ShopServices::Tunables());
    co_await NextFrame();
    // Placed before the product loop, so the pass comes first in Entries as well as on screen and
    // is reported at position 1.
    if (&face == _main.get()) TryAddSeasonPassOffer();

    // Copied, because the loop lasts many frames and the model's list may change meanwhile.
    const std::vector<std::string> products = face.Model.Products();
    for (const std::string& id : products) {
        if (id == NO_ADS_REGULAR_AND_SPECIAL_PACKS_ID) {
            if (!noAdsShown) continue;
            const Ref<UIIAPsNoAdsRegularAndSpecial> entry = _noAdsRegularAndSpecialTemplate.Instantiate(face.Content);
            entry->SetProductId(id);
            // Only stored here. CheckOfferLevelVisibility compares it with the player's level once
            // the build has ended.
            entry->LevelUnlock = noAdsLevel;
            // The packs inside it follow the same rule as a card of their own.
            for (const Ref<IUIIAPEntry>& pack : PacksOf(entry))
                if (PurchaseHelper::IsBoughtOutByPlayer(pack->ProductId())) pack->GetNode()->Destroy();
            // With every inner pack bought, the frame around them has nothing left to sell, so it
            // goes too and never enters Entries.
            if (ArrangeRemainingPacks(entry) == 0) {
                entry->GetNode()->Destroy();
                continue;
            }
            face.Entries.push_back(entry);
        } else if (const std::optional<StoreItemData> item = ShopServices::Catalogue()->TryGetStoreItemById(id)) {
            // A pack sold only once leaves the shop, and the beginner offer its badge and popup, once bought.
            if (PurchaseHelper::IsBoughtOutByPlayer(item->Id)) continue;
            std::optional<int> levelUnlock;
            // Tested by prefix, so every product whose suffix begins with NO_ADS_SKU follows the
            // switch and the level limit.
            if (StoreProducts::Suffix(item->Id).starts_with(NO_ADS_SKU)) {
                if (!noAdsShown) continue;
                levelUnlock = noAdsLevel;
            }
            // Comes after the bought-out test above, so a player who already owns the pack does
            // not get the offer switched on again.
            if (StoreProducts::Suffix(item->Id) == BEGINNER_PACK_SKU)
                ShopServices::BeginnerOffer().SetIsOfferActive(true);
            AddEntry(face, *item, levelUnlock);
        }
        co_await NextFrame();
    }
}

void UIIAPShop::AddEntry(Face& face, const StoreItemData& item, std::optional<int> levelUnlock) {
    // The special flag is tested first: a coin pack marked as special gets the special template,
    // not the coin one.
    const Prefab<UIIAPBase>& cardTemplate = item.IsSpecialOffer           ? _specialOfferTemplate
                                            : item.Type == IAPType::CoinsPack ? _coinOfferTemplate
                                                                              : _normalOfferTemplate;
    const Ref<UIIAPBase> entry = cardTemplate.Instantiate(face.Content);
    // Named after its product, for the store's reports of where the player tapped.
    entry->GetNode()->SetName(StoreProducts::Suffix(item.Id));
    entry->SetProductId(item.Id);
    entry->LevelUnlock = levelUnlock;
    face.Entries.push_back(entry);
}

void UIIAPShop::TryAddSeasonPassOffer() {
    if (!_main || !_seasonPassTemplate || !SeasonPassProxy::IsFeatureEnabled() || !SeasonPassProxy::Controller() ||
        SeasonPassProxy::HasSeasonPass())
        return;
    const std::string id = StoreProducts::Id(SeasonPassProxy::PremiumProductSuffix);
    // Guards against a second pass card when one with the same product id is already listed.
    if (std::ranges::any_of(_main->Entries, [&](const Ref<IUIIAPEntry>& entry) { return entry && entry->ProductId() == id; }))
        return;
    const Ref<UIIAPSeasonPass> entry = _seasonPassTemplate.Instantiate(_main->Content);
    entry->GetNode()->SetName(SeasonPassProxy::PremiumProductSuffix);
    entry->SetProductId(id);
    // Puts the card first on screen. Its place in the reports follows Entries instead, where it is
    // appended.
    entry->GetNode()->SetAsFirstSibling();
    _main->Entries.push_back(entry);
}

// Removes the card from the main face only, the one face TryAddSeasonPassOffer adds it to. Entries
// loses it as well, so later passes over the list do not meet a destroyed card.
void UIIAPShop::SeasonPassListener::OnPremiumPassPurchased() {
    if (!Owner->_main) return;
    const std::string id = StoreProducts::Id(SeasonPassProxy::PremiumProductSuffix);
    auto& entries = Owner->_main->Entries;
    const auto found = std::ranges::find_if(entries, [&](const Ref<IUIIAPEntry>& entry) { return entry && entry->ProductId() == id; });
    if (found == entries.end()) return;
    (*found)->GetNode()->Destroy();
    entries.erase(found);
    Log::Info("[UIIAPShop] Season pass purchased, removing it from IAP shop");
}

void UIIAPShop::CheckOfferLevelVisibility() {
    // Compares with the level the player is about to play. A card with LevelUnlock 10 appears once
    // Level() is 9. Cards without a limit keep the state they have.
    const int nextLevel = PfdSaveGame::Get<PlayerState>().Level() + 1;
    for (const Ref<IUIIAPEntry>& entry : _main->Entries)
        if (entry && entry->LevelUnlock) entry->SetActive(nextLevel >= *entry->LevelUnlock);
}

// Numbers products from 1 in the order of Entries, counting each pack inside a combined card on
// its own. A card, a combined card of two packs and another card give positions 1, 2, 3 and 4. A
// product already listed gets its new position and keeps its click and purchase marks.
void UIIAPShop::UpdatePresentedProductsList(Face& face) {
    int position = 1;
    const auto present = [&](const std::string& productId) {
        const auto known = std::ranges::find(face.Presented, productId, &PresentedProductEntry::shop_presented_product);
        if (known != face.Presented.end())
            known->shop_product_position = position;
        else
            face.Presented.push_back({productId, position});
    };
    for (const Ref<IUIIAPEntry>& entry : face.Entries) {
        if (!entry) continue;
        if (entry.As<UIIAPsNoAdsRegularAndSpecial>()) {
            const std::vector<Ref<IUIIAPEntry>> inner = PacksOf(entry);
            for (size_t index = 0; index < inner.size(); ++index) {
                // The first pack uses the position the combined card stands at. The increment
                // after the branch then moves on from the last pack.
                if (index > 0) ++position;
                present(inner[index]->ProductId());
            }
        } else {
            present(entry->ProductId());
        }
        ++position;
    }
}

void UIIAPShop::OnEntryClicked(const Ref<IUIIAPEntry>& entry) {
    // The open popup decides which list is marked, not the face the card sits on. A product
    // missing from that list leaves no mark.
    std::vector<PresentedProductEntry>& list = IsPopupShopOpen() ? _smaller->Presented : _main->Presented;
    const auto found = std::ranges::find(list, entry->ProductId(), &PresentedProductEntry::shop_presented_product);
    if (found != list.end()) found->shop_click = 1;
}

void UIIAPShop::OnEntryPurchaseSuccess(const Ref<IUIIAPEntry>& entry) {
    std::vector<PresentedProductEntry>& list = IsPopupShopOpen() ? _smaller->Presented : _main->Presented;
    const auto found = std::ranges::find(list, entry->ProductId(), &PresentedProductEntry::shop_presented_product);
    // The row is still there after RemoveEntries has hidden the card, so the two may happen in
    // either order.
    if (found != list.end()) found->shop_transaction_complete = 1;
}

// Clears only the two marks. Products and positions stay, because an unchanged shop is not rebuilt
// when it is shown again.
void UIIAPShop::ResetAnalytics() {
    for (Face* face : {_main.get(), _smaller.get()})
        for (PresentedProductEntry& entry : face->Presented) entry.shop_click = entry.shop_transaction_complete = 0;
}

void UIIAPShop::OnBecomeVisible() {
    _hasBeenShown = true;
    ResetAnalytics();
}

void UIIAPShop::OnBecomeInvisible() {
    // The exchange makes it one event per showing: a second hide, or a hide with no showing before
    // it, sends nothing.
    if (std::exchange(_hasBeenShown, false)) Analytics::CustomEvent("IAPShop_Design", GetAnalytics());
}

// Balances are read at the time of the call, so the event sent on hiding carries what the player
// holds after any purchase. Only the main face's products are included.
Json UIIAPShop::GetAnalytics() const {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    Json presented = Json::Array();
    for (const PresentedProductEntry& entry : _main->Presented) presented.Add(entry.ToJson());
    return Json::Object({
        {"i_level", player.LastPlayedLevel},
        {"last_level_status", player.WonLevels > 0 ? std::string("completed") : "failed_" + player.LastLevelLostReason},
        {"resource_info", Json::Object({{"coins_balance", player.Coins()},
                                        {"boosters_balance", PlayerBonusesHelper::GetNumberOfBoosters()},
                                        {"hearts_balance", player.Lives()}})},
        {"shop_info", presented},
    });
}

// The reference points into the face: the next build clears its rows, and destroying the shop ends
// its life. Copy what has to last.
const std::vector<UIIAPShop::PresentedProductEntry>& UIIAPShop::GetInGameAnalytics() const {
    return _smaller->Presented;
}

// Returns values of its own, so CloseInGameShop can hand them to the end-of-level screen and then
// destroy the popup they came from.
std::vector<Json> UIIAPShop::EndOfLevelAnalytics() const {
    std::vector<Json> products;
    for (const PresentedProductEntry& entry : _smaller->Presented)
        products.push_back(Json::Object({
            {"eol_shop_presented_product", entry.shop_presented_product},
            {"eol_shop_product_position", entry.shop_product_position},
            {"eol_shop_click", entry.shop_click},
            {"eol_shop_transaction_completed", entry.shop_transaction_complete},
        }));
    return products;
}

std::vector<Ref<IUIIAPEntry>> UIIAPShop::PacksOf(const Ref<IUIIAPEntry>& combined) {
    std::vector<Ref<IUIIAPEntry>> packs = combined->GetAllInChildren<IUIIAPEntry>(Search::IncludeInactive);
    // The combined card is an entry itself and would otherwise be counted among its own packs.
    std::erase(packs, combined);
    return packs;
}

// Counts the packs still on offer in a combined card, and moves a lone one to x 0 at its old
// height: a pack at (180, -40) goes to (0, -40). A result of 0 tells the caller to drop the whole
// card.
size_t UIIAPShop::ArrangeRemainingPacks(const Ref<IUIIAPEntry>& combined) {
    std::vector<Ref<IUIIAPEntry>> left = PacksOf(combined);
    std::erase_if(left, [](const Ref<IUIIAPEntry>& pack) {
        // Both tests are needed. BuildContent destroys bought packs just before calling this and
        // they may still be found, while RemoveEntries only hides them.
        return !pack->GetNode()->IsActiveSelf() || pack->GetNode()->IsBeingDestroyed();
    });
    if (left.size() == 1)
        if (const Ref<RectTransform> rect = left.front()->Get<RectTransform>())
            rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
    return left.size();
}

// Takes a sold product off both faces. Presented is left untouched, so the purchase still shows up
// in the reports.
void UIIAPShop::RemoveEntries(const std::string& productId) {
    // Hidden rather than destroyed: the card's own purchase is still running, and it shows the player what was bought.
    // The face's next build clears them away.
    const auto leave = [](const Ref<IUIIAPEntry>& entry) { entry->SetActive(false); };
    for (Face* face : {_main.get(), _smaller.get()}) {
        // A page never yet shown has no faces: a purchase paid at start-up gets here before the player turns to it,
        // and its first build leaves out what is bought out.
        if (!face) continue;
        std::erase_if(face->Entries, [&](const Ref<IUIIAPEntry>& entry) {
            if (!entry) return false;
            if (entry.As<UIIAPsNoAdsRegularAndSpecial>()) {
                for (const Ref<IUIIAPEntry>& pack : PacksOf(entry))
                    if (pack->ProductId() == productId) leave(pack);
                // A combined card stays while it has a pack to sell. Once the last one is hidden,
                // control falls through and the card is hidden and dropped like a single one.
                if (ArrangeRemainingPacks(entry) > 0) return false;
            } else if (entry->ProductId() != productId) {
                return false;
            }
            leave(entry);
            return true;
        });
    }
}

// The home page and the popup copy keep separate cards, so both are told. An empty id, or a moment
// without screens, changes nothing.
void UIIAPShop::RefreshShopItemEntries(const std::string& productId) {
    if (productId.empty() || !ShopServices::HasScreens()) return;
    if (const Ref<UIIAPShop> page = HomePage()) page->RemoveEntries(productId);
    if (const Ref<UIIAPShop> popup = PopupShopInstance()) popup->RemoveEntries(productId);
}

void ShopEntries::RemoveProduct(const std::string& productId) {
    UIIAPShop::RefreshShopItemEntries(productId);
}

Ref<UIIAPShop> UIIAPShop::HomePage() {
    return UIManager::FeatureScreen<UIIAPShop>(SceneName);
}

// Clones the home page's shop into the popup's place on the screen. It returns true if the popup
// is open afterwards, also when it already was, and false when the page or the place is missing.
bool UIIAPShop::OpenPopupShop() {
    const Ref<UIIAPShop> page = HomePage();
    const Ref<Node> place = UIManager::FeatureScreenNode(PopupPlaceName);
    if (!page || !place) return false;
    if (_popupCopy) return true;
    const Ref<UIIAPShop> copy = Instantiate(page, place);
    // The carousel fades its pages through this group; the copy shows whatever page is selected.
    if (const Ref<CanvasGroup> group = copy->Get<CanvasGroup>()) {
        group->Alpha = 1;
        group->Interactable = group->BlocksRaycasts = true;
    }
    copy->SetActive(true);
    const Ref<RectTransform> rect = copy->Get<RectTransform>();
    // Anchors at the parent's corners with zero offsets make the copy fill its new parent,
    // whatever position the page had.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsets({0, 0}, {0, 0});
    // Assigned before ShowInPopup, so whatever runs from there already finds the popup open.
    _popupCopy = copy;
    copy->ShowInPopup(page);
    return true;
}

bool UIIAPShop::IsPopupShopOpen() {
    return bool(_popupCopy);
}

Ref<UIIAPShop> UIIAPShop::PopupShopInstance() {
    return _popupCopy;
}

void UIIAPShop::ClosePopupShop() {
    const Ref<UIManager> ui = ShopServices::Screens();
    // The routine destroys the popup, so it runs on the screen manager instead of on the object it
    // is about to remove.
    if (ui && _popupCopy) ui->StartRoutine(CloseInGameShop());
}

Routine UIIAPShop::CloseInGameShop() {
    co_await WaitRealSeconds(0.1f);
    // Two closes may overlap during the wait. The first one clears the popup, and the second stops
    // here.
    if (!_popupCopy) co_return;
    // The rows must be read before the next step destroys the popup that owns them.
    if (const Ref<UIManager> ui = ShopServices::Screens(); ui && ui->EndOfLevel)
        ui->EndOfLevel->SetShopAnalytics(_popupCopy->EndOfLevelAnalytics());
    _popupCopy->GetNode()->Destroy();
    // Lets OpenPopupShop make a fresh copy next time.
    _popupCopy = nullptr;
}

// Opens the success popup and decides what follows when it closes. During a game both callbacks
// run straight away; at home onClose runs first and onAnimationsFinished is passed on to the
// chest. Neither runs if the product is not in the catalogue or there are no screens.
void UIIAPShop::ShowPurchaseSuccess(const std::string& productId, Action onClose, Action onAnimationsFinished) {
    const std::shared_ptr<IIAPCatalogService>& catalogue = ShopServices::Catalogue();
    const std::optional<StoreItemData> item = catalogue ? catalogue->TryGetStoreItemById(productId) : std::nullopt;
    if (!item || !ShopServices::HasScreens()) return;
    const Ref<UIPurchaseSuccess> popup = UIPurchaseSuccess::InScene();
    // The popup is shared between purchases. Listeners left from an earlier one would hand out
    // that bundle's chest again.
    popup->OnClose.Clear();
    popup->OnClose.Subscribe(popup, [item = *item, onClose, onAnimationsFinished] {
        if (const Ref<GameManager> game = ShopServices::GameComponent(); game && game->HasGameStarted) {
            CloseInGamePurchase(item.Id);
            if (onClose) onClose();
            if (onAnimationsFinished) onAnimationsFinished();
            return;
        }
        if (onClose) onClose();
        GoHomeAndGiveBundle(item, onAnimationsFinished);
    });
    popup->OpenWithDetails(*item);
    if (StoreProducts::Suffix(item->Id) == BEGINNER_PACK_SKU) ShopServices::BeginnerOffer().SetIsOfferActive(false);
}

void UIIAPShop::ShowPurchaseCanceled(const std::string&, const std::string& playerMessage) {
    if (const Ref<UIPurchaseCanceled> popup = UIPurchaseCanceled::InScene()) popup->OpenWithMessage(playerMessage);
}

void UIIAPShop::CloseInGamePurchase(const std::string& productId) {
    const Ref<UIManager> ui = ShopServices::Screens();
    if (StoreProducts::Suffix(productId).starts_with(BOOSTER_PACK_SKU) && ui->BonusShopPopup &&
        ui->BonusShopPopup->State() != UIOpenCloseComponent::States::Closed)
        ui->BonusShopPopup->Close();
    ClosePopupShop();
}

// The parameters are taken by value because the task outlives the call: it is suspended for the
// delay while the caller carries on.
Task<> UIIAPShop::GoHomeAndGiveBundle(StoreItemData storeItem, Action onComplete) {
    const std::optional<CatalogItemData> bundle = ShopServices::Catalogue()->TryGetBundleById(storeItem.Id);
    if (!bundle) Log::Error("[UIIAPShop] Bundle with id {} not found", storeItem.Id);
    ClosePopupShop();
    const Ref<UIManager> ui = ShopServices::Screens();
    ui->Footer->MoveToDefaultHome();
    // Keeps the player from starting a level during the delay before the chest. The last line
    // releases the button again.
    ui->Home->LockStartButton(true);
    co_await WaitSeconds(ChestDelaySeconds);
    const std::vector<Chest::RewardObject> rewards = bundle ? ChestRewardsOf(*bundle) : std::vector<Chest::RewardObject>();
    // An unknown bundle, or one with nothing to show in a chest, such as a pack of "No Ads" alone,
    // finishes without a chest, and the callback runs here instead.
    if (rewards.empty()) {
        if (onComplete) onComplete();
    } else if (const Ref<UIManager> now = ShopServices::Screens()) {
        now->ChestRewards->Show(ChestType::NONE, rewards, "", onComplete, true, true);
    }
    if (const Ref<UIManager> now = ShopServices::Screens()) now->Home->LockStartButton(false);
}

// Turns a bundle's content into the rewards a chest shows. Goods found in the settings by id come
// first, in the bundle's order; the summed kinds follow in a fixed order.
std::vector<Chest::RewardObject> UIIAPShop::ChestRewardsOf(const CatalogItemData& bundle) {
    const GameSettings& settings = IApp::Settings();
    std::vector<Chest::RewardObject> rewards;
    int coins = 0, freeLives = 0, lifeRefills = 0, lives = 0, chrono = 0, lightning = 0, anyBonus = 0;
    // Timed goods take their length from the key and are counted in minutes: "UnlimitedLives_2"
    // adds 60 * 2 = 120. The two named bonuses must be tested before the bare "UnlimitedBonus"
    // prefix, which would match them as well.
    for (const auto& [key, amount] : bundle.Content) {
        if (key == "GC") coins += amount;
        else if (key == "LF") freeLives += amount;
        else if (key == "LifeRefill") lifeRefills += amount;
        else if (key.starts_with("UnlimitedLives")) lives += MinutesPerHour * HoursOf(key);
        else if (key.starts_with("UnlimitedBonusChrono")) chrono += MinutesPerHour * HoursOf(key);
        else if (key.starts_with("UnlimitedBonusLightning")) lightning += MinutesPerHour * HoursOf(key);
        else if (key.starts_with("UnlimitedBonus")) anyBonus += MinutesPerHour * HoursOf(key);
        else if (key.starts_with("No Ads")) continue;
        else if (const GameSettings::RewardInfos* info = settings.GetRewardWithId(key))
            rewards.push_back({info->Type, info->Icon, amount});
        else
            Log::Warning("[UIIAPShop] Reward with id {} not found", key);
    }
    const auto add = [&](RewardType type, int quantity) {
        // Kinds the bundle does not hold stay at 0 and get no entry.
        if (quantity == 0) return;
        const GameSettings::RewardInfos* info = settings.GetRewardWithType(type);
        rewards.push_back({type, info ? info->Icon : AssetRef<Sprite>(), quantity});
    };
    add(RewardType::Coin, coins);
    add(RewardType::FreeLife, freeLives);
    add(RewardType::LifeRefill, lifeRefills);
    add(RewardType::UnlimitedLives, lives);
    add(RewardType::UnlimitedBonusChrono, chrono);
    add(RewardType::UnlimitedBonusLightning, lightning);
    // A bonus that names neither timer counts for both, as separate entries.
    // "UnlimitedBonusChrono_1" with "UnlimitedBonus_2" gives chrono 60, lightning 120 and chrono
    // 120.
    add(RewardType::UnlimitedBonusLightning, anyBonus);
    add(RewardType::UnlimitedBonusChrono, anyBonus);
    return rewards;
}

} // namespace pitfold
