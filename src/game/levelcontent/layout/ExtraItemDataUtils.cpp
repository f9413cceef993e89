/*
 * Carries extra data between stored layouts and the handlers on an item, which are components or
 * effects. ApplyExtraData resolves each entry's type name through HandlerTypes, gets the handler
 * and passes it the data; ExtractItemDataFromGameObject asks the handlers for their data and names
 * them by the same table. A type that is not in the table is skipped in both directions. Both
 * methods log standard exceptions instead of passing them on.
 */
#include "game/levelcontent/layout/ExtraItemDataUtils.h"

#include "engine/scene/Component.h"
#include "game/levelcontent/items/ItemEffects.h"
#include "game/levelcontent/layout/IExtraItemDataHandler.h"

namespace pitfold {
namespace {

struct HandlerType {
    std::string_view className;
    bool isEffect = false;

    std::string FullName() const {
        return fmt::format("Tarvo.Pitfold.Mechanics.{}.{}", isEffect ? "Effect" : "ExtraItemData", className);
    }
};

// A new kind of handler needs a row here. Its class name has to match both what TypeName gives for
// the class and the name it has in the type registry.
constexpr HandlerType HandlerTypes[] = {
    {"BubbleExtraDataController"},          {"ExpanderFreezeExtraDataController"}, {"MoatExtraDataController"},
    {"MovingTracksExtraDataController"},    {"TimerConditionExtraDataController"}, {"WallWidthExtraDataController"},
    {"Effect_IceBlock", /*isEffect=*/true},
};

/// Stored layouts have this after every type's name.
constexpr std::string_view TypeNameSuffix =
    ", Tarvo.Pitfold.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

const HandlerType* FindHandlerType(std::string_view typeName) {
    // Compares only the part before the first comma, so the rest of a stored name may differ.
    // Without a comma, find gives npos and substr keeps the whole name.
    const auto found = std::ranges::find(HandlerTypes, typeName.substr(0, typeName.find(',')), &HandlerType::FullName);
    return found == std::end(HandlerTypes) ? nullptr : found;
}

template <class T>
bool IsExactly(const T& object, const TypeRegistry::Entry& type) {
    // Compares the object's dynamic type, so an instance of a derived class does not match.
    return typeid(object) == *type.Type;
}

/// Those of the item's first effect controller.
std::vector<std::shared_ptr<Service>> EffectsOf(const Node& item) {
    std::vector<std::vector<std::shared_ptr<Service>>> effects = ItemEffects::Of(item);
    return effects.empty() ? std::vector<std::shared_ptr<Service>>() : std::move(effects.front());
}

// An effect that the item lacks is not created, unlike a component in GetOrAddComponent; the
// result is then null and the entry is passed over.
IExtraItemDataHandler* FindEffect(const Node& item, const TypeRegistry::Entry& type) {
    for (const auto& effect : EffectsOf(item))
        if (effect && IsExactly(*effect, type)) return dynamic_cast<IExtraItemDataHandler*>(effect.get());
    return nullptr;
}

IExtraItemDataHandler* GetOrAddComponent(Node& item, const TypeRegistry::Entry& type) {
    for (const auto& component : item.ComponentList())
        if (IsExactly(*component, type)) return dynamic_cast<IExtraItemDataHandler*>(component.get());

    std::unique_ptr<Component> added = TypeRegistry::Create<Component>(&type);
    auto* handler = dynamic_cast<IExtraItemDataHandler*>(added.get());
    // The item takes ownership only of a real handler. Anything else is destroyed with `added` on
    // return, and the caller gets null.
    if (handler) item.AddComponent(std::move(added));
    return handler;
}

void AddEntryOf(const IExtraItemDataHandler* handler, std::vector<LevelItemExtraData>& entries) {
    if (!handler) return;
    LevelItemExtraData entry{ExtraItemDataUtils::GetTypeName(typeid(*handler)), handler->Extract()};
    // A handler leaves no entry if its type is not in the table or if it extracts null.
    if (!entry.TypeName.empty() && !entry.Data.IsNull()) entries.push_back(std::move(entry));
}

} // namespace

std::string ExtraItemDataUtils::GetTypeName(const std::type_info& type) {
    const auto found = std::ranges::find(HandlerTypes, TypeName(type), &HandlerType::className);
    return found == std::end(HandlerTypes) ? std::string() : found->FullName().append(TypeNameSuffix);
}

const TypeRegistry::Entry* ExtraItemDataUtils::GetTypeFromName(std::string_view typeName) {
    const HandlerType* type = FindHandlerType(typeName);
    return type ? TypeRegistry::Find(type->className) : nullptr;
}

void ExtraItemDataUtils::ApplyExtraData(Ref<Node> item, const std::vector<LevelItemExtraData>& extraDataList) {
    // The try encloses the whole loop: when one entry throws, those before it stay applied and
    // those after it are not reached.
    try {
        for (const LevelItemExtraData& entry : extraDataList) {
            const TypeRegistry::Entry* type = GetTypeFromName(entry.TypeName);
            if (!type) continue;
            // This lookup cannot give null, as GetTypeFromName has just found the same row.
            const bool isEffect = FindHandlerType(entry.TypeName)->isEffect;
            if (auto* handler = isEffect ? FindEffect(*item, *type) : GetOrAddComponent(*item, *type))
                handler->Apply(entry.Data);
        }
    } catch (const std::exception& error) {
        Log::Error("Something went wrong while applying extra data to {}: {}", item->Name(), error.what());
    }
}

std::vector<LevelItemExtraData> ExtraItemDataUtils::ExtractItemDataFromGameObject(Ref<Node> item) {
    try {
        std::vector<LevelItemExtraData> entries;
        for (const Ref<IExtraItemDataHandler>& handler : item->GetAll<IExtraItemDataHandler>())
            AddEntryOf(handler.Get(), entries);
        // A null effect, or one that is no handler, casts to null, which AddEntryOf ignores.
        for (const auto& effect : EffectsOf(*item))
            AddEntryOf(dynamic_cast<const IExtraItemDataHandler*>(effect.get()), entries);
        return entries;
    } catch (const std::exception& error) {
        Log::Error("Something went wrong while extracting extra data from {}: {}", item->Name(), error.what());
        return {};
    }
}

} // namespace pitfold
