/*
 * Makes log records out of a message, a stack trace and a snapshot of the device and player. The
 * snapshot is taken separately on the main thread and passed in as JSON, so that a record can be
 * created on any thread without touching the game's state. The filters cut texts to the limits of
 * their severity, and what they leave empty is dropped from the record. Country, session and
 * segments are cached in statics between calls.
 */
#include "game/telemetry/monitoring/CoralogixHelper.h"

#include "core/io/Digest.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/progression/ILevelsSource.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/MetricsHelper.h"
#include "platform/device/Device.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

Json TextOrNull(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

Json Variants() {
    std::string variants = Config::COHORTEX_ID;
    if (variants.empty()) return {};
    // Turns a list such as ["a","b"] into a,b.
    std::erase_if(variants, [](char c) { return c == '[' || c == ']' || c == '"'; });
    return variants;
}

/// The segments and variants as last read. They are worked out again only when the segmentation changes, and a
/// bit array that cannot be read keeps what was known before it.
struct SegmentInfo {
    std::string BitArray;
    std::string VariantIds;
    bool IsKnown = false;
    std::optional<std::string> Segments;
    Json Variants;
};

const SegmentInfo& UpdateSegmentInfo() {
    static SegmentInfo info;
    const std::string& bitArray = Config::SegmentationIdentifiers.PlayerSegmentsId;
    const std::string variantIds = Config::COHORTEX_ID;
    // Snapshots are taken often, so unchanged inputs return the earlier result without decoding
    // again.
    if (info.IsKnown && bitArray == info.BitArray && variantIds == info.VariantIds) return info;
    // The inputs are noted before decoding, so an unreadable text is reported once and not at each
    // snapshot.
    info.IsKnown = true;
    info.BitArray = bitArray;
    info.VariantIds = variantIds;
    std::optional<std::string> segments = CoralogixHelper::DecodeSegments(bitArray);
    // An empty bit array is no error: the variants are still refreshed, and the earlier segments
    // stay. On an unreadable one both stay, though `BitArray` already holds the new text.
    if (!segments && !bitArray.empty()) {
        Log::Error("Exception parsing segments/variants. Segments: {} Variants: {} Message: the segments are not a "
                   "base64url text",
                   bitArray, variantIds);
        return info;
    }
    if (segments) info.Segments = std::move(segments);
    info.Variants = Variants();
    return info;
}

Json IdentitySource() {
    // Reports the class of the object in use at run time, not the interface.
    const IPlayerIdentity* identity = IPlayerIdentity::Default.get();
    return identity ? Json(TypeName(typeid(*identity))) : Json();
}

} // namespace

Json CoralogixLogEntry::ToJson() const {
    return Json::Object({{"applicationName", "pitfold"},
                         {"subsystemName", "client"},
                         {"timestamp", Timestamp},
                         {"text", Text},
                         {"severity", int(Severity)}});
}

int64_t CoralogixHelper::GenerateShortTraceId() {
    uint32_t id = 0;
    // Four random bytes fill the unsigned number; the wider signed result can hold all its values,
    // so an id is not negative.
    std::memcpy(&id, Digest::RandomBytes(sizeof id).data(), sizeof id);
    return id;
}

int64_t CoralogixHelper::SessionId() {
    static const int64_t id = GenerateShortTraceId();
    return id;
}

std::optional<std::string> CoralogixHelper::GetUserCountryCode() {
    static std::optional<std::string> cachedCountryCode;
    // Once found, the code is kept for the rest of the process. Until then each call looks again,
    // since the login may come later.
    if (cachedCountryCode || !ILoginService::Default) return cachedCountryCode;
    const std::shared_ptr<LoginAttemptResult> login = ILoginService::Default->LastLoginResult();
    if (!login) return {};
    const std::optional<CombinedInfoResult>& info = login->Result.InfoResultPayload;
    if (!info || !info->PlayerProfile || info->PlayerProfile->Locations.empty()) return {};
    const std::string& code = info->PlayerProfile->Locations.back().CountryCode;
    if (!code.empty()) cachedCountryCode = Text::ToLower(code);
    return cachedCountryCode;
}

