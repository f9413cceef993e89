#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/text/Strings.h"

namespace pitfold {

class TextLabel;

/// Shows the player id, and copies it when tapped.
class UiPlayerIdWidget : public Component {
public:
    void Describe(Fields& fields) override;

    /// `initialText` stands in for the id until that is known.
    void Initialize(const std::string& initialText);
    void Refresh();
    static void CopyToClipboard();

private:
    void OnCreate() override;
    void OnEnable() override;
    void Show(const std::string& id);

    Ref<TextLabel> _text;
    LocalizedString _prefix{"ID : "};
    bool _showVersion = false;
};

} // namespace pitfold
