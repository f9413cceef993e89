#pragma once

#include <memory>
#include <vector>

#include "core/Log.h"
#include "core/data/TypeRegistry.h"

namespace pitfold {

/// The implementations of one of the SDK's extension points, such as log outputs or patch sources.
template <class Base>
class Extensions {
public:
    template <class Type>
    static bool Register() {
        Entries().push_back({&typeid(Type), []() -> std::shared_ptr<Base> { return std::make_shared<Type>(); }});
        return true;
    }

    /// A new instance of each. One whose creation fails is logged and left out; `kind`, when given, names what it is
    /// in that line ("log output of type").
    static std::vector<std::shared_ptr<Base>> CreateAll(std::string_view kind = {}) {
        std::vector<std::shared_ptr<Base>> instances;
        for (const Entry& entry : Entries())
            Log::Guarded([&] { instances.push_back(entry.create()); },
                         kind.empty() ? "Failed to create " + TypeName(*entry.type)
                                      : fmt::format("Failed to create {} {}.\n", kind, TypeName(*entry.type)));
        return instances;
    }

private:
    struct Entry {
        const std::type_info* type;
        std::shared_ptr<Base> (*create)();
    };

    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

/// In the type's own .cpp, at namespace scope.
#define REGISTER_EXTENSION(Base, Type)                                                                                 \
    [[maybe_unused]] static const bool PITFOLD_UNIQUE_NAME(extensionRegistered, __COUNTER__) =                         \
        ::pitfold::Extensions<Base>::Register<Type>()

} // namespace pitfold
