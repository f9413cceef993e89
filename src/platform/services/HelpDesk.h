#pragma once

#include <string>

#include "core/data/Json.h"

namespace pitfold {

/// The help desk's client. Its FAQ is a web page; the details that support asks for are left in the data folder, in
/// "support-info.json", for the player to hand over.
class HelpDesk {
public:
    static HelpDesk& Instance();

    void SetSDKLanguage(std::string code) { _language = std::move(code); }
    void ShowFAQs(const Json& metadata);

private:
    std::string _language = "en";
};

} // namespace pitfold
