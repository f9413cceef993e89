#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;
class RectTransform;

/// One simulated load on screen: the format, the ad unit, a bar that fills over the load time, and buttons that make
/// it fail now, succeed now or last a second longer.
class AdLoadPrompt final : public Component {
public:
    /// True when the time ran out or skip was pressed, false for cancel.
    Task<bool> Run(std::string adUnitId, std::string adName, double loadTime);
    void IncreaseLoadTime() { _loadTime += 1; }
    void CompletePrompt(bool success);
    bool IsCompleted() const { return _completed; }

    void OnCancelClicked() { CompletePrompt(false); }
    void OnSkipClicked() { CompletePrompt(true); }
    void OnAddTimeClicked() { IncreaseLoadTime(); }

private:
    void Update() override;
    Ref<TextLabel> Label(std::string_view name) const;
    Ref<RectTransform> ProgressBar() const;
    void ShowProgress(double fraction) const;

    double _loadTime = 0;
    double _elapsedTime = 0;
    std::optional<CompletionSource<bool>> _tcs;
    bool _completed = false;
};

/// Stacks the prompts of the loads that run at once; it exists only while one does.
class LoadAdPromptContainer final : public Component {
public:
    static Task<bool> Show(std::string adUnitId, std::string adName, double adLoadDuration);
    Task<bool> PromptAdLoad(std::string adUnitId, std::string adName, double loadTime);

private:
    void OnEnable() override;
    Task<> UpdateSafeArea(CancellationToken token);
    void UpdatePaddings();
    /// Finished prompts keep their place until no running one follows them, so that running prompts never move.
    void RemoveTrailingFinished();

    static inline Ref<LoadAdPromptContainer> _instance;
    static inline int _usageCounter = 0;
    Ref<Node> _promptContainer;
};

} // namespace pitfold
