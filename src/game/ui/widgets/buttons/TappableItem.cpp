#include "engine/anim/Animator.h"
#include "game/ui/widgets/buttons/PointerHandlerEvents.h"

namespace pitfold {

/// Triggers "TapIn" and "TapOut" on an animator as it is touched and let go.
class TappableItem final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_animator", _animator);
        fields("_pointerHandlerEvents", _pointerHandlerEvents);
    }

private:
    void OnCreate() override {
        _pointerHandlerEvents->OnPointerDownAction.Subscribe(this, [this] { _animator->SetTrigger("TapIn"); });
        _pointerHandlerEvents->OnPointerUpAction.Subscribe(this, [this] { _animator->SetTrigger("TapOut"); });
    }

    Ref<Animator> _animator;
    Ref<PointerHandlerEvents> _pointerHandlerEvents;
};
REGISTER_TYPE(TappableItem);

} // namespace pitfold
