#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"
#include "game/meta/template/IMetaFeatureViewModel.h"

namespace pitfold {

/// A saved value that remembers, for each view, what that view showed last, so that every view can animate its own
/// change. The holder of the state marks it dirty and saves it; the value does not.
template <class TValue, class TDelta>
class LastSeenValue {
public:
    LastSeenValue() = default;
    explicit LastSeenValue(TValue current) : _current(current) {}
    virtual ~LastSeenValue() = default;

    TValue Current() const { return _current; }
    void SetCurrent(TValue value) {
        _current = value;
        _isDirty = true;
    }
    bool IsDirty() const { return _isDirty; }
    void ClearDirty() { _isDirty = false; }

    void CacheLastSeen(const IMetaFeatureViewModel& viewModel) {
        _lastSeen[viewModel.ViewModelId()] = _current;
        _isDirty = true;
    }
    /// Zero for a view that never cached.
    TValue GetLastSeen(const IMetaFeatureViewModel& viewModel) const {
        const auto found = _lastSeen.find(viewModel.ViewModelId());
        return found == _lastSeen.end() ? TValue{} : found->second;
    }
    /// False, with `last` and `delta` zero, for a view that never cached.
    bool GetValues(const IMetaFeatureViewModel& viewModel, TValue& current, TValue& last, TDelta& delta) const {
        current = _current;
        const auto found = _lastSeen.find(viewModel.ViewModelId());
        if (found == _lastSeen.end()) {
            last = TValue{};
            delta = TDelta{};
            return false;
        }
        last = found->second;
        delta = CalculateDelta(current, last);
        return true;
    }
    void ClearLastSeen(const IMetaFeatureViewModel& viewModel) {
        _lastSeen.erase(viewModel.ViewModelId());
        _isDirty = true;
    }
    void ClearAllLastSeen() {
        _lastSeen.clear();
        _isDirty = true;
    }

    void Describe(Fields& fields) {
        fields("LastSeen", _lastSeen, Mark::Replace);
        fields("_current", _current);
    }

protected:
    virtual TDelta CalculateDelta(TValue current, TValue last) const = 0;

private:
    OrderedMap<std::string, TValue> _lastSeen;
    TValue _current{};
    /// A new value, and one that was read back, count as changed.
    bool _isDirty = true;
};

class LastSeenInt : public LastSeenValue<int, int> {
public:
    using LastSeenValue::LastSeenValue;

protected:
    int CalculateDelta(int current, int last) const override { return current - last; }
};

class LastSeenFloat : public LastSeenValue<float, float> {
public:
    using LastSeenValue::LastSeenValue;

protected:
    float CalculateDelta(float current, float last) const override { return current - last; }
};

class LastSeenDateTime : public LastSeenValue<DateTime, TimeSpan> {
public:
    using LastSeenValue::LastSeenValue;

protected:
    TimeSpan CalculateDelta(DateTime current, DateTime last) const override { return current - last; }
};

/// The change is +1 for turning on, -1 for turning off.
class LastSeenBool : public LastSeenValue<bool, int> {
public:
    using LastSeenValue::LastSeenValue;

protected:
    int CalculateDelta(bool current, bool last) const override { return int(current) - int(last); }
};

} // namespace pitfold
