#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// The event screen's debug panel, switched off when the screen is made: it prints the whole state to the log.
class UISoloEventDebugTools final : public Component {
public:
    void Describe(Fields& fields) override;
    void PrintState();

private:
    Ref<TextLabel> infoLabel;
};

} // namespace pitfold
