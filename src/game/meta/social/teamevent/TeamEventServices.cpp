/*
 * Each getter asks the static Instance() of one class again on every call and stores nothing, so a
 * caller gets the object of the moment and must check it for null each time.
 */
#include "game/meta/social/teamevent/TeamEventServices.h"

#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventViews.h"

namespace pitfold {

std::shared_ptr<TeamEventManager> TeamEventServices::Manager() {
    return TeamEventManager::Instance();
}

Ref<TeamEventButton> TeamEventServices::Badge() {
    return TeamEventButton::Instance();
}

Ref<TeamEventUI> TeamEventServices::Window() {
    return TeamEventUI::Instance();
}

Ref<TeamEventJoinPopUp> TeamEventServices::JoinPopup() {
    return TeamEventJoinPopUp::Instance();
}

Ref<TeamEventInfoPopup> TeamEventServices::InfoPopup() {
    return TeamEventInfoPopup::Instance();
}

} // namespace pitfold
