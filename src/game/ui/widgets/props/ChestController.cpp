/*
 * Polls for a tap, casts a ray from the main camera through the pointer, and toggles the chest
 * when the ray meets a collider on its own node. The toggle then invokes the event bound in
 * content for the new state.
 */
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Pointer.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

/// A prop that closes and opens when its collider is tapped. It starts open.
class ChestController final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("printDebugInformation", _printDebugInformation);
        fields("onOpen", _onOpen);
        fields("onClose", _onClose);
        fields("_isOpen", _isOpen);
    }

private:
    void Update() override {
        // A press on the interface above the prop must not reach through to it.
        if (!Input::WasPointerPressed() || Pointer::IsOverUi() || !Camera::Main()) return;
        const std::optional<RaycastHit> hit =
            Physics::Raycast(Camera::Main()->ScreenPointToRay(Input::PointerPosition()));
        // A tap whose ray returns another node's collider, even that of a child, does nothing.
        if (hit && hit->Other->GetNode() == GetNode()) Toggle();
    }

    void Toggle() {
        const auto stateName = [](bool open) { return open ? "opened" : "closed"; };
        if (_printDebugInformation)
            Log::Info("{}: Toggling chest state from {} to {} and executing actions", LogIdentifier(),
                      stateName(_isOpen), stateName(!_isOpen));
        // Flipped before the event is chosen: an open chest becomes closed and invokes `_onClose`.
        _isOpen = !_isOpen;
        Log::Info("{}: Executing {} actions", LogIdentifier(), _isOpen ? "open" : "close");
        (_isOpen ? _onOpen : _onClose).Invoke(*this);
    }

    std::string LogIdentifier() const { return "Chest " + NodeName(); }

    bool _printDebugInformation = false;
    BoundEvent _onOpen;
    BoundEvent _onClose;
    // Content can set another starting state; no event is invoked for it.
    bool _isOpen = true;
};
REGISTER_TYPE(ChestController);

} // namespace pitfold
