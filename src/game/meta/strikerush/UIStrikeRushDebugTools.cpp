/*
 * Forwards the buttons of the developers' panel to the StrikeRushController that StrikeRushProxy
 * holds, and prints a one-line summary of the event. The controller is fetched anew on each press
 * and may be null, in which case the tool is skipped. Tools without arguments or a result go
 * through Run, which refreshes the summary afterwards; the others call the controller directly.
 */
#include "game/meta/strikerush/UIStrikeRushDebugTools.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameConstants.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushProxy.h"

namespace pitfold {

REGISTER_TYPE(UIStrikeRushDebugTools);
REGISTER_HANDLER(UIStrikeRushDebugTools, EndEvent);
REGISTER_HANDLER(UIStrikeRushDebugTools, SetEventTimeRemainingThresholdState);
REGISTER_HANDLER(UIStrikeRushDebugTools, SetEventWith30SecondsRemaining);
REGISTER_HANDLER(UIStrikeRushDebugTools, AddMinutesToTheEvent);
REGISTER_HANDLER(UIStrikeRushDebugTools, ClearForcedNow);
REGISTER_HANDLER(UIStrikeRushDebugTools, CompleteAllMilestones);
REGISTER_HANDLER(UIStrikeRushDebugTools, ForceRecalculateBotPoints);
REGISTER_HANDLER(UIStrikeRushDebugTools, ForceOutcomesForBadge);
REGISTER_HANDLER(UIStrikeRushDebugTools, LogEverything);
REGISTER_HANDLER(UIStrikeRushDebugTools, Reset);

void UIStrikeRushDebugTools::Describe(Fields& fields) {
    fields("infoLabel", infoLabel);
}

// Outside development builds the panel switches itself off as soon as it is created.
void UIStrikeRushDebugTools::OnCreate() {
    SetActive(GameConstants::IsDevelopmentBuild());
}

void UIStrikeRushDebugTools::OnEnable() {
    ShowInfo();
}

// Takes a controller method with no arguments and no result. The summary is redrawn even without a
// controller, so the label then says that there is no event.
void UIStrikeRushDebugTools::Run(void (StrikeRushController::*tool)()) {
    if (const auto controller = StrikeRushProxy::Controller()) (*controller.*tool)();
    ShowInfo();
}

void UIStrikeRushDebugTools::EndEvent() {
    Run(&StrikeRushController::EndEvent);
}

void UIStrikeRushDebugTools::SetEventTimeRemainingThresholdState() {
    Run(&StrikeRushController::SetEventTimeRemainingThresholdState);
}

void UIStrikeRushDebugTools::SetEventWith30SecondsRemaining() {
    Run(&StrikeRushController::SetEventWith30SecondsRemaining);
}

void UIStrikeRushDebugTools::ClearForcedNow() {
    Run(&StrikeRushController::ClearForcedNow);
}

void UIStrikeRushDebugTools::CompleteAllMilestones() {
    Run(&StrikeRushController::CompleteAllMilestones);
}

void UIStrikeRushDebugTools::ForceRecalculateBotPoints() {
    Run(&StrikeRushController::ForceRecalculateBotPoints);
}

// Passes an argument, so it cannot go through Run and repeats its two steps: the call, then the
// summary.
void UIStrikeRushDebugTools::AddMinutesToTheEvent() {
    if (const auto controller = StrikeRushProxy::Controller()) controller->AddMinutesToTheEvent(AddedMinutes);
    ShowInfo();
}

// The result is dropped on purpose: the press does not wait for it, and the summary is not
// redrawn.
void UIStrikeRushDebugTools::ForceOutcomesForBadge() {
    if (const auto controller = StrikeRushProxy::Controller()) (void)controller->ForceOutcomesForBadge();
}

void UIStrikeRushDebugTools::LogEverything() {
    const auto controller = StrikeRushProxy::Controller();
    if (!controller) return;
    controller->LogModel();
    controller->LogViewSavedModel();
    controller->LogBadgeViewSavedModel();
    controller->LogStateFlags();
    controller->LogOutcomes();
}

// Drops the result as ForceOutcomesForBadge does, so the label keeps its old text until the next
// refresh.
void UIStrikeRushDebugTools::Reset() {
    if (const auto controller = StrikeRushProxy::Controller()) (void)controller->Reset();
}

void UIStrikeRushDebugTools::ShowInfo() {
    const auto controller = StrikeRushProxy::Controller();
    if (!infoLabel) return;
    // A controller can exist without a model, so both are tested before the model is dereferenced
    // below.
    if (!controller || !controller->Model()) return infoLabel->SetPlainText("No strike rush");
    const StrikeRushModel& model = *controller->Model();
    // The offset is divided by 60 to print minutes with a sign: an offset of 3600 reads as +60
    // min.
    infoLabel->SetPlainText(fmt::format("Points {} · clock {:+.0f} min · ends {}", model.Points,
                                        StrikeRushProxy::DebugTimeOffset() / 60, model.EndDate.ToString("ddd HH:mm")));
}

} // namespace pitfold
