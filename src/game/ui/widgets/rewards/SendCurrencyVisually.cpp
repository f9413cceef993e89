/*
 * Takes coins from a pool, scatters them around this node and flies them to a target in one
 * sequence. Each coin goes back to the pool at the end of its own flight.
 */
#include "game/ui/widgets/rewards/SendCurrencyVisually.h"

#include "core/math/Random.h"
#include "engine/anim/Tween.h"
#include "game/util/ObjectPool.h"

namespace pitfold {

REGISTER_TYPE(SendCurrencyVisually);

namespace {

constexpr float ScatterRadius = 200;
constexpr float Stagger = 0.1f;
constexpr float FlightSeconds = 0.75f;
constexpr float LandingScale = 0.4f;

} // namespace

void SendCurrencyVisually::SendVisualCurrency(int numberOfCurrencies, Ref<ObjectPool> objectToSendPool,
                                              Ref<Node> target, Action onComplete) {
    // Coins become children of this node, so the target is converted to its local space. This
    // happens once: a target that moves later is not followed.
    const Vec3 landing = GetNode()->ToLocalPoint(target->Position());
    const Tween flights = Tween::Sequence(this);
    for (int i = 0; i < numberOfCurrencies; ++i) {
        const Ref<PooledObject> coin = Require(objectToSendPool->GetPooledObject(), "a coin to send");
        const Ref<Node> node = coin->GetNode();
        node->SetParent(GetNode());
        node->SetLocalPosition({Random::InsideUnitCircle() * ScatterRadius, 0});
        // A reused coin may still have the small scale of its last landing.
        node->SetLocalScale(1);
        node->SetActive(true);
        // Three coins leave at 0, 0.1 and 0.2 seconds, and the last lands at 0.95.
        const float departure = float(i) * Stagger;
        flights.Insert(departure, Tween::LocalMove(node, landing, FlightSeconds));
        flights.Insert(departure, Tween::Scale(node, LandingScale, FlightSeconds));
        flights.InsertCallback(departure + FlightSeconds, Guard(coin, [coin] { coin->Release(); }));
    }
    flights.OnComplete(std::move(onComplete));
}

} // namespace pitfold
