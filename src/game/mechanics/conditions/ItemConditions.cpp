// Conditions that listen to an item's or the level's events.
#include "core/object/Lifespan.h"
#include "core/text/Text.h"
#include "engine/ui/text/TextLabel.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelplay/compass/Indicator.h"
#include "game/levelplay/compass/Target.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/mechanics/EffectController.h"

namespace pitfold {
namespace {

/// Listens to the item that content names, or else to the controller's.
class ItemCondition : public ICondition {
public:
    void Describe(Fields& fields) override { fields("_item", _item, Mark::Optional); }

    // Subclasses do their set-up in Listen, which is skipped when there is no item. The
    // controller's item is kept, so a later start uses the same one.
    void StartCondition(Ref<EffectController> controller) final {
        if (!_item) _item = controller->Item();
        _isChecking = true;
        if (_item) Listen(*_item);
    }
    // Clears the flag but leaves the subscription made in Listen, so a subclass that should be
    // silent after a stop has to test the flag in its handler.
    void StopCondition() override { _isChecking = false; }
    bool IsChecking() const override { return _isChecking; }

protected:
    virtual void Listen(FallingItem& item) = 0;

    bool _isChecking = false;

private:
    Ref<FallingItem> _item;
};

/// Reports when the item is swallowed, even after it has been stopped.
class CollectedCondition final : public ItemCondition {
public:
    bool IsChecking() const override { return !_isChecking; }

private:
    void Listen(FallingItem& item) override { item.OnCollected.Subscribe(this, &CollectedCondition::Report); }
    // Does not look at _isChecking, which is what lets it report after a stop.
    void Report() { ValueChanged.Raise(true); }
};

/// Reports each time that the item comes over the opening or leaves it.
class NearHoleCondition final : public ItemCondition {
private:
    void Listen(FallingItem& item) override {
        // The baseline for later events: an item that is already over the opening gives no report
        // until it leaves.
        _isInside = item.IsInsideHole();
        item.InsideHoleChanged.Subscribe(this, &NearHoleCondition::OnInsideHoleChanged);
    }

    void OnInsideHoleChanged(bool inside) {
        // While stopped, the test ends at the flag and _isInside keeps its old value; the next
        // start reads it afresh in Listen.
        if (_isChecking && std::exchange(_isInside, inside) != inside) ValueChanged.Raise(inside);
    }

    bool _isInside = false;
};

/// The same, but it goes on after a stop, and counts as checking while the item is falling.
class NotFallingCondition final : public ItemCondition {
public:
    bool IsChecking() const override { return _isFalling; }

private:
    void Listen(FallingItem& item) override {
        _isFalling = false;
        item.InsideHoleChanged.Subscribe(this, &NotFallingCondition::Report);
    }
    // The assignment happens before the raise, so a listener that asks IsChecking gets the new
    // state.
    void Report(bool inside) { ValueChanged.Raise(_isFalling = inside); }

    bool _isFalling = false;
};

// Reports the first wake-up after a start, then stays silent until it is started again.
class WakeUpCondition final : public ItemCondition {
private:
    void Listen(FallingItem& item) override { item.OnWakeUp.Subscribe(this, &WakeUpCondition::OnWakeUp); }

    void OnWakeUp() {
        // The flag is cleared before the raise, so a listener can start the condition again
        // without having that undone here.
        if (std::exchange(_isChecking, false)) ValueChanged.Raise(true);
    }
};

enum class CompareType { StartsWith, Contains, EndsWith };
ENUM_NAMES(CompareType, StartsWith, Contains, EndsWith)

/// Counts down as matching items are swallowed, and reports at zero.
class CollectItemCondition final : public ICondition {
public:
    void Describe(Fields& fields) override {
        fields("_compareType", _compareType);
        fields("_compareString", _compareString);
        fields("_amount", _amount);
        fields("_textLabel", _textLabel, Mark::Optional);
    }

    void StartCondition(Ref<EffectController> controller) override {
        // A start while already counting is ignored, so it neither resets the count nor subscribes
        // twice.
        if (std::exchange(_isChecking, true)) return;
        _item = controller->Item();
        // A start after a stop counts from the full amount again.
        _remaining = _amount;
        ShowRemaining();
        _started.Begin();
        // Tied to the span begun above, which StopCondition ends.
        LevelManager::Instance()->OnItemValidated.Subscribe(_started.Current(), this,
                                                            &CollectItemCondition::OnItemValidated);
    }

    void StopCondition() override {
        _isChecking = false;
        _started.End();
    }

    bool IsChecking() const override { return _isChecking; }

private:
    bool Matches(const std::string& id) const {
        // The word "any", in upper or lower case, matches every id whatever the compare type is.
        // StartsWith and EndsWith do heed the case of the letters.
        if (Text::EqualsIgnoreCase(_compareString, "any")) return true;
        if (_compareType == CompareType::StartsWith) return id.starts_with(_compareString);
        return _compareType == CompareType::Contains ? Text::Contains(id, _compareString)
                                                     : id.ends_with(_compareString);
    }

    void OnItemValidated(Ref<FallingItem> item) {
        if (!Matches(item->Id())) return;
        --_remaining;
        // Shown before the test, so the last match still brings up the final number. With an
        // amount of 2, the first match shows 1 and returns, and the second shows 0 and reports.
        ShowRemaining();
        if (_remaining > 0) return;
        ValueChanged.Raise(true);
        if (_textLabel) _textLabel->SetActive(false);
        // Comes after the raise, so listeners still find the condition checking while it reports.
        StopCondition();
    }

    // Writes to two displays that may each be absent: the label, and the mission indicator on the
    // item's target. A gap anywhere on the way from item to indicator, or an indicator of another
    // kind, just skips the second.
    void ShowRemaining() const {
        const std::string text = std::to_string(_remaining);
        if (_textLabel) _textLabel->SetText(text);
        const Ref<Target> target = _item ? _item->Get<Target>() : nullptr;
        if (const auto indicator = target ? target->indicator.As<MissionIndicator>() : nullptr)
            indicator->SetText(text);
    }

    CompareType _compareType = CompareType::StartsWith;
    std::string _compareString;
    int _amount = 0;
    Ref<TextLabel> _textLabel;

    Ref<FallingItem> _item;
    int _remaining = 0;
    bool _isChecking = false;
    Lifespan _started;
};

} // namespace

REGISTER_TYPE(CollectedCondition);
REGISTER_TYPE(CollectItemCondition);
REGISTER_TYPE(NearHoleCondition);
REGISTER_TYPE(NotFallingCondition);
REGISTER_TYPE(WakeUpCondition);

} // namespace pitfold
