#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// One of a developer's test accounts.
struct EditorAccount {
    /// The account of this device.
    static EditorAccount Default();
    /// With a new random token.
    static EditorAccount Create(std::string name);
    void Describe(Fields& fields);

    std::string Name;
    std::string Token;
    std::optional<std::string> PlayerId;
};

/// The file in which editor tools keep several test accounts. The game itself does not read it.
struct EditorAccountStore {
    static constexpr const char* DefaultPath = "EditorAccounts/accounts.json";

    static EditorAccountStore CreateDefault();
    void Describe(Fields& fields);

    std::vector<EditorAccount> Accounts;
    std::string ActiveAccountToken;
};

} // namespace pitfold
