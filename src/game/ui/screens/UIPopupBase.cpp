#include "game/ui/screens/UIPopupBase.h"

#include "sdk/analytics/Analytics.h"

namespace pitfold {

namespace {

std::set<Ref<UIPopupBase>>& Showing() {
    static std::set<Ref<UIPopupBase>> showing;
    return showing;
}

} // namespace

bool UIPopupBase::IsAnyShowing() {
    std::erase_if(Showing(), [](const Ref<UIPopupBase>& popup) { return !popup; });
    return !Showing().empty();
}

void UIPopupBase::Describe(Fields& fields) {
    fields("analyticsId", _analyticsId);
}

void UIPopupBase::OnOpened() {
    UIScreensTracker::ScreenOpened(this);
    if (!_analyticsId.empty()) Analytics::MenuOpened(_analyticsId);
}

void UIPopupBase::OnClosed() {
    UIScreensTracker::ScreenClosed(this);
    if (!_analyticsId.empty()) Analytics::MenuClosed(_analyticsId);
}

void UIPopupBase::BeginOpen() {
    _lifetime.Begin();
    _footerLock.Take("Popup " + NodeName());
    Showing().insert(this);
    _state = States::Opening;
    SetActive(true);
    OnOpening();
}

void UIPopupBase::EndOpen() {
    // A close that cuts the opening short completes it first, and stays a close.
    if (_state == States::Opening) _state = States::Open;
    OnOpened();
    OnOpen.Raise();
}

void UIPopupBase::BeginClose() {
    _state = States::Closing;
    OnClosing();
}

void UIPopupBase::EndClose() {
    // What belongs to this opening still hears of its close; an opening begun by a listener is a new one.
    const auto closing = _lifetime.Close();
    _state = States::Closed;
    Showing().erase(this);
    _footerLock.Release();
    SetActive(false);
    OnClosed();
    OnClose.Raise();
}

} // namespace pitfold
