/*
 * Keeps a fractional position, counted in pages, and lays the active children of the content out
 * around it. A drag moves that position directly. Letting go picks a page through GoTo, and
 * LateUpdate then eases the position there. PageChanged is raised as soon as the target changes,
 * Settled only once the movement has ended.
 */
#include "engine/ui/controls/Pager.h"

namespace pitfold {

REGISTER_TYPE(Pager);

namespace {

/// In pages.
constexpr float TurningPull = 0.15f;
constexpr float EndSlack = 0.12f;
constexpr float NearEnough = 0.001f;
constexpr float SnapSeconds = 0.09f;

} // namespace

void Pager::Describe(Fields& fields) {
    fields("content", _content);
    fields("page", _page);
    fields("locked", Locked);
}

int Pager::PageCount() const {
    return int(
        std::ranges::count_if(_content->GetNode()->ChildList(), [](const auto& page) { return page->IsActiveSelf(); }));
}

void Pager::GoTo(int page, bool animate) {
    const int before = std::exchange(_page, Math::Clamp(page, 0, PageCount() - 1));
    // Set without animation too, so that the next LateUpdate still raises Settled.
    _moving = true;
    if (!animate) {
        _position = float(_page);
        _speed = 0;
        PlacePages();
    }
    if (_page != before) PageChanged.Raise(_page);
}

bool Pager::WantsDrag(Vec2 direction) const {
    return !Locked && std::abs(direction.x) > std::abs(direction.y);
}

void Pager::OnBeginDrag(const PointerEvent&) {
    _dragging = true;
    _positionAtDragStart = _position;
}

void Pager::OnDrag(const PointerEvent& event) {
    const float width = Get<RectTransform>()->WorldRect().width;
    if (!_dragging || width <= 0) return;
    // Dragging left by 0.3 of the width from position 1 gives 1.3, towards the next page.
    const float pulled = _positionAtDragStart - (event.Position.x - event.PressPosition.x) / width;
    _position = Math::Clamp(pulled, -EndSlack, float(PageCount() - 1) + EndSlack);
    PlacePages();
}

void Pager::OnEndDrag(const PointerEvent&) {
    if (!std::exchange(_dragging, false)) return;
    const float pull = _position - _positionAtDragStart;
    // From page 1, a pull of 0.1 falls back to page 1 and one of 0.2 goes on to page 2. GoTo
    // clamps the step at both ends.
    GoTo(std::abs(pull) < TurningPull ? _page : _page + int(Math::Sign(pull)));
}

void Pager::OnEnable() {
    RectTransform::Of(GetNode())->Resized.Subscribe(this, &Pager::PlacePages);
    _dragging = false;
    _position = float(_page);
    PlacePages();
}

void Pager::LateUpdate() {
    // A change in the number of active pages places them afresh at once and keeps the target in
    // range.
    if (PageCount() != _placedPages) GoTo(_page, false);
    if (!_moving || _dragging) return;
    _position = Math::SmoothDamp(_position, float(_page), _speed, SnapSeconds, Time::UnscaledDelta());
    _moving = std::abs(_position - float(_page)) > NearEnough;
    if (!_moving) _position = float(_page);
    PlacePages();
    // Raised after the last placement, so handlers find the page exactly in place.
    if (!_moving) Settled.Raise(_page);
}

void Pager::PlacePages() {
    const float width = _content->Width();
    _placedPages = 0;
    for (const Ref<Node>& node : _content->GetNode()->Children()) {
        if (!node->IsActiveSelf()) continue;
        const Ref<RectTransform> page = RectTransform::Of(node);
        page->Fill();
        // At position 1.25 and width 400, page 1 sits at -100 and page 2 at 300.
        page->SetAnchoredPosition({(float(_placedPages++) - _position) * width, 0});
    }
}

} // namespace pitfold
