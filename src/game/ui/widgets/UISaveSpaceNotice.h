#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// Says, over every screen, that the player's progress cannot be saved because the disk is full, and where; it goes
/// once a save gets through.
class UISaveSpaceNotice final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void Update() override;
    void Show(bool shown);

    Ref<Node> _panel;
    Ref<TextLabel> _message;
    bool _shown = false;
};

} // namespace pitfold
