#pragma once

#include "core/data/Fields.h"
#include "core/text/Text.h"

namespace pitfold {

/// The string table: every file under "strings/en/", merged.
namespace Strings {

bool Has(std::string_view key);
/// The key itself when there is no such string, which is logged as a warning once.
std::string Get(std::string_view key);
/// "@key" gives that string, and any other text itself.
std::string Resolve(std::string_view textOrKey);

/// Puts the arguments in place of `{0}`, `{1}`...
template <class... Args>
std::string Format(std::string_view key, const Args&... arguments) {
    return Text::Format(Get(key), arguments...);
}

/// Whether `text` is a key that was asked for in vain.
bool IsMissingKey(std::string_view text);
/// Reads the files again at the next lookup.
void Reload();

} // namespace Strings

/// A field that holds text for the player: in content, "@key" or the text itself. The content test checks the key.
struct LocalizedString {
    std::string Source;

    std::string Get() const { return Strings::Resolve(Source); }
    template <class... Args>
    std::string Format(const Args&... arguments) const {
        return Text::Format(Get(), arguments...);
    }
    bool IsEmpty() const { return Source.empty(); }
};
PITFOLD_DECLARE_VALUE(LocalizedString);

} // namespace pitfold
