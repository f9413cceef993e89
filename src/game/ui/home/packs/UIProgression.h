#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class RectTransform;
class ScrollView;
class UIProgressionSlot;

/// The packs page: a card for each pack, from the first at the bottom up to the first that is not released yet.
class UIProgression : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize();
    void Show();
    void RefreshSlots();
    void SnapTo(Ref<RectTransform> target);

private:
    void Start() override { Initialize(); }

    Prefab<UIProgressionSlot> _slotTemplate;
    Ref<ScrollView> _scrollRect;
    /// In the order of play.
    std::vector<Ref<UIProgressionSlot>> _slotList;
};

} // namespace pitfold
