/*
 * Calls each listed logger function with the same word and checks that exactly one line reaches
 * the log, with the right tag and severity. Each row of a table pairs a function with what it must
 * write, and one loop runs them all, listening anew for each row.
 */
#include <gmock/gmock.h>

#include "core/Log.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/strikerush/StrikeRushLogger.h"

namespace pitfold {
namespace {

TEST(FeatureLoggerTest, EachFeatureTagsItsLinesAndThoseOfItsScreensAtTheirSeverity) {
    struct Case {
        void (*write)(std::string_view);
        LogSeverity severity;
        const char* line;
    };
    // The tag must match to the letter. The bots' line is the odd one: it has colour and bold
    // markup and no colon after its tag.
    const Case cases[] = {
        {ChainOffersLogger::Log, LogSeverity::Info, "[Chain Offers]: hello"},
        {ChainOffersLogger::LogWarning, LogSeverity::Warning, "[Chain Offers]: hello"},
        {ChainOffersLogger::LogError, LogSeverity::Error, "[Chain Offers]: hello"},
        {ChainOffersLogger::LogScreen, LogSeverity::Info, "[Chain Offers Screen]: hello"},
        {ChainOffersLogger::LogScreenWarning, LogSeverity::Warning, "[Chain Offers Screen]: hello"},
        {ChainOffersLogger::LogScreenError, LogSeverity::Error, "[Chain Offers Screen]: hello"},
        {SeasonPassLogger::Log, LogSeverity::Info, "[Season Pass]: hello"},
        {SeasonPassLogger::LogWarning, LogSeverity::Warning, "[Season Pass]: hello"},
        {SeasonPassLogger::LogError, LogSeverity::Error, "[Season Pass]: hello"},
        {SeasonPassLogger::LogScreen, LogSeverity::Info, "[Season Pass Screen]: hello"},
        {SeasonPassLogger::LogScreenError, LogSeverity::Error, "[Season Pass Screen]: hello"},
        {StrikeRushLogger::Log, LogSeverity::Info, "[Strike Rush]: hello"},
        {StrikeRushLogger::LogWarning, LogSeverity::Warning, "[Strike Rush]: hello"},
        {StrikeRushLogger::LogError, LogSeverity::Error, "[Strike Rush]: hello"},
        {StrikeRushLogger::LogScreen, LogSeverity::Info, "[Strike Rush Screen]: hello"},
        {StrikeRushLogger::LogScreenError, LogSeverity::Error, "[Strike Rush Screen]: hello"},
        {StrikeRushLogger::LogBots, LogSeverity::Info, "<color=#FF8C00><b>[Strike Rush Bots]</b></color> hello"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so the count below covers this row's call alone.
        std::vector<std::pair<LogSeverity, std::string>> heard;
        {
            // The listener writes to `heard` by reference and ends with this block, so nothing is
            // added while the checks read it.
            const Log::Listener listener(
                [&heard](LogSeverity severity, std::string_view line) { heard.emplace_back(severity, line); });
            c.write("hello");
        }
        // An assertion and not an expectation, since `heard[0]` must not be read from an empty
        // list.
        ASSERT_EQ(heard.size(), 1u) << c.line;
        EXPECT_EQ(heard[0].second, c.line);
        EXPECT_EQ(heard[0].first, c.severity) << c.line;
    }
}

} // namespace
} // namespace pitfold
