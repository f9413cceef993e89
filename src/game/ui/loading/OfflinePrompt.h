#pragma once

#include <filesystem>

#include "core/object/Event.h"

/// Start-up's prompt for the network, for code that shows it without holding the component (`UIOfflinePromptPopup`).
namespace pitfold::OfflinePrompt {

/// `onRetry` runs once the player tries again, in place of that of any earlier call. Throws while the prompt's template
/// is not loaded.
void Show(Action onRetry);
/// The same, for files that could not be written in `folder`.
void ShowStorageProblem(const std::filesystem::path& folder, Action onRetry);

} // namespace pitfold::OfflinePrompt
