#pragma once

#include "core/async/Task.h"

/// The dialog that tells the donor's player that the account has moved, for code that shows it without holding the
/// component (`AccountTransferCompletedDialog`).
namespace pitfold::AccountTransferCompletedPrompt {

/// Ends when the player presses continue. Throws while the dialog's template is not loaded.
Task<> Open();

} // namespace pitfold::AccountTransferCompletedPrompt
