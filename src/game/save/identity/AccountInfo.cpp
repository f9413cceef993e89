/*
 * Turns an account summary into JSON and back through the one field list in Describe, and compares
 * and prints summaries. Since that list leaves out LastUsedTime, the time is neither written nor
 * read.
 */
#include "game/save/identity/AccountInfo.h"

#include "core/Log.h"
#include "core/data/Fields.h"

namespace pitfold {

const AccountInfo AccountInfo::Default;

AccountInfo AccountInfo::FromJson(std::string_view json) {
    try {
        return json.empty() ? Default : pitfold::FromJson<AccountInfo>(Json::Parse(json, "account summary"));
    } catch (const JsonError& error) {
        Log::Exception(error);
        return Default;
    }
}

std::string AccountInfo::ToJson() const {
    return pitfold::ToJson(*this).Dump();
}

std::string AccountInfo::ToString() const {
    return fmt::format("PlayerName={}, Level={}, Coins={}", PlayerName.value_or(""), Level, Coins);
}

void AccountInfo::Describe(Fields& fields) {
    // These keys are the stored format: under a new name, the value in an older text would no
    // longer be found.
    fields("name", PlayerName);
    fields("level", Level);
    fields("coins", Coins);
}

bool AccountInfo::operator==(const AccountInfo& other) const {
    return PlayerName == other.PlayerName && Level == other.Level && Coins == other.Coins;
}

} // namespace pitfold
