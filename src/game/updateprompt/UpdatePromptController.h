#pragma once

#include "game/registry/FeatureRegistration.h"
#include "game/updateprompt/UpdatePromptAnalyticsHandler.h"

namespace pitfold {

class IUpdatePromptController {
public:
    virtual ~IUpdatePromptController() = default;

    virtual bool ShouldShowUpdatePrompt() const = 0;
    virtual void SetLastSessionToCurrentSession() = 0;
    /// Only the first call of the process does anything.
    virtual Task<> CheckAutoPopup() = 0;
};

/// Asks the player to install a newer version: at every start if it is required, now and then if it is recommended.
class UpdatePromptController final : public Object, public IUpdatePromptController, public IBootedFeature {
public:
    /// Without a saved state or a readable configuration it never shows anything.
    UpdatePromptController();

    /// False unless `configVersion` has at least three parts. A missing part counts as 0; an unreadable one gives
    /// false.
    static bool IsConfigVersionAboveCurrentVersion(std::string_view configVersion, std::string_view currentVersion);

    bool ShouldShowUpdatePrompt() const override;
    void SetLastSessionToCurrentSession() override;
    Task<> CheckAutoPopup() override;
    void Dispose() override { _analyticsHandler.reset(); }
    bool IsInitialized() const { return _analyticsHandler != nullptr; }
    /// Opens the prompt as the home visit does by itself, and ends once it has closed.
    static Task<bool> Show(Ref<UpdatePromptController> controller, bool isHardPrompt);

private:
    static inline bool FirstCheckCompleted = false;

    UpdatePromptModel _model;
    std::unique_ptr<UpdatePromptAnalyticsHandler> _analyticsHandler;
    bool _isUpdatePromptEnabled = false;
    bool _updatePromptDisplayedInCurrentSession = false;
    int _softPromptLastSession = 0;
    int _intensity = 0;
};

} // namespace pitfold
