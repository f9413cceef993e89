#pragma once

#include "engine/ui/controls/Control.h"

namespace pitfold {

class ToggleGroup;

/// Shows its node "on" or its node "off". Under a `ToggleGroup`, turning one on turns the others off.
class Toggle : public Control {
public:
    void Describe(Fields& fields) override;

    bool IsOn() const { return _isOn; }
    void SetOn(bool on);
    void SetOnWithoutNotify(bool on);

    Event<bool> OnValueChanged;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowState();

    bool _isOn = false;
    Ref<Node> _onNode;
    Ref<Node> _offNode;
    std::string _onChange;
};

/// Makes the toggles below it exclusive.
class ToggleGroup final : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<Toggle> ActiveToggle() const;

    bool AllowSwitchOff = false;
};

} // namespace pitfold
