/*
 * Each getter pairs a local parameter with the matching field of one remote record and lets Select
 * choose between them. The record is parsed from a single remote text, and again through a
 * subscription, rather than on each getter call. It is held by the ABTestManager passed in, so
 * getters given the same manager share it. Getters hand back plain values, and the two week lists
 * are turned from text into numbers on the way out.
 */
#include "game/meta/offers/timedoffer/TimedSpecialOfferTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/util/StringExtensions.h"

namespace pitfold {

/// When the weekly offer runs, and for whom, as the remote record gives it.
struct TimedSpecialOfferConfig {
    bool Enabled = false;
    int LevelAppearance = 0;
    std::string StartDateAndDuration;
    std::string WeekAppearance;
    std::string WeekTheme;
    // Until a read fills the record, the getters hand these zeros to Select; the defaults of 1, 1
    // and 24 in TimedSpecialOfferConfigParameters play no part here.
    int SpecialOfferPayerBaseLevel = 0;
    int SpecialOfferNonPayerBaseLevel = 0;
    int SpecialOfferAutoDisplayPopupHours = 0;
    bool UserwiseEnabled = false;

    // The quoted names are the keys of the remote record, so renaming one cuts its field off from
    // the data already published under it.
    void Describe(Fields& fields) {
        fields("Enabled", Enabled);
        fields("LevelAppearance", LevelAppearance);
        fields("StartDateAndDuration", StartDateAndDuration);
        fields("WeekAppearance", WeekAppearance);
        fields("WeekTheme", WeekTheme);
        fields("SpecialOfferPayerBaseLevel", SpecialOfferPayerBaseLevel);
        fields("SpecialOfferNonPayerBaseLevel", SpecialOfferNonPayerBaseLevel);
        fields("SpecialOfferAutoDisplayPopupHours", SpecialOfferAutoDisplayPopupHours);
        fields("UserwiseEnabled", UserwiseEnabled);
    }
};

namespace TimedSpecialOfferTunables {

Observable<std::string>& Remote::Config() {
    return DVR::Document("TIMED_SPECIAL_OFFER_CONFIG");
}

using namespace tunables;

namespace {

/// The record, kept at the last value of the remote one that could be read from the moment the tunables are made for
/// as long as they live. A key with no value at all leaves it as it is.
struct Followed {
    TimedSpecialOfferConfig Record;
    bool Following = false;
};

const TimedSpecialOfferConfig& Record(const ABTestManager& tunables) {
    Followed& kept = tunables.Kept<Followed>();
    if (!kept.Following) {
        // Set before subscribing, so that a call to Record made during Subscribe cannot subscribe
        // a second time.
        kept.Following = true;
        Observable<std::string>& remote = Remote::Config();
        // The lambda holds a reference into the kept object, which therefore has to stay at the
        // same address while the subscription lasts.
        const auto read = [&record = kept.Record](const std::string& text) {
            TryRead(text, record, "Error deserializing " + TypeName(typeid(TimedSpecialOfferConfig)));
        };
        remote.Subscribe(&tunables, read, !remote.Value().empty());
    }
    return kept.Record;
}

// The initialiser runs for its side effect: it registers the callback, and the comma operator then
// yields true. Record is called there only to subscribe, so following does not wait for the first
// getter.
[[maybe_unused]] const bool FollowedFromTheStart =
    (ABTestManager::WhenMade([](const ABTestManager& tunables) { Record(tunables); }), true);

const DTOIAPTimedSpecialOffer& Local(const ABTestManager& tunables) {
    return tunables.LocalParameters->DTOTimedSpecialOffer;
}

// The view may point into a temporary string, which lives until the end of the caller's full
// expression, so the numbers must be copied out before returning.
std::vector<int> Ints(std::string_view text) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(text);
}

} // namespace

bool Enabled(const ABTestManager& tunables) {
    // With the switch off, the && stops here and neither source is consulted.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::TimedSpecialOffer) &&
           Select(Local(tunables).special_offer_enabled, Record(tunables).Enabled);
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(Local(tunables).special_offer_level_appearance, Record(tunables).LevelAppearance);
}

std::string StartDateAndDuration(const ABTestManager& tunables) {
    return Select(Local(tunables).special_offer_start_date_and_duration, Record(tunables).StartDateAndDuration);
}

std::vector<int> WeekAppearance(const ABTestManager& tunables) {
    // Select works on the whole text before it is split, so entries of the two lists are not
    // paired one by one.
    return Ints(Select(Local(tunables).special_offer_week_appearance, Record(tunables).WeekAppearance));
}

std::vector<int> WeekTheme(const ABTestManager& tunables) {
    return Ints(Select(Local(tunables).special_offer_week_theme, Record(tunables).WeekTheme));
}

int PayerBaseLevel(const ABTestManager& tunables) {
    return Select(Local(tunables).special_offer_payer_base_level, Record(tunables).SpecialOfferPayerBaseLevel);
}

int NonPayerBaseLevel(const ABTestManager& tunables) {
    return Select(Local(tunables).special_offer_non_payer_base_level, Record(tunables).SpecialOfferNonPayerBaseLevel);
}

int AutoDisplayPopupHours(const ABTestManager& tunables) {
    return Select(Local(tunables).special_offer_auto_display_popup_hours,
                  Record(tunables).SpecialOfferAutoDisplayPopupHours);
}

bool UserwiseEnabled(const ABTestManager& tunables) {
    return Select(Local(tunables).special_offer_uw_enabled, Record(tunables).UserwiseEnabled);
}

} // namespace TimedSpecialOfferTunables
} // namespace pitfold
