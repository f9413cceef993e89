/*
 * Drives the panels, texts and progress slider of the download screen. A caller shows the screen,
 * picks one of the three views, and then reports the operation name, the size and the progress.
 * The size has to be set before the progress, because SetProgress writes the size text from the
 * stored value. A click on Retry is passed on as an event, and the screen itself takes no further
 * action.
 */
#include "game/progression/download/LevelContentBlockingScreen.h"

#include "engine/scene/Handlers.h"
#include "game/progression/download/ILoadingView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {
namespace {

double BytesToKB(double bytes) {
    return bytes / 1000;
}

} // namespace

Ref<LevelContentBlockingScreen> ILoadingView::ShowContentDownloadPopup() {
    const auto screen = Node::FindFirst<LevelContentBlockingScreen>(Search::IncludeInactive);
    if (screen) screen->Show();
    return screen;
}

REGISTER_TYPE(LevelContentBlockingScreen);
REGISTER_HANDLER(LevelContentBlockingScreen, OnRetryClicked);

void LevelContentBlockingScreen::Describe(Fields& fields) {
    fields("_downloadingView", _downloadingView);
    fields("_noConnectionView", _noConnectionView);
    fields("_downloadFailedView", _downloadFailedView);
    fields("_operationNameText", _operationNameText);
    fields("_operationProgressText", _operationProgressText);
    fields("_operationProgressSlider", _operationProgressSlider);
    fields("_sizeText", _sizeText);
}

// Starts hidden, so the screen appears only once a caller shows it.
void LevelContentBlockingScreen::OnCreate() {
    Hide();
}

void LevelContentBlockingScreen::Show() {
    SetActive(true);
}

void LevelContentBlockingScreen::Hide() {
    SetActive(false);
}

// Each panel is switched by comparing with the one requested type, so changing the view also turns
// off the previous panel.
void LevelContentBlockingScreen::SetViewType(ViewType viewType) {
    _downloadingView->SetActive(viewType == ViewType::Downloading);
    _noConnectionView->SetActive(viewType == ViewType::NoConnection);
    _downloadFailedView->SetActive(viewType == ViewType::Failed);
}

void LevelContentBlockingScreen::SetOperationName(const std::string& operationName) {
    _operationNameText->SetText(operationName);
}

// A size of 0 means not known yet or nothing to fetch, and hides the label.
void LevelContentBlockingScreen::SetDownloadSize(double size) {
    _downloadSize = size;
    _sizeText->SetActive(size > 0);
}

// Expects a fraction from 0 to 1. With a size of 2,000,000 bytes, 0.25 moves the slider to a
// quarter and gives the text "500.0 KB | 2000.0 KB". Without a size the label is hidden, so its
// text is left alone.
void LevelContentBlockingScreen::SetProgress(float progress) {
    _operationProgressSlider->SetValue(progress);
    _operationProgressText->SetText(Text::Format("{0:P}", progress));
    if (_downloadSize <= 0) return;
    _sizeText->SetText(
        Text::Format("{0:F1} KB | {1:F1} KB", BytesToKB(_downloadSize * progress), BytesToKB(_downloadSize)));
}

void LevelContentBlockingScreen::OnRetryClicked() {
    RetryClicked.Raise();
}

} // namespace pitfold
