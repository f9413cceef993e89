#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace pitfold {

class Node;
class Service;

/// The effects that the mechanics run on an item, as building a level sees them: it asks them what they spawn and
/// hands them the settings of a placement. The mechanics say where they are kept; until then an item has none.
namespace ItemEffects {

/// The effects of each of an item's effect controllers, in the order of the controllers.
using Finder = std::function<std::vector<std::vector<std::shared_ptr<Service>>>(const Node& item)>;

void FindWith(Finder finder);
std::vector<std::vector<std::shared_ptr<Service>>> Of(const Node& item);

} // namespace ItemEffects

} // namespace pitfold
