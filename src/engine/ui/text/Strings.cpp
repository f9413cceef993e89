/*
 * Keeps one table of key and text for the whole process, filled lazily from the JSON files under
 * the folder. Every lookup goes through Find, which turns to the files only when a key misses. Get
 * answers a failed lookup with the key itself and remembers it, and IsMissingKey later recognises
 * such a text. Reload empties the table and both sets together, at shutdown too.
 */
#include "engine/ui/text/Strings.h"

#include "engine/assets/Assets.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {

constexpr std::string_view Folder = "strings/en/";

std::map<std::string, std::string, std::less<>> table;
std::set<std::string> filesRead;
std::set<std::string, std::less<>> missingKeys;

const FrameHook resetHook(FramePhase::Shutdown, Strings::Reload);

/// A miss looks for new files, since a bundle may have brought its own.
const std::string* Find(std::string_view key) {
    auto found = table.find(key);
    if (found != table.end()) return &found->second;
    for (const std::string& file : Assets::KeysUnder(Folder)) {
        // A file is marked before it is read, so a later miss parses only those that have appeared
        // since.
        if (!filesRead.insert(file).second) continue;
        // When two files hold the same key, the one read last wins.
        const Json strings = Assets::ReadJson(file);
        for (const JsonMember& member : strings.Members())
            table[member.Name] = member.Value.ToText();
    }
    found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

bool IsKey(std::string_view text) {
    // A lone "@" counts as plain text, so cutting off the first character leaves at least one.
    return text.size() > 1 && text.front() == '@';
}

} // namespace

bool Strings::Has(std::string_view key) {
    return Find(key) != nullptr;
}

std::string Strings::Get(std::string_view key) {
    if (const std::string* text = Find(key)) return *text;
    if (!key.empty() && missingKeys.emplace(key).second) Log::Warning("There is no string \"{}\".", key);
    return std::string(key);
}

std::string Strings::Resolve(std::string_view textOrKey) {
    return IsKey(textOrKey) ? Get(textOrKey.substr(1)) : std::string(textOrKey);
}

bool Strings::IsMissingKey(std::string_view text) {
    return missingKeys.contains(text);
}

void Strings::Reload() {
    table.clear();
    filesRead.clear();
    missingKeys.clear();
}

void ReadValue(Reader& reader, const Json& json, LocalizedString& value) {
    ReadValue(reader, json, value.Source);
    if (reader.Settings.Audit && IsKey(value.Source) && !Strings::Has(value.Source.substr(1)))
        reader.Fail("there is no string \"" + value.Source.substr(1) + "\"");
}

Json WriteValue(Writer&, const LocalizedString& value) {
    return value.Source;
}

} // namespace pitfold
