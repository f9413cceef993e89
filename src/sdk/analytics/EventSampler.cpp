/*
 * Decides which events this install leaves out. One roll, derived from the install id, is compared
 * with the share configured for each event name, and the answer is kept by name.
 */
#include "sdk/analytics/EventSampler.h"

#include <regex>

#include "core/io/Digest.h"
#include "core/math/Random.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/logging/SdkLog.h"
#include "sdk/privacy/Identifiers.h"

namespace pitfold {
namespace {

double RollOfThisInstall() {
    int seed = 0;
    // The first bytes of the hash serve as the seed, so the same install id gives the same roll in
    // every run.
    std::memcpy(&seed, Digest::Sha256(Identifiers::InstallId()).data(), sizeof seed);
    return SeededRandom(seed).NextDouble();
}

bool Matches(const std::string& pattern, const std::string& eventName) {
    try {
        return std::regex_search(eventName, std::regex(pattern));
    } catch (const std::regex_error&) {
        // A malformed pattern counts as no match, so the next rules and then the default still
        // apply.
        SdkLog("Analytics")->LogWarning("The sampling pattern \"" + pattern + "\" is malformed.");
        return false;
    }
}

} // namespace

void EventSamplingInfo::Describe(Fields& fields) {
    fields("event", EventMatchRegex);
    fields("sampling", Sampling);
}

void EventSamplingConfig::Describe(Fields& fields) {
    fields("default", DefaultSampling);
    fields("override", Overrides);
    fields("editor_disable_sampling", DisableSamplingInEditor);
}

EventSampler::EventSampler(EventSamplingConfig config) : _config(std::move(config)), _roll(RollOfThisInstall()) {}

bool EventSampler::IsEventDiscarded(const std::string& eventName) {
    if (_config.DisableSamplingInEditor && ApplicationInfo::IsEditor()) return false;
    if (eventName.empty()) return true;
    const auto [decision, isNew] = _decisions.try_emplace(eventName);
    // With a roll of 0.3, a sampling of 0.5 keeps the event and 0.2 discards it. The comparison
    // includes equality so that 0 discards even a roll of 0.
    if (isNew) decision->second = SamplingOf(eventName) <= _roll;
    return decision->second;
}

float EventSampler::SamplingOf(const std::string& eventName) const {
    for (const EventSamplingInfo& rule : _config.Overrides)
        if (rule.EventMatchRegex && Matches(*rule.EventMatchRegex, eventName)) return rule.Sampling;
    return _config.DefaultSampling;
}

} // namespace pitfold
