#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class RectTransform;

/// Keeps copies of the bar's separator mark for reuse: taken ones show, returned ones hide under the pool.
class RaceSoloProgressBarSeparatorsPool final : public Component {
public:
    static constexpr size_t DefaultCapacity = 40;
    static constexpr size_t MaxSize = 10000;

    void Describe(Fields& fields) override;

    Ref<RectTransform> Get();
    void Return(Ref<RectTransform> item);

    size_t CountInactive() const { return _free.size(); }

private:
    Ref<RectTransform> Create();

    Ref<RectTransform> template_;
    std::vector<Ref<RectTransform>> _free;
};

} // namespace pitfold
