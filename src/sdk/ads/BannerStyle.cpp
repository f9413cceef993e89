/*
 * Change notification for a banner's style, which raises only on a real difference, and the text
 * form of an ad reward.
 */
#include "sdk/ads/BannerStyle.h"

#include "sdk/ads/AdTypes.h"

namespace pitfold {

std::string AdReward::ToString() const {
    return fmt::format("AdReward {{ Name = {}, Amount = {}, AdPlacementName = {} }}", _name, _amount,
                       _adPlacementName.value_or(""));
}

void BannerStyle::Describe(Fields& fields) {
    fields("Position", _position);
    fields("BackgroundColor", _backgroundColor);
}

// The new value is stored before the event is raised, so a handler that reads Position() already
// gets it.
void BannerStyle::SetPosition(BannerPosition position) {
    if (position == _position) return;
    _position = position;
    PropertyChanged.Raise("Position");
}

void BannerStyle::SetBackgroundColor(Color color) {
    if (color == _backgroundColor) return;
    _backgroundColor = color;
    PropertyChanged.Raise("BackgroundColor");
}

} // namespace pitfold
