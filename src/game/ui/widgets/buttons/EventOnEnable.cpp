/*
 * Runs the delay as a routine that enabling starts and disabling stops, so each enabling waits the
 * full delay anew.
 */
#include "engine/scene/Component.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

enum class DelayUnit { Seconds, Frames };
ENUM_NAMES(DelayUnit, Seconds, Frames)

/// Fires its event a while after each time that it is enabled, unless it is disabled first.
class EventOnEnable final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_delay", _delay);
        fields("_type", _type);
        fields("_event", _event);
    }

private:
    void OnEnable() override { StartRoutine(FireAfterDelay()); }
    void OnDisable() override { StopAllRoutines(); }

    Routine FireAfterDelay() {
        // Frames are counted against a float, so a delay of 2.5 waits three frames (0, 1 and 2 are
        // below it), and 0, the default, waits for none.
        if (_type == DelayUnit::Seconds)
            co_await WaitSeconds(_delay);
        else if (_type == DelayUnit::Frames)
            for (int frame = 0; float(frame) < _delay; ++frame)
                co_await NextFrame();
        else
            throw std::out_of_range("The delay is in no known unit.");
        // Reached only if no OnDisable cut the wait short.
        _event.Invoke(*this);
    }

    float _delay = 0;
    DelayUnit _type = DelayUnit::Frames;
    BoundEvent _event;
};
REGISTER_TYPE(EventOnEnable);

} // namespace pitfold
