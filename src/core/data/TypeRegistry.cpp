/*
 * Keeps the registered types in one map that owns the entries by name and a second that points
 * into it by `type_info`. `Add` fills both, and the lookups return pointers into the first, which
 * stay valid because map nodes never move.
 */
#include "core/data/TypeRegistry.h"

#include <cxxabi.h>

namespace pitfold {
namespace {

struct Tables {
    std::map<std::string, TypeRegistry::Entry, std::less<>> byName;
    /// By address: everything is linked into one program, where each type has one `type_info`.
    std::unordered_map<const std::type_info*, const TypeRegistry::Entry*> byType;
};

Tables& TheTables() {
    // Built on first call, so registrations in static initialisers work in whatever order the .cpp
    // files run; never destroyed.
    static Tables& tables = *new Tables;
    return tables;
}

} // namespace

bool TypeRegistry::Add(Entry entry) {
    const auto [stored, added] = TheTables().byName.try_emplace(entry.Name, entry);
    if (!added && stored->second.Type != entry.Type)
        throw std::logic_error("Two types are registered as " + entry.Name);
    // A type registered under two names is found by type under the first one added.
    TheTables().byType.try_emplace(entry.Type, &stored->second);
    return added;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) {
    const auto found = TheTables().byName.find(name);
    return found != TheTables().byName.end() ? &found->second : nullptr;
}

const TypeRegistry::Entry* TypeRegistry::Find(const std::type_info& type) {
    const auto found = TheTables().byType.find(&type);
    return found != TheTables().byType.end() ? found->second : nullptr;
}

std::vector<const TypeRegistry::Entry*> TypeRegistry::All() {
    std::vector<const Entry*> entries;
    for (const auto& [name, entry] : TheTables().byName)
        entries.push_back(&entry);
    return entries;
}

std::string TypeName(const std::type_info& type) {
    // The demangled text is allocated with `malloc`, hence `std::free`; on failure the mangled
    // name serves.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    std::string name = demangled ? demangled.get() : type.name();
    // Scopes inside template arguments go too: `pitfold::(anonymous namespace)::Foo` becomes
    // `Foo`.
    for (std::string_view scope : {"pitfold::", "(anonymous namespace)::"})
        for (size_t at; (at = name.find(scope)) != name.npos;)
            name.erase(at, scope.size());
    return name;
}

} // namespace pitfold
