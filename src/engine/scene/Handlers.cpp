/*
 * Keeps binders in one table by method name, and finds a handler by offering them the components
 * of a node, then of each ancestor.
 */
#include "engine/scene/Handlers.h"

namespace pitfold {
namespace {

std::multimap<std::string, Handlers::Caller, std::less<>>& Registered() {
    static auto& registered = *new std::multimap<std::string, Handlers::Caller, std::less<>>;
    return registered;
}

} // namespace

bool Handlers::Add(std::string name, Caller bind) {
    Registered().emplace(std::move(name), bind);
    return true;
}

Action Handlers::Find(Ref<Node> node, std::string_view name) {
    const auto [first, last] = Registered().equal_range(name);
    for (; node; node = node->Parent())
        for (const auto& component : node->ComponentList())
            for (auto candidate = first; candidate != last; ++candidate)
                if (Action handler = candidate->second(*component)) return handler;
    return nullptr;
}

} // namespace pitfold
