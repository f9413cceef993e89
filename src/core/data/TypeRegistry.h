#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace pitfold {

class Fields;

/// Base of the types that data can name: components, assets, effects. A plain record needs no base, only a
/// `void Describe(Fields&)` of its own.
class Described {
public:
    virtual ~Described() = default;

    /// Lists the fields that are read, written and copied. It must list the same ones every time.
    virtual void Describe(Fields& fields) {}
    /// Runs after the fields have been read or copied.
    virtual void OnAfterRead() {}
};

/// Creates types by name. Whoever asks says which base is wanted, so data never gets a type that its place does not
/// take.
namespace TypeRegistry {

struct Entry {
    std::string Name;
    const std::type_info* Type;
    Described* (*Create)();
};

bool Add(Entry entry);
const Entry* Find(std::string_view name);
const Entry* Find(const std::type_info& type);
std::vector<const Entry*> All();

/// Null when the name is unknown or its type is not a `Base`.
template <class Base>
std::unique_ptr<Base> Create(const Entry* entry) {
    std::unique_ptr<Described> created(entry ? entry->Create() : nullptr);
    std::unique_ptr<Base> result(dynamic_cast<Base*>(created.get()));
    if (result) (void)created.release();
    return result;
}
template <class Base>
std::unique_ptr<Base> Create(std::string_view name) {
    return Create<Base>(Find(name));
}

} // namespace TypeRegistry

/// The C++ name of any type, without its namespace.
std::string TypeName(const std::type_info& type);

#define PITFOLD_JOIN_TOKENS(a, b) a##b
#define PITFOLD_UNIQUE_NAME(prefix, counter) PITFOLD_JOIN_TOKENS(prefix, counter)

/// In the type's own .cpp, at namespace scope.
#define REGISTER_TYPE_AS(Type, name)                                                                                   \
    [[maybe_unused]] static const bool PITFOLD_UNIQUE_NAME(typeRegistered, __COUNTER__) =                              \
        ::pitfold::TypeRegistry::Add({name, &typeid(Type), []() -> ::pitfold::Described* { return new Type(); }})
#define REGISTER_TYPE(Type) REGISTER_TYPE_AS(Type, #Type)

} // namespace pitfold
