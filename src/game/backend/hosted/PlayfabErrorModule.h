#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;
class UIOpenCloseComponent;
struct HostedError;

/// Shows the player an error of the hosted service.
class PlayfabErrorModule : public Component {
public:
    void Initialize();
    void Show(const HostedError& error);
    /// With the caller's own words in place of the service's.
    void Show(const HostedError& error, const std::string& errorMessage);
    static std::string GetErrorMessage(const HostedError& error);

    void Describe(Fields& fields) override;

private:
    Ref<UIOpenCloseComponent> _popupNormal;
    std::vector<Ref<TextLabel>> _errorMessageTexts;
    std::vector<Ref<TextLabel>> _errorCodeTexts;
};

} // namespace pitfold
