#pragma once

class btCollisionDispatcher;

namespace pitfold::physics {

/// Gives the dispatcher quicker tests for pairs of convex shapes than the ones that it starts with.
void UseQuickConvexTests(btCollisionDispatcher& dispatcher);

} // namespace pitfold::physics
