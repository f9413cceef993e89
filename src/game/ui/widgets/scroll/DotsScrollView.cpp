/*
 * Links a horizontal scroll view to a row of toggles. Initialize rebuilds the page list and waits
 * two frames before dots and scrolling affect each other. From then on Update lights the dot of
 * the nearest page, while a tap on a dot or the end of a drag starts a glide to a page. At most
 * one glide is tracked, and a new drag or glide stops it.
 */
#include "game/ui/widgets/scroll/DotsScrollView.h"

#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/ui/widgets/scroll/ScrollRectExtension.h"
#include "game/ui/widgets/scroll/ScrollViewFocusFunctions.h"

namespace pitfold {

REGISTER_TYPE(DotsScrollView);

void DotsScrollView::Describe(Fields& fields) {
    fields("dotsContainer", _dotsContainer);
    fields("dotTemplate", _dotTemplate);
    fields("scrollView", _scrollView);
    fields("layoutGroup", _layoutGroup, Mark::Optional);
    fields("initializeOnStart", _initializeOnStart);
    fields("speed", _speed);
    fields("hideDotsIfOnlyOneItem", _hideDotsIfOnlyOneItem);
    fields("disableScrollIfOnlyOneItem", _disableScrollIfOnlyOneItem);
}

void DotsScrollView::OnCreate() {
    // Lets every dot be off at once, as ShowDots leaves them.
    _dotsContainer->AllowSwitchOff = true;
    _dotsContainer->GetNode()->DestroyChildren();
    _scrollView->DragBegan.Subscribe(this, &DotsScrollView::OnBeginDrag);
    _scrollView->DragEnded.Subscribe(this, &DotsScrollView::OnEndDrag);
}

void DotsScrollView::Start() {
    if (_initializeOnStart) Initialize();
}

void DotsScrollView::Initialize() {
    _isInitialized = false;
    _currentGlide.Stop();
    _scrollView->StopMovement();
    _scrollView->Content()->SetAnchoredPosition({});
    StartRoutine(SetUp());
}

Routine DotsScrollView::SetUp() {
    _pages.clear();
    // Children already marked for destruction may still be listed, and must not count as pages.
    for (const Ref<Node>& child : _scrollView->Content()->GetNode()->Children())
        if (!child->IsBeingDestroyed()) _pages.push_back(RectTransform::Of(child));
    ShowDots(_pages.size());
    if (_hideDotsIfOnlyOneItem) _dotsContainer->SetActive(_pages.size() > 1);
    if (_disableScrollIfOnlyOneItem) _scrollView->Horizontal = _pages.size() > 1;
    co_await NextFrame();
    co_await NextFrame();
    _isInitialized = true;
}

void DotsScrollView::ShowDots(size_t count) {
    while (_dots.size() < count) {
        // Dots are never removed from the vector, so the captured index stays right when they are
        // reused.
        const int page = int(_dots.size());
        _dots.push_back(_dotTemplate.Instantiate(_dotsContainer->GetNode()));
        _dots.back()->OnValueChanged.Subscribe(this, [this, page](bool on) {
            if (on && _isInitialized && !_isDragging) ScrollToPage(page);
        });
    }
    for (size_t i = 0; i < _dots.size(); ++i) {
        _dots[i]->SetOnWithoutNotify(false);
        _dots[i]->SetActive(i < count);
    }
}

// Each turning point lies halfway between the resting places of two neighbouring pages. With pages
// 300 wide and spacing 20, the first is -10 + 20 + 150 = 160 and the second 160 + 20 + 300 = 480,
// so a scroll of 200 gives page 1. Anything beyond the last point gives the last page.
int DotsScrollView::ActivePageIndex() const {
    const float scrolled = -_scrollView->Content()->AnchoredPosition().x;
    const float spacing = _layoutGroup ? _layoutGroup->Spacing().x : 0;
    float turningPoint = -spacing / 2;
    for (size_t i = 0; i < _pages.size(); ++i) {
        const float width = _pages[i] ? _pages[i]->Width() : 0;
        turningPoint += spacing + (i == 0 ? width / 2 : width);
        if (scrolled < turningPoint) return int(i);
    }
    return int(_pages.size()) - 1;
}

void DotsScrollView::Update() {
    // Skipped during a glide, so the dots do not follow the pages passed on the way. Setting
    // without notifying keeps this from starting a scroll itself.
    if (_isInitialized && !_currentGlide && !_pages.empty()) _dots[ActivePageIndex()]->SetOnWithoutNotify(true);
}

void DotsScrollView::OnBeginDrag() {
    _currentGlide.Stop();
    _isDragging = true;
}

void DotsScrollView::OnEndDrag() {
    _isDragging = false;
    if (!_pages.empty()) ScrollToPage(ActivePageIndex());
}

void DotsScrollView::ScrollToPage(int index) {
    _currentGlide.Stop();
    // Only the horizontal position changes; the vertical one is passed through as it is.
    const float x = ScrollRectExtension::GetNormalizedScrollToCenterPosition(_scrollView, _pages.at(index), 0);
    _currentGlide = StartRoutine(ScrollViewFocusFunctions::LerpToScrollPositionRoutine(
        _scrollView, {x, _scrollView->VerticalPosition()}, _speed));
}

} // namespace pitfold
