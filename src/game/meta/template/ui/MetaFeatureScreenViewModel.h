#pragma once

#include "game/meta/template/IMetaFeatureViewModel.h"
#include "game/ui/screens/IScreenViewModel.h"

namespace pitfold {

class MetaFeatureOpenScreenCommand;

/// The six screens that a feature may have.
enum class MetaFeatureScreenKind { Onboarding, Info, Main, Cooldown, Finished, Reward };
ENUM_NAMES(MetaFeatureScreenKind, Onboarding, Info, Main, Cooldown, Finished, Reward)

using MetaFeatureOpenScreenCommands = std::vector<std::shared_ptr<MetaFeatureOpenScreenCommand>>;

/// What a feature's screen shows. It reads the model afresh on every access and keeps almost nothing of its own; the
/// controller makes one per screen, fills its callbacks and keeps it for the feature's life. A screen casts it to its
/// own kind once, when it opens.
class MetaFeatureScreenViewModel : public IScreenViewModel, public IMetaFeatureViewModel {
public:
    virtual MetaFeatureScreenKind Kind() const = 0;

    /// The commands of every screen the feature has, so that one screen can open another.
    virtual void RegisterCommands(const MetaFeatureOpenScreenCommands& commands) {}
    virtual bool ShouldSkipOpenAnimation() const { return false; }
    virtual bool ShouldSkipCloseAnimation() const { return false; }

    /// Raised by the screens that have such a button: the onboarding screen's start and decline, and the reward
    /// screen's claim.
    Action OnStart;
    Action OnDecline;
    Action OnClaim;
};

} // namespace pitfold