Json CoralogixHelper::CaptureDetails() {
    const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>();
    // Guards the `back()` below, which needs a list with at least one entry.
    const bool isInPack = player && !player->ProgressionData().empty();
    const std::shared_ptr<ILevelsSource>& levels = ProgressionService::LevelsSource;
    const SegmentInfo& segmentation = UpdateSegmentInfo();
    return Json::Object({
        {"appVersion", ApplicationInfo::ApplicationVersion()},
        {"isDevelopment", ApplicationInfo::IsDevelopmentBuild()},
        {"platform", ApplicationInfo::RuntimePlatformName()},
        {"osVersion", ApplicationInfo::DeviceOs()},
        {"deviceModel", ApplicationInfo::DeviceModel()},
        {"userId", Identifiers::GetUserId()},
        {"cultureName", Device::CultureName()},
        {"level", player ? Json(player->Level()) : Json()},
        {"country", GetUserCountryCode()},
        {"session", SessionId()},
        {"segments", segmentation.Segments},
        {"variants", segmentation.Variants},
        {"pack", MetricsHelper::ActivePackId()},
        {"levelInPack", isInPack ? Json(player->ProgressionData().back().CurrentLevel) : Json()},
        {"identitySource", IdentitySource()},
        {"progressionConfig", levels ? TextOrNull(levels->ConfigName()) : Json()},
        {"sba", TextOrNull(segmentation.BitArray)},
    });
}

CoralogixLogEntry CoralogixHelper::CreateLogEntry(std::optional<std::string> message,
                                                  std::optional<std::string> stackTrace, RemoteSeverity severity,
                                                  const Json& details) {
    // An empty optional becomes a null member, which the erasing below removes. A message limit of
    // 0 thus gives a record without the key "message".
    Json text = Json::Object({{"message", message}, {"stackTrace", stackTrace}});
    std::ranges::copy(details.Members(), std::back_inserter(text.EditMembers()));
    std::erase_if(text.EditMembers(), [](const JsonMember& member) { return member.Value.IsNull(); });
    return {severity, Clock::UtcNow().ToUnixSeconds(), std::move(text)};
}

std::optional<std::string> CoralogixHelper::FilterMessage(std::string_view message, RemoteSeverity severity,
                                                          const CoralogixConfig& config) {
    const CoralogixLevelConfig* level = config.LevelOf(severity);
    // A severity without limits keeps its message whole but gets no stack trace. This matters for
    // lines that the service forwards whatever the limits.
    if (!level) return std::string(message);
    if (level->MessageLimit <= 0) return {};
    return Text::Truncate(message, size_t(level->MessageLimit));
}

std::optional<std::string> CoralogixHelper::FilterStackTrace(std::string_view stackTrace, RemoteSeverity severity,
                                                             const CoralogixConfig& config) {
    const CoralogixLevelConfig* level = config.LevelOf(severity);
    if (!level || level->StackTraceLimit <= 0) return {};
    std::string kept;
    for (const std::string& line : Text::Split(stackTrace, '\n', Text::SplitOptions::RemoveEmpty)) {
        const auto startsLine = [&](const std::string& prefix) { return Text::StartsWithIgnoreCase(line, prefix); };
        if (std::ranges::none_of(config.FilteredStacktraceNamespaces, startsLine)) kept += line + '\n';
    }
    // If the filter removed all lines, the unfiltered trace is used, so that the record does not
    // lose it altogether. Otherwise the limit is applied after filtering, so removed frames take
    // up none of it.
    return Text::Truncate(kept.empty() ? stackTrace : kept, size_t(level->StackTraceLimit));
}

std::optional<std::string> CoralogixHelper::DecodeSegments(std::string_view bitArray) {
    // Base64url differs from plain base64 in two characters and may omit the padding, so both are
    // restored before decoding.
    std::string base64 = Text::Replace(Text::Replace(bitArray, "-", "+"), "_", "/");
    // A length of 6 gets two signs. The outer remainder keeps a length of 8 from getting four.
    base64.append((4 - base64.size() % 4) % 4, '=');
    const std::string bytes = Digest::FromBase64(base64).value_or("");
    if (bytes.empty()) return {};
    std::vector<size_t> segments;
    // Bits count from the lowest of each byte. "BQE" decodes to the bytes 5 and 1, whose set bits
    // are 0, 2 and 8, giving "0,2,8". Bytes without a set bit give an empty text, not nothing.
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit)
        if (bytes[bit / 8] >> bit % 8 & 1) segments.push_back(bit);
    return Text::Join(",", segments);
}

} // namespace pitfold
