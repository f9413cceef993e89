#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ISaveMonitor;
class TextLabel;

/// In development builds, shows for a moment how many states each save wrote.
class SaveGameIndicator : public Component {
public:
    static constexpr float ShowingTimeSeconds = 3;

    static void Initialize(std::shared_ptr<ISaveMonitor> saveMonitor) { _saveMonitor = std::move(saveMonitor); }

    void Describe(Fields& fields) override;

private:
    void Start() override;
    void Show(int statesWritten);

    static inline std::shared_ptr<ISaveMonitor> _saveMonitor;

    Ref<TextLabel> _writeCountLabel;
    Ref<Node> _icon;
};

} // namespace pitfold
