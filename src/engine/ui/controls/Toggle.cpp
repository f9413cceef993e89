/*
 * Holds an on/off state, shows the node that matches it and keeps toggles of one group exclusive.
 * Clicks and both setters meet in Set. A toggle being turned on first changes itself, then turns
 * the others off, and notifies last.
 */
#include "engine/ui/controls/Toggle.h"

namespace pitfold {

REGISTER_TYPE(Toggle);
REGISTER_TYPE(ToggleGroup);

void Toggle::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("isOn", _isOn);
    fields("on", _onNode, Mark::Optional);
    fields("off", _offNode, Mark::Optional);
    fields("onChange", _onChange);
}

void Toggle::SetOn(bool on) {
    Set(on, true);
}

void Toggle::SetOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    const Ref<ToggleGroup> group = GetInParents<ToggleGroup>();
    // In a group without AllowSwitchOff, clicking the toggle that is on does nothing.
    if (IsUsable() && !(_isOn && group && !group->AllowSwitchOff)) SetOn(!_isOn);
}

void Toggle::OnEnable() {
    Control::OnEnable();
    ShowState();
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    // Set before the others are turned off, so that their ActiveToggle check below already finds
    // this one.
    _isOn = on;
    ShowState();
    // Toggles that belong to another group nested below are left alone.
    if (const Ref<ToggleGroup> group = GetInParents<ToggleGroup>(); group && on)
        for (const Ref<Toggle>& other : group->GetAllInChildren<Toggle>(Search::IncludeInactive))
            if (other != this && other->GetInParents<ToggleGroup>() == group) other->Set(false, notify);
    if (!notify) return;
    // A named handler cannot tell on from off, so in a group only the chosen toggle calls its own.
    const Ref<ToggleGroup> group = GetInParents<ToggleGroup>();
    // Going from A to B, A finds B active and stays quiet, then B calls its handler. Turning off
    // the last one does call it.
    if (on || !group || !group->ActiveToggle()) CallHandler(_onChange);
    OnValueChanged.Raise(on);
}

void Toggle::ShowState() {
    if (_onNode) _onNode->SetActive(_isOn);
    if (_offNode) _offNode->SetActive(!_isOn);
}

void ToggleGroup::Describe(Fields& fields) {
    fields("allowSwitchOff", AllowSwitchOff);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    // Inactive toggles count too, so a choice on a hidden part is still found.
    for (const Ref<Toggle>& toggle : GetAllInChildren<Toggle>(Search::IncludeInactive))
        if (toggle->IsOn()) return toggle;
    return {};
}

} // namespace pitfold
