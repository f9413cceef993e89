/*
 * Files each delivered variable under its normalised name twice: as raw JSON, and in the
 * collection of its own kind. The raw copy is what `Update` compares against to pass over values
 * that have not changed.
 */
#include "sdk/remote/DvrDatabase.h"

#include "sdk/logging/SdkLog.h"

namespace pitfold {

std::string_view GetKeyWithoutLegacyPrefix(std::string_view key) {
    constexpr std::string_view typeLetters = "BbIiFfSs";
    // "i_MaxLives" becomes "MaxLives", while "X_Rate" stays whole because X is no type letter.
    const bool hasPrefix = key.size() >= 2 && key[1] == '_' && typeLetters.find(key[0]) != typeLetters.npos;
    return hasPrefix ? key.substr(2) : key;
}

std::string NormalizeDvrKey(std::string_view key) {
    std::string name(GetKeyWithoutLegacyPrefix(key));
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return name;
}

void DvrDatabase::Update(const Json& parameters) {
    for (const auto& [name, value] : parameters.Members()) {
        const auto known = Raw.TryGet(name);
        // 1 and 1.0 are equal as JSON, but go to different collections.
        if (known && known->Value() == value && !value.IsNumber()) continue;
        SetCollectionParameter(name, value);
    }
}

void DvrDatabase::SetCollectionParameter(std::string_view key, const Json& value) {
    if (value.IsNull()) {
        SdkLog("Caddis")->LogWarning(
            "Cannot recognize standard type Null : please get in touch with your publishing manager.");
        return;
    }
    // 3000000000 is skipped here, before anything is stored, so an earlier value stays in both
    // places.
    if (value.IsInteger() && !std::in_range<int>(value.AsInt64())) {
        SdkLog("Caddis")->LogError(
            fmt::format("The remote variable {} was skipped: {} does not fit in 32 bits.", key, value.Dump()));
        return;
    }
    Raw.AddOrSet(key, value);

    // An integer is tested before a real, so 1 lands in `Ints` and 1.0 in `Doubles`; both are kept
    // if both were delivered.
    if (value.IsBool())
        Booleans.AddOrSet(key, value.AsBool());
    else if (value.IsInteger())
        Ints.AddOrSet(key, value.AsInt());
    else if (value.IsReal())
        Doubles.AddOrSet(key, value.AsDouble());
    else
        Strings.AddOrSet(key, value.IsString() ? value.AsString() : value.Dump(true));
}

} // namespace pitfold
