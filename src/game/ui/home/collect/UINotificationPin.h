#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// A count on a corner, hidden unless it is above zero.
class UINotificationPin : public Component {
public:
    void Describe(Fields& fields) override;
    void SetCount(int count);

private:
    Ref<TextLabel> _text;
};

} // namespace pitfold
