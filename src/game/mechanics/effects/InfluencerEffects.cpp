// Effects that put a factor on an item's scale or level for a while. The item multiplies them in by itself.
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/Influencers.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {
namespace {

/// A factor that waits, goes from its start to its end value, holds, and comes back.
template <class Value>
struct Swell {
    void Begin() {
        Current = Start;
        BeginPhase(true, Delay);
    }

    /// False once it is back.
    bool Advance(float deltaTime) {
        // A tick that uses up the wait does not pass its remainder on; the change begins with the
        // next one. A wait of zero or less is no wait.
        if (Phase.Wait > 0) {
            Phase.Wait -= deltaTime;
            return true;
        }
        Phase.Left -= deltaTime;
        // From 1 to 2 in 2 seconds, 0.5 seconds leave 1.5, so the factor is 1 + (1 - 1.5 / 2) =
        // 1.25. Once no time is left, the end value is taken directly, which also avoids dividing
        // by a length of zero.
        Current = Math::Lerp(Phase.From, Phase.To, Phase.Left > 0 ? 1 - Phase.Left / Phase.Length : 1);
        if (Phase.Left > 0) return true;
        if (!Phase.IsIn) return false;
        BeginPhase(false, HoldDuration);
        return true;
    }

    /// Holds afresh, or swells again from where it is.
    void Prolong() {
        // On the way in, or in the delay before it, there is nothing to prolong: the full hold is
        // still to come.
        if (Phase.IsIn) return;
        if (Phase.Wait > 0)
            Phase.Wait = HoldDuration;
        else
            BeginPhase(true, 0);
    }

    // Starts from Current and not from a fixed end, so that Prolong can turn a factor round
    // without a jump: at 1.4 on the way back, it grows from 1.4 to the end value again, over the
    // full InDuration.
    void BeginPhase(bool isIn, float wait) {
        const float length = isIn ? InDuration : OutDuration;
        Phase = {isIn, Current, isIn ? End : Start, wait, length, length};
    }

    Value Start{1};
    Value End{2};
    float Delay = 0;
    float InDuration = 2;
    float HoldDuration = -1;
    float OutDuration = 2;

    Value Current{1};
    // Left counts down from Length, and only after Wait has run out.
    struct {
        bool IsIn = true;
        Value From{};
        Value To{};
        float Wait = 0;
        float Left = 0;
        float Length = 0;
    } Phase;
};

// The effect is itself the influencer that the item holds: ticking moves the factor, and the item
// reads it through the subclass's getter. Subclasses supply the value's type and how to join and
// leave an item.
template <class Influencer, class Value>
class InfluencerEffect : public EffectBase, public Influencer {
public:
    void Describe(Fields& fields) override {
        fields("id", _id);
        fields("stackable", _stackable);
        fields("Target", _target, Mark::Optional);
        fields("delay", _swell.Delay);
    }

    void Start(Ref<EffectController> controller) override {
        if (std::exchange(_isRunning, true)) return;
        if (!_target) _target = controller->Item();
        // Reset before the item gets to know the influencer, so that it cannot read the factor
        // left over from an earlier run.
        _swell.Begin();
        AddTo(*_target);
    }

    bool Tick(float deltaTime) override {
        if (_isRunning && !_swell.Advance(deltaTime)) Stop();
        return _isRunning;
    }

    // Can be called again after the effect has ended, so RemoveFrom may meet an item that the
    // influencer has already left.
    void Stop() override {
        _isRunning = false;
        if (_target) RemoveFrom(*_target);
    }

    const std::string& Id() const override { return _id; }
    bool Stackable() const override { return _stackable; }
    void Reset() override { _swell.Prolong(); }
    void Pause() override {}
    void Resume() override {}

protected:
    virtual void AddTo(FallingItem& item) = 0;
    virtual void RemoveFrom(FallingItem& item) = 0;

    std::string _id;
    bool _stackable = true;
    Ref<FallingItem> _target;
    Swell<Value> _swell;
};

class Effect_Scale : public InfluencerEffect<IScaleInfluencer, Vec3> {
public:
    // A default that the id field can replace.
    Effect_Scale() { _id = "Effect_Scale"; }

    void Describe(Fields& fields) override {
        InfluencerEffect::Describe(fields);
        fields("startScale", _swell.Start);
        fields("endScale", _swell.End);
        fields("ScaleInDuration", _swell.InDuration);
        fields("stayScaledDuration", _swell.HoldDuration);
        fields("ScaleOutDuration", _swell.OutDuration);
        fields("SetTargetScaleOnStop", _setTargetScaleOnStop);
    }

    // With _setTargetScaleOnStop, the factor is made part of the item's spawning scale before the
    // influencer goes, so the size stays: a factor of 2 on a spawning scale of 1.5 gives 3. Only x
    // is used. This must precede the base Stop, which clears _isRunning.
    void Stop() override {
        // Only once: the controller stops an effect that has stopped itself.
        if (_isRunning && _setTargetScaleOnStop && _target)
            _target->SetSpawningScale(_swell.Current.x * _target->SpawningScale);
        InfluencerEffect::Stop();
    }

    Vec3 GetScale() const override { return _swell.Current; }

    // Joins the other swell at the point it has reached, while the start value and the durations
    // stay its own. Influencers of another class are ignored.
    void CopyFrom(const IScaleInfluencer& other) override {
        const auto* source = dynamic_cast<const Effect_Scale*>(&other);
        if (!source) return;
        _swell.Phase = source->_swell.Phase;
        _swell.Current = source->_swell.Current;
        _swell.End = source->_swell.Phase.To;
    }

protected:
    void AddTo(FallingItem& item) override { item.AddScaleInfluencer(Shared(this)); }
    void RemoveFrom(FallingItem& item) override { item.RemoveScaleInfluencer(Shared(this)); }

private:
    bool _setTargetScaleOnStop = false;
};

// Runs the same course as the scale, with a single number as the factor.
class Effect_MultiplyLevel : public InfluencerEffect<ILevelInfluencer, float> {
public:
    Effect_MultiplyLevel() { _id = "Effect_MultiplyLevel"; }

    void Describe(Fields& fields) override {
        InfluencerEffect::Describe(fields);
        fields("startMultiplier", _swell.Start);
        fields("endMultiplier", _swell.End);
        fields("multiplyInDuration", _swell.InDuration);
        fields("stayMultipliedDuration", _swell.HoldDuration);
        fields("multiplyOutDuration", _swell.OutDuration);
    }

    float GetLevelMultiplier() const override { return _swell.Current; }

protected:
    void AddTo(FallingItem& item) override { item.AddItemLevelInfluencer(Shared(this)); }
    void RemoveFrom(FallingItem& item) override { item.RemoveItemLevelInfluencer(Shared(this)); }
};

/// Also acts on every item that is near the hole when it starts, and lets go of those same items.
template <class Base>
class AroundTheHole final : public Base {
public:
    void Describe(Fields& fields) override {
        Base::Describe(fields);
        fields("_distance", _distance);
    }

    void Start(Ref<EffectController> controller) override {
        // Has to come first, as it settles _target, which the loop must leave out because the base
        // has already added it.
        Base::Start(controller);
        for (Ref<FallingItem> item : MechanicsWorld::OtherItemsInRange(_distance, {}))
            if (item != this->_target && _reached.insert(item).second) this->AddTo(*item);
    }

    void Stop() override {
        // Works from the remembered set, so items that have since moved away are released too.
        // They simply lose the factor; the base's Stop concerns _target alone.
        for (Ref<FallingItem> item : std::exchange(_reached, {}))
            if (item) this->RemoveFrom(*item);
        Base::Stop();
    }

private:
    float _distance = 0;
    std::set<Ref<FallingItem>> _reached;
};

using Effect_ScaleItemsInRange = AroundTheHole<Effect_Scale>;
using Effect_MultiplyLevelInRange = AroundTheHole<Effect_MultiplyLevel>;

} // namespace

REGISTER_TYPE(Effect_Scale);
REGISTER_TYPE(Effect_ScaleItemsInRange);
REGISTER_TYPE(Effect_MultiplyLevel);
REGISTER_TYPE(Effect_MultiplyLevelInRange);

} // namespace pitfold
