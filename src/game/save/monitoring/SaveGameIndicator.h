#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// In development builds, shows for a moment how many states each save wrote.
class SaveGameIndicator : public Component {
public:
    static constexpr float ShowingTimeSeconds = 3;

    void Describe(Fields& fields) override;

private:
    void Start() override;
    void Show(int statesWritten);

    Ref<TextLabel> _writeCountLabel;
    Ref<Node> _icon;
};

} // namespace pitfold
