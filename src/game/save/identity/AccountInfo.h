#pragma once

#include <optional>
#include <string>

#include "core/time/DateTime.h"

namespace pitfold {

class Fields;

/// A summary of an account, for telling one from another.
struct AccountInfo {
    /// Stands for "nothing known".
    static const AccountInfo Default;

    /// Empty or unreadable text gives the empty summary.
    static AccountInfo FromJson(std::string_view json);
    std::string ToJson() const;
    std::string ToString() const;
    void Describe(Fields& fields);

    /// `LastUsedTime` does not count.
    bool operator==(const AccountInfo& other) const;

    std::optional<std::string> PlayerName;
    int Level = 0;
    int Coins = 0;
    /// Only for the cards that the player chooses between; never stored.
    DateTime LastUsedTime;
};

} // namespace pitfold
