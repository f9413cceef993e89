/*
 * Checks that equal JSON values get one canonical text, on which their hash and comparison rest,
 * and that a request signature is the MD5 of its argument values with the key at the end.
 */
#include "core/data/CanonicalJson.h"

#include "core/data/RequestSignature.h"
#include "core/io/Digest.h"
#include "core/time/Clock.h"

namespace pitfold {
namespace {

using namespace JTokenExtensions;

TEST(CanonicalJson, EveryValueHasOneSpelling) {
    // A time without a zone is read as local, so with this offset 03:04:05 becomes 01:04:05 in
    // UTC.
    Clock::SetUtcOffset(TimeSpan::FromHours(2));
    // Whole reals lose their fraction and -0.0 its sign. Reals take an exponent below 0.0001 and
    // from 1e15 on, while the integer 9007199254740993 keeps all its digits. A date alone or one
    // with month 13 stays plain text.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"b": [1, 2.5, true], "a": null, "B": "é"})", R"({"B":"\u00e9","a":null,"b":[1,2.5,true]})"},
        {R"({"aa": {}, "a": [], "_": 0, "Z": 0})", R"({"Z":0,"_":0,"a":[],"aa":{}})"},
        // By UTF-16 unit, so the surrogates come before a higher unit whose UTF-8 form is lower.
        {R"({"\uff21": 1, "😀": 2})", R"({"\ud83d\ude00":2,"\uff21":1})"},
        {R"("\"\\/\t\n\u0001\u007f")", "\"\\\"\\\\/\\t\\n\\u0001\x7f\""},
        {"[2.0, -0.0, 0.1, 123456789.0, 100.0, -1.5]", "[2,0,0.1,123456789,100,-1.5]"},
        {"[0.0001, 0.00009, 0.000015, 1e15, 1e20, 1e100]", "[0.0001,9e-5,1.5e-5,1e15,1e20,1e100]"},
        {"[999999999999999.0, 0.30000000000000004, 9007199254740993]",
         "[999999999999999,0.30000000000000004,9007199254740993]"},
        {R"("2024-01-02T03:04:05Z")", R"("2024-01-02T03:04:05.0000000Z")"},
        {R"("2024-01-02T03:04:05.25+01:00")", R"("2024-01-02T02:04:05.2500000Z")"},
        {R"("2024-01-02T03:04:05")", R"("2024-01-02T01:04:05.0000000Z")"},
        {R"(["2024-01-02", "2024-13-02T03:04:05Z"])", R"(["2024-01-02","2024-13-02T03:04:05Z"])"},
    };
    for (const auto& [text, canonical] : cases)
        EXPECT_EQ(GetCanonicalString(Json::Parse(text)), canonical);

    EXPECT_EQ(GetCanonicalHash(Json::Object()), "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
    // Both numbers are spelled "1", so the two objects are equal.
    EXPECT_TRUE(CanonicallyEqual(Json::Object({{"n", 1}}), Json::Object({{"n", 1.0}})));
    EXPECT_THROW(GetCanonicalHash(Json::Array({std::nan("")})), std::logic_error);
}

TEST(RequestSignature, CoversTheValuesInOrderAndThenTheKey) {
    const Json arguments = Json::Parse(R"({"teamId": "abc", "none": null, "map": {"a": [1, true]}, "real": 2.5})");
    // The values follow the order of writing: "abc", nothing for the null, "a:1True" for the map,
    // then "2.5". The top-level names do not enter.
    EXPECT_EQ(RequestSignature::Compute(arguments, "key"), Digest::Md5Hex("abca:1True2.5key"));
}

} // namespace
} // namespace pitfold
