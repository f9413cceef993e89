#include "engine/ui/Canvas.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/ui/widgets/layout/AspectRatioHandler.h"
#include "game/ui/widgets/layout/UIRatioRescale.h"

namespace pitfold {

/// Pushes rects down, clear of the camera, on a screen that is taller than 9:16.
class iOSCameraSafeAreaHelper final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_containers", _containers);
        fields("padding", _padding);
    }

private:
    void Start() override {
        if (_padding < 0 || AspectRatioHandler::AspectRatio() >= UIRatioRescale::DEFAULT_RATIO) return;
        for (const Ref<RectTransform>& container : _containers)
            container->SetAnchoredPosition(container->AnchoredPosition() - Vec2(0, _padding));
    }

    std::vector<Ref<RectTransform>> _containers;
    float _padding = 90;
};
REGISTER_TYPE(iOSCameraSafeAreaHelper);

/// Takes a fraction of its parent's size, once.
class UIResizeToParent final : public Component {
public:
    void Describe(Fields& fields) override { fields("_scale", _scale); }

private:
    void Start() override {
        RectTransform::Of(GetNode())->SetSize(RectTransform::Of(GetNode()->Parent())->Size() * _scale);
        Layout::RebuildNow();
    }

    Vec2 _scale{1};
};
REGISTER_TYPE(UIResizeToParent);

/// Takes the screen's width, once.
class UIResizeToScreen final : public Component {
    void Start() override {
        const Ref<Canvas> canvas = GetInParents<Canvas>();
        const Ref<RectTransform> rect = Get<RectTransform>();
        if (canvas && rect)
            rect->SetWidth(canvas->Root()->Get<RectTransform>()->Height() * AspectRatioHandler::AspectRatio());
    }
};
REGISTER_TYPE(UIResizeToScreen);

/// Lays its children out again in its second frame.
class UIForceLayoutRebuildOnStart final : public Component {
    void Start() override { StartRoutine(RebuildNextFrame()); }

    Routine RebuildNextFrame() {
        co_await NextFrame();
        Layout::MarkGroupOn(*GetNode());
        Layout::RebuildNow();
    }
};
REGISTER_TYPE(UIForceLayoutRebuildOnStart);

/// A table that, when it fits its width to its columns, is never narrower than "minWidth".
class TableLayoutGroupWithMinWidth final : public TableLayout {
public:
    void Describe(Fields& fields) override {
        TableLayout::Describe(fields);
        fields("minWidth", _minSize.x);
    }
};
REGISTER_TYPE(TableLayoutGroupWithMinWidth);

} // namespace pitfold
