#pragma once

#include "core/async/Task.h"

/// The dialog that says the game is open on another device, for code that shows it without holding the component
/// (`SessionInvalidatedDialog`).
namespace pitfold::SessionInvalidatedPrompt {

/// Ends when the player presses continue. Throws while the dialog's template is not loaded.
Task<> Open();

} // namespace pitfold::SessionInvalidatedPrompt
