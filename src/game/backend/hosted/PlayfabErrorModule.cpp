/*
 * Fills the code and message labels from an error and then opens the popup; the message is the
 * caller's, or is put together from the error's own text and details.
 */
#include "game/backend/hosted/PlayfabErrorModule.h"

#include "engine/ui/text/TextLabel.h"
#include "game/util/UIOpenCloseComponent.h"
#include "platform/hosted/HostedModels.h"

namespace pitfold {

REGISTER_TYPE(PlayfabErrorModule);

void PlayfabErrorModule::Describe(Fields& fields) {
    fields("_popupNormal", _popupNormal);
    fields("_errorMessageTexts", _errorMessageTexts);
    fields("_errorCodeTexts", _errorCodeTexts);
}

// Needs _popupNormal to be set, and drops the handlers OnClose held, so handlers are to be added
// after this call.
void PlayfabErrorModule::Initialize() {
    _popupNormal->OnClose.Clear();
}

void PlayfabErrorModule::Show(const HostedError& error) {
    Show(error, GetErrorMessage(error));
}

void PlayfabErrorModule::Show(const HostedError& error, const std::string& errorMessage) {
    for (const Ref<TextLabel>& label : _errorCodeTexts)
        label->SetText(Strings::Format("backend_error_code", int(error.Error)));
    for (const Ref<TextLabel>& label : _errorMessageTexts)
        label->SetText(errorMessage);
    _popupNormal->Open();
}

// Each detail goes on a line of its own: a key Name with the list ["x"] adds Name:["x"].
std::string PlayfabErrorModule::GetErrorMessage(const HostedError& error) {
    std::string message = error.ErrorMessage;
    for (const auto& [key, details] : error.ErrorDetails)
        message += "\n" + key + ":" + ToJson(details).Dump();
    return message;
}

} // namespace pitfold
