/*
 * Declares the download screen, whose parts are references filled in through Describe and whose
 * only output is the Retry event.
 */
#pragma once

#include "engine/scene/Component.h"
#include "game/progression/download/ContentBlockingView.h"

namespace pitfold {

class Slider;
class TextLabel;

/// Covers the loading view while a level downloads, and offers Retry when that fails.
class LevelContentBlockingScreen : public Component {
public:
    using ViewType = ContentBlockingView;

    void Describe(Fields& fields) override;

    void Show();
    void Hide();
    void SetViewType(ViewType viewType);
    void SetOperationName(const std::string& operationName);
    /// In bytes.
    void SetDownloadSize(double size);
    void SetProgress(float progress);
    void OnRetryClicked();

    // Raised on each click on Retry; LevelContentDownloadController waits for it before it tries
    // again.
    Event<> RetryClicked;

private:
    void OnCreate() override;

    // SetViewType keeps one of these three active at a time.
    Ref<Node> _downloadingView;
    Ref<Node> _noConnectionView;
    Ref<Node> _downloadFailedView;
    Ref<TextLabel> _operationNameText;
    Ref<TextLabel> _operationProgressText;
    Ref<Slider> _operationProgressSlider;
    Ref<TextLabel> _sizeText;
    // In bytes; kept because SetProgress works out the downloaded amount from it.
    double _downloadSize = 0;
};

} // namespace pitfold
