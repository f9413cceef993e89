#pragma once

#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

/// Shows the active children of "content" side by side, each as large as the pager, and snaps to one after a swipe.
class Pager : public Component, public IDragHandler {
public:
    void Describe(Fields& fields) override;

    int PageCount() const;
    int Page() const { return _page; }
    /// In pages; between two while it moves.
    float Position() const { return _position; }
    void GoTo(int page, bool animate = true);

    bool Locked = false;

    Event<int> PageChanged;
    /// It has come to rest on that page.
    Event<int> Settled;

    bool WantsDrag(Vec2 direction) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    void LateUpdate() override;
    void PlacePages();

    Ref<RectTransform> _content;
    int _page = 0;
    int _placedPages = 0;
    float _position = 0;
    float _speed = 0;
    float _positionAtDragStart = 0;
    bool _dragging = false;
    bool _moving = false;
};

} // namespace pitfold
