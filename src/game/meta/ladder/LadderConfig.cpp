/*
 * Turns the remote ladder text into the two ladders of a week. Parse undoes the escapes with
 * Unescape, reads the result as JSON into the fields that the Describe methods name, and then
 * checks the steps. A layout that cannot be climbed throws, so a config that Parse returns has
 * steps in both ladders and asks for at least one item in each step. A faulty reward is only
 * logged.
 */
#include "game/meta/ladder/LadderConfig.h"

#include "core/Log.h"
#include "core/data/Json.h"
#include "game/config/RewardType.h"

namespace pitfold {
namespace {

// Writes one code as UTF-8. Unescape reads at most four hexadecimal digits, so three bytes are
// enough: 0xe9 takes the middle branch and becomes 0xc3 0xa9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

/// The value of `digits` hexadecimal digits at `at`, or nothing when they are not all there.
std::optional<uint32_t> Hex(std::string_view text, size_t at, size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        // One bad digit fails the whole escape, with no part of the value used.
        if (digit < 0) return std::nullopt;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

/// A step without a reward is kept as it is.
bool HasFaultySteps(const LadderData& ladder) {
    // Steps are counted by position, so dropping a faulty one would shift those after it against
    // the saved LadderCurrentRewardIndex.
    return std::ranges::any_of(ladder.ladderSteps, [](const LadderStepData& step) {
        return step.rewardInfos.Type() == RewardType::None || step.rewardInfos.Quantity() <= 0;
    });
}

} // namespace

void LadderStepData::Describe(Fields& fields) {
    fields("numberOfItemsToGet", numberOfItemsToGet);
    fields("rewardInfos", rewardInfos);
}

void LadderData::Describe(Fields& fields) {
    fields("ladderSteps", ladderSteps);
}

void LadderConfig::Describe(Fields& fields) {
    fields("ladder4Days", ladder4Days);
    fields("ladder3Days", ladder3Days);
}

std::string LadderConfig::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'a': out += '\a'; break;
        case 'e': out += '\x1b'; break;
        case 'u':
        case 'x': {
            const size_t digits = c == 'u' ? 4 : 2;
            if (const std::optional<uint32_t> code = Hex(text, i + 1, digits)) {
                AppendUtf8(out, *code);
                // Stops on the last digit, since the loop's own step moves past it.
                i += digits;
            } else {
                out += c;
            }
            break;
        }
        // Quotes and backslashes come through here. Two backslashes and an n leave one backslash
        // and the n, which the JSON reader then takes as a line break.
        default: out += c;
        }
    }
    return out;
}

LadderConfig LadderConfig::Parse(const std::string& text) {
    LadderConfig config = FromJson<LadderConfig>(Json::Parse(Unescape(text), "ladder layouts"));
    for (const LadderData* ladder : {&config.ladder4Days, &config.ladder3Days}) {
        if (ladder->ladderSteps.empty()) throw std::invalid_argument("A ladder of the week has no steps.");
        // Counts are relative to the step before, so each must be above zero for the ladder to
        // rise.
        if (std::ranges::any_of(ladder->ladderSteps,
                                [](const LadderStepData& step) { return step.numberOfItemsToGet <= 0; }))
            throw std::invalid_argument("A ladder step asks for no items.");
    }
    if (HasFaultySteps(config.ladder4Days)) Log::Error("LADDER: Faulty 4 days ladder config!");
    if (HasFaultySteps(config.ladder3Days)) Log::Error("LADDER: Faulty 3 days ladder config!");
    return config;
}

} // namespace pitfold
