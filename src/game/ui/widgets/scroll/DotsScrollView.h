#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class HorizontalLayout;
class RectTransform;
class ScrollView;
class Toggle;
class ToggleGroup;

/// A carousel ("kit/carousel") that snaps to its pages, with a dot for each that can be tapped.
class DotsScrollView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Makes the pages and dots anew from the content's children.
    void Initialize();
    /// -1 without pages.
    int ActivePageIndex() const;

private:
    void OnCreate() override;
    void Start() override;
    void OnDisable() override { _isDragging = false; }
    void Update() override;

    Routine SetUp();
    void ShowDots(size_t count);
    void OnBeginDrag();
    void OnEndDrag();
    void ScrollToPage(int index);

    Ref<ToggleGroup> _dotsContainer;
    Prefab<Toggle> _dotTemplate;
    Ref<ScrollView> _scrollView;
    Ref<HorizontalLayout> _layoutGroup;
    bool _initializeOnStart = true;
    float _speed = 3;
    bool _hideDotsIfOnlyOneItem = false;
    bool _disableScrollIfOnlyOneItem = false;

    std::vector<Ref<RectTransform>> _pages;
    /// Those beyond the pages are hidden, and kept for reuse.
    std::vector<Ref<Toggle>> _dots;
    RoutineHandle _currentGlide;
    bool _isDragging = false;
    bool _isInitialized = false;
};

} // namespace pitfold
