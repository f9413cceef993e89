/*
 * Pairs a state class's type information with a captureless factory, so that code holding only a
 * list of values can name, compare and create states.
 */
#pragma once

#include <concepts>
#include <typeinfo>

#include "core/data/TypeRegistry.h"

namespace pitfold {

class IGameState;

/// A state class as a value.
struct StateType {
    template <std::derived_from<IGameState> T>
    static StateType Of() {
        return {&typeid(T), []() -> std::shared_ptr<IGameState> { return std::make_shared<T>(); }};
    }

    std::string Name() const { return TypeName(*Info); }
    operator const std::type_info&() const { return *Info; }
    // Compares the class alone; the factory plays no part.
    bool operator==(const StateType& other) const { return *Info == *other.Info; }

    const std::type_info* Info;
    std::shared_ptr<IGameState> (*Create)();
};

} // namespace pitfold
