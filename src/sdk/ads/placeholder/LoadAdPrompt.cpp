/*
 * Shows the tester a prompt with a progress bar for each simulated load and returns whether the
 * load succeeded. Show creates one shared container on demand and counts the loads using it;
 * PromptAdLoad adds a prompt to it and awaits its result. The prompt completes when its time runs
 * out in Update or when CompletePrompt is called earlier. The last load to finish destroys the
 * container.
 */
#include "sdk/ads/placeholder/LoadAdPrompt.h"

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/text/TextLabel.h"
#include "sdk/ads/BannerSafeAreaHelper.h"

namespace pitfold {

REGISTER_TYPE(AdLoadPrompt);
REGISTER_HANDLER(AdLoadPrompt, OnCancelClicked);
REGISTER_HANDLER(AdLoadPrompt, OnSkipClicked);
REGISTER_HANDLER(AdLoadPrompt, OnAddTimeClicked);
REGISTER_TYPE(LoadAdPromptContainer);

namespace {

constexpr const char* ContainerTemplate = "TarvoDummyAds/LoadAdPromptContainer";
constexpr const char* PromptTemplate = "TarvoDummyAds/AdLoadPrompt";
constexpr double SafeAreaSeconds = 0.3;

} // namespace

Ref<TextLabel> AdLoadPrompt::Label(std::string_view name) const {
    const Ref<Node> node = GetNode()->Find(name);
    return node ? node->Get<TextLabel>() : Ref<TextLabel>();
}

Ref<RectTransform> AdLoadPrompt::ProgressBar() const {
    const Ref<Node> node = GetNode()->Find("progress-bar");
    return node ? node->Get<RectTransform>() : Ref<RectTransform>();
}

void AdLoadPrompt::ShowProgress(double fraction) const {
    // The right anchor is the fraction itself: 1.5 of 3 seconds puts it at 0.5, half the width.
    // Values past the end are held at 1.
    if (const Ref<RectTransform> bar = ProgressBar())
        bar->SetAnchors({0, 0}, {float(Math::Clamp(fraction, 0.0, 1.0)), 1});
}

Task<bool> AdLoadPrompt::Run(std::string adUnitId, std::string adName, double loadTime) {
    // Update does nothing until this exists, so a prompt does not count time before Run.
    _tcs.emplace();
    _loadTime = loadTime;
    _completed = false;
    if (const Ref<TextLabel> header = Label("ad-load-header")) header->SetText(adName + " loading");
    if (const Ref<TextLabel> unit = Label("ad-unit-id-label")) unit->SetText(adUnitId);
    ShowProgress(0);
    return _tcs->GetTask();
}

void AdLoadPrompt::Update() {
    if (_completed || !_tcs) return;
    // Real time, whatever the game's time scale.
    _elapsedTime += Time::UnscaledDelta();
    // A duration of 0 shows a full bar instead of dividing by zero, and the next line completes
    // the prompt in the same update.
    ShowProgress(_loadTime > 0 ? _elapsedTime / _loadTime : 1);
    if (_elapsedTime >= _loadTime) CompletePrompt(true);
}

void AdLoadPrompt::CompletePrompt(bool success) {
    // The first outcome wins; a later call changes nothing, so the result is set only once.
    if (std::exchange(_completed, true)) return;
    ShowProgress(0);
    if (const Ref<TextLabel> unit = Label("ad-unit-id-label")) unit->SetText("");
    // Comes last, because the awaiting PromptAdLoad may go on from here and relies on the prompt
    // being marked completed.
    if (_tcs) _tcs->SetResult(success);
}

Task<bool> LoadAdPromptContainer::Show(std::string adUnitId, std::string adName, double adLoadDuration) {
    if (!_instance) {
        _instance = Prefab<LoadAdPromptContainer>(std::string(ContainerTemplate)).Instantiate();
        Scenes::KeepAcrossLoads(_instance->GetNode());
    }
    const Ref<LoadAdPromptContainer> container = _instance;
    // Counted before the wait, so overlapping loads share the container: with two running, the
    // first to end brings the count to 1 and leaves it for the other.
    ++_usageCounter;
    bool result = false;
    try {
        result = co_await container->PromptAdLoad(adUnitId, adName, adLoadDuration);
    } catch (const TaskCancelled&) {
        // The container went with its scene: the load counts as failed.
    }
    // Reached after a cancelled wait too, which keeps the count right.
    if (--_usageCounter == 0 && _instance) {
        _instance->GetNode()->Destroy();
        _instance = {};
    }
    co_return result;
}

void LoadAdPromptContainer::OnEnable() {
    // Found before the padding routine starts, which uses it on each round.
    _promptContainer = GetNode()->Find("prompt-container");
    UpdateSafeArea(CancellationToken());
}

Task<> LoadAdPromptContainer::UpdateSafeArea(CancellationToken token) {
    // A member routine: it ends when the container does.
    while (GetNode()->IsActive()) {
        co_await WaitRealSeconds(SafeAreaSeconds, token);
        UpdatePaddings();
    }
}

void LoadAdPromptContainer::UpdatePaddings() {
    const Ref<RectTransform> rect = _promptContainer ? _promptContainer->Get<RectTransform>() : Ref<RectTransform>();
    if (!rect) return;
    const Rect area = BannerSafeAreaHelper::GetBannerAdjustedSafeArea();
    const Vec2 screen = Canvas::ScreenSize();
    const float scale = Canvas::ScaleFactor() > 0 ? 1 / Canvas::ScaleFactor() : 1;
    // Only the vertical offsets change. With a factor of 2, a screen 1600 high and an area from
    // 120 to 1520, they become 60 and -40.
    rect->SetOffsets({rect->OffsetMin().x, area.y * scale},
                     {rect->OffsetMax().x, -(screen.y - (area.y + area.height)) * scale});
}

Task<bool> LoadAdPromptContainer::PromptAdLoad(std::string adUnitId, std::string adName, double loadTime) {
    const Ref<AdLoadPrompt> prompt =
        Prefab<AdLoadPrompt>(std::string(PromptTemplate)).Instantiate(Placement(_promptContainer));
    const bool result = co_await prompt->Run(adUnitId, adName, loadTime);
    // A finished prompt is only made invisible here, as others after it may still be running; the
    // next call destroys it when it can.
    if (const Ref<CanvasGroup> group = prompt->GetNode()->GetOrAdd<CanvasGroup>()) group->Alpha = 0;
    RemoveTrailingFinished();
    co_return result;
}

void LoadAdPromptContainer::RemoveTrailingFinished() {
    // Goes from the end and stops at the first unfinished prompt. For finished, running, finished,
    // only the last is destroyed; the first waits until the running one is done. Going backwards
    // keeps the remaining indices valid.
    for (int i = _promptContainer->ChildCount() - 1; i >= 0; --i) {
        const Ref<AdLoadPrompt> prompt = _promptContainer->Child(i)->Get<AdLoadPrompt>();
        if (!prompt || !prompt->IsCompleted()) break;
        prompt->GetNode()->Destroy();
    }
}

} // namespace pitfold
