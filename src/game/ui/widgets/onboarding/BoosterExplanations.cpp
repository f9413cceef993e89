/*
 * Writes a booster's tuned number into its localized explanation. The base class does the
 * formatting when it is enabled and asks `Amount` for the number; the templates below answer by
 * calling the `ABTestManager` getter they were given as a template argument. The aliases at the
 * end bind a getter, or a pair of them, to each booster and are what gets registered.
 */
#include "engine/ui/text/TextLabel.h"
#include "game/config/tunables/ABTestManager.h"

namespace pitfold {

/// Fills a text with a booster's current tuning each time it is shown.
class BoosterExplanation : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_text", _text);
        fields("_localizedString", _localizedString);
    }

private:
    virtual int Amount(const ABTestManager& tunables) const = 0;

    void OnEnable() override {
        // Without a manager the label keeps the text it already has. The number is read anew at
        // each enabling, so a page that stays open does not follow a change in tuning.
        if (ABTestManager::Instance) _text->SetText(_localizedString.Format(Amount(*ABTestManager::Instance)));
    }

    Ref<TextLabel> _text;
    LocalizedString _localizedString;
};

/// Whether a booster was picked before the level or earned by a streak, which are tuned apart.
enum class BoosterOrigin { Home, Winstreak };
ENUM_NAMES(BoosterOrigin, Home, Winstreak)

template <int (ABTestManager::*Tunable)() const>
class InLevelBoosterExplanation final : public BoosterExplanation {
    int Amount(const ABTestManager& tunables) const override { return (tunables.*Tunable)(); }
};

// The getters are part of the type, so an instance needs to store just which of the two applies.
template <int (ABTestManager::*HomeTunable)() const, int (ABTestManager::*WinStreakTunable)() const>
class StartBoosterExplanation final : public BoosterExplanation {
public:
    void Describe(Fields& fields) override {
        // The base's fields have to be described as well, or the label and its string would not be
        // bound.
        BoosterExplanation::Describe(fields);
        fields("_type", _type);
    }

private:
    int Amount(const ABTestManager& tunables) const override {
        return (tunables.*(_type == BoosterOrigin::Home ? HomeTunable : WinStreakTunable))();
    }

    BoosterOrigin _type = BoosterOrigin::Home;
};

using OnboardingChrono =
    StartBoosterExplanation<&ABTestManager::BoosterChronoTime_Home, &ABTestManager::BoosterChronoTime_WinStreak>;
using OnboardingLightning =
    StartBoosterExplanation<&ABTestManager::BoosterLightningXp_Home, &ABTestManager::BoosterLightningXp_WinStreak>;
using OnboardingCompass = InLevelBoosterExplanation<&ABTestManager::BoosterCompassDuration>;
using OnboardingEnlarge = InLevelBoosterExplanation<&ABTestManager::BoosterEnlargeDuration>;
using OnboardingMagnet = InLevelBoosterExplanation<&ABTestManager::BoosterMagnetDuration>;
using OnboardingTimeFreeze = InLevelBoosterExplanation<&ABTestManager::BoosterTimeFreezeDuration>;

// The aliases give the macro a plain name: a comma between template arguments would be taken as
// splitting the macro's own arguments.
REGISTER_TYPE(OnboardingChrono);
REGISTER_TYPE(OnboardingLightning);
REGISTER_TYPE(OnboardingCompass);
REGISTER_TYPE(OnboardingEnlarge);
REGISTER_TYPE(OnboardingMagnet);
REGISTER_TYPE(OnboardingTimeFreeze);

} // namespace pitfold
