#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Reports each click of the button on its node.
class AnalyticsButton final : public Component {
public:
    void Describe(Fields& fields) override;
    void TrackClick();

    /// "_analyticsId" in content.
    std::string AnalyticsId;

private:
    void OnCreate() override;
};

} // namespace pitfold
