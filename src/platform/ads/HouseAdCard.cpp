/*
 * Fills an ad card, counts down, and reports when the card is finished. Run sets the content,
 * starts the countdown without waiting for it, and returns the task of _closed, which the close
 * button or the card's destruction completes. A click on the card itself only raises Clicked and
 * leaves it open.
 */
#include "platform/ads/HouseAdCard.h"

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(HouseAdCard);
REGISTER_HANDLER(HouseAdCard, OnCloseButtonClicked);
REGISTER_HANDLER(HouseAdCard, OnCardClicked);

const std::vector<HouseAdCard::Content>& HouseAdCard::Contents() {
    static const std::vector<Content> contents = {
        {"emoji:🎂", "house_ad_cakes_title", "house_ad_cakes_message"},
        {"emoji:🎁", "house_ad_daily_title", "house_ad_daily_message"},
        {"emoji:🚜", "house_ad_farm_title", "house_ad_farm_message"},
        {"emoji:🧲", "house_ad_boosters_title", "house_ad_boosters_message"},
        {"emoji:🎡", "house_ad_funfair_title", "house_ad_funfair_message"},
        {"emoji:🏆", "house_ad_leaderboard_title", "house_ad_leaderboard_message"},
    };
    return contents;
}

void HouseAdCard::Describe(Fields& fields) {
    fields("_title", _title);
    fields("_message", _message);
    fields("_icon", _icon);
    fields("_closeButton", _closeButton);
    fields("_countdown", _countdown);
}

Task<> HouseAdCard::Run(const Content& content, double closeAfterSeconds) {
    _title->SetKey(content.TitleKey);
    _message->SetKey(content.MessageKey);
    _icon->SetSprite(AssetRef<Sprite>(content.Icon));
    CountDown(closeAfterSeconds);
    return _closed.GetTask();
}

Task<> HouseAdCard::CountDown(double seconds) {
    _closeButton->SetActive(false);
    // Rounding up never shortens the wait: 2.5 shows 3, 2, 1 and frees the button after three
    // waits of a second. Zero or less skips the loop and frees it at once.
    for (int left = int(std::ceil(seconds)); left > 0; --left) {
        _countdown->SetText(std::to_string(left));
        co_await WaitRealSeconds(1);
    }
    _countdown->GetNode()->SetActive(false);
    _closeButton->SetActive(true);
}

void HouseAdCard::OnDestroy() {
    // Whoever awaits Run would otherwise wait forever on a card destroyed before it was closed.
    _closed.SetResult();
}

void HouseAdCard::OnCloseButtonClicked() {
    if (_closeButton->IsActive()) _closed.SetResult();
}

void HouseAdCard::OnCardClicked() {
    Clicked.Raise();
}

} // namespace pitfold
