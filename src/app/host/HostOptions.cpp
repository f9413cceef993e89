/*
 * Turns command-line words into a HostOptions value, or throws a UsageError at the first word it
 * cannot take. Most values pass through a parser that returns an empty optional for bad text,
 * which Valid turns into the error. The program decides which options exist: one meant for tools
 * falls through to the "no option" error in the game. Options that are fine alone but not together
 * are refused after the last word.
 */
#include "app/host/HostOptions.h"

#include <set>

#include "core/CommandLine.h"
#include "core/text/Text.h"

namespace pitfold {

ENUM_NAMES(BuildEnvironment, Production, Development, Editor)

namespace {

// Unwraps a parsed value or names the option at fault: an empty optional for --seed gives "--seed
// needs a whole number."
template <class T>
T Valid(std::optional<T> value, std::string_view option, std::string_view expected) {
    if (!value) throw CommandLine::UsageError(fmt::format("{} needs {}.", option, expected));
    return std::move(*value);
}

std::optional<Vec2Int> ParseSize(std::string_view text) {
    constexpr int Smallest = 64;
    constexpr int Largest = 8192;
    const std::vector<std::string> sides = Text::Split(text, 'x');
    if (sides.size() != 2) return std::nullopt;
    // A side that is no number becomes 0, which lies below the smallest side and so fails the
    // range check too.
    const Vec2Int size(Text::ParseInt(sides[0]).value_or(0), Text::ParseInt(sides[1]).value_or(0));
    // Clamping serves as a test and does not adjust: 32x960 would clamp to 64x960, which differs,
    // so the size is refused. 540x960 comes back unchanged and is taken.
    return size == glm::clamp(size, Smallest, Largest) ? std::optional(size) : std::nullopt;
}

std::optional<std::string> ParseOrigin(const std::string& text) {
    if (!text.starts_with("http://") && !text.starts_with("https://")) return std::nullopt;
    return Text::TrimEnd(text, "/");
}

// Splits at the first "=", so the JSON may hold more of them: level=3 gives the key "level" and
// the number 3. Without "=" there is no value, and `equals` is not used for the key.
std::optional<JsonMember> ParseRemoteValue(const std::string& text) {
    const size_t equals = text.find('=');
    std::optional<Json> value = equals != text.npos ? Json::TryParse(text.substr(equals + 1)) : std::nullopt;
    return value ? std::optional(JsonMember{text.substr(0, equals), *value}) : std::nullopt;
}

} // namespace

// When an option or the launch link is repeated, the last one counts, except for --remote, which
// gathers its values in order.
HostOptions HostOptions::Parse(std::vector<std::string> arguments, Program program) {
    HostOptions options;
    const bool isTool = program == Program::Tool;
    CommandLine::Reader words(std::move(arguments));
    while (!words.AtEnd()) {
        const std::string option = words.Next();
        // Runs only in the branch that matches, so a word is taken as a value only for an option
        // that needs one. In "--offline LINK" the second word is still read as the launch link.
        const auto value = [&] { return words.Value(); };
        const auto flag = [&] {
            words.TakesNoValue();
            return true;
        };
        if (option == "--data-dir")
            options.DataFolder = value();
        else if (option == "--server")
            options.ServerUrl = Valid(ParseOrigin(value()), option, "an http or https address");
        else if (option == "--environment")
            options.Build = Valid(ParseEnum<BuildEnvironment>(value()), option, "production, development or editor");
        else if (option == "--size") {
            options.Size = Valid(ParseSize(value()), option, "a size such as 540x960");
            options.SizeGiven = true;
        } else if (option == "--offline")
            options.Offline = flag();
        else if (option == "--verbose")
            options.Verbose = flag();
        else if (isTool && option == "--home-folders")
            options.HomeFolders = flag();
        else if (isTool && option == "--clock")
            options.Clock = Valid(DateTime::TryParseUtc(value()), option, "a time such as 2027-01-04T09:00:00Z");
        else if (isTool && option == "--seed")
            options.Seed = Valid(Text::ParseInt(value()), option, "a whole number");
        else if (isTool && option == "--ads") {
            options.AdNetwork = value();
            // GameHost::ConnectServices dereferences the parsed enum without a test of its own, so
            // each word let through here must also be a name of AdNetworkBehaviour.
            if (!std::set<std::string>{"answer", "slow", "fail", "silent"}.contains(*options.AdNetwork))
                throw CommandLine::UsageError("--ads needs answer, slow, fail or silent.");
        } else if (isTool && option == "--disk-room") {
            // Read as signed so that a negative number can be refused before the cast, which would
            // turn -1 into the largest unsigned value. 0 is allowed and leaves no room for growth.
            const std::optional<int64_t> bytes = Text::ParseInt64(value());
            options.DiskRoom =
                std::uintmax_t(Valid(bytes && *bytes >= 0 ? bytes : std::nullopt, option, "a number of bytes"));
        } else if (isTool && option == "--remote")
            options.RemoteValues.push_back(Valid(ParseRemoteValue(value()), option, "KEY=JSON"));
        else if (!option.starts_with('-'))
            options.LaunchLink = option;
        else
            throw CommandLine::UsageError(fmt::format("There is no option {}; --help lists them.", option));
    }
    // Waits for the end of the loop because the two options may come in either order.
    if (const std::string contradiction = options.Contradiction(); !contradiction.empty())
        throw CommandLine::UsageError(contradiction);
    return options;
}

// Returns the sentence and leaves the throwing to its callers: Parse makes it a UsageError, while
// GameHost, which asks again for options it is handed, throws std::invalid_argument.
std::string HostOptions::Contradiction() const {
    // The game has no say in the values of services that run elsewhere: taken quietly, the option would do nothing.
    if (!ServerUrl.empty() && !RemoteValues.empty())
        return "--remote sets what the game's own services send, and --server leaves them out; a server's values are "
               "set with pitfold-server set-remote.";
    return {};
}

// Each text lists what Parse takes for that program, so an option added there, or moved in or out
// of its `isTool` branches, needs the same change here.
const char* HostOptions::Usage(Program program) {
    if (program == Program::Game)
        return "pitfold [--data-dir DIR] [--server URL] [--offline] [--size 540x960] [--verbose]\n"
               "        [--environment production|development|editor] [LAUNCH-LINK]\n"
               "pitfold -h | --help | -v | --version\n"
               "An option's value may also follow it after \"=\", as in --size=720x1280.\n"
               "F11 or Alt+Enter fills the screen; the window's size, place and full screen are kept.";
    return "pitfold-drive (--data-dir DIR | --home-folders) [--server URL] [--offline]\n"
           "              [--clock 2027-01-04T09:00:00Z] [--seed N]\n"
           "              [--remote KEY=JSON]... [--ads answer|slow|fail|silent] [--disk-room BYTES]\n"
           "              [--size 540x960]\n"
           "              [--environment production|development|editor]\n"
           "              [--verbose] [LAUNCH-LINK]\n"
           "Commands come one a line on standard input: see docs/driver.md.";
}

} // namespace pitfold
