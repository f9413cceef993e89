/*
 * Tests JSON text and the mapping between JSON and described types. A type lists its fields once
 * in Describe, and writing, reading and deep copying are all tried on the same Basket, whose marks
 * and options change what is written or accepted. Errors carry the path of the value at fault. The
 * last test covers the order and direction of rotations.
 */
#include "core/data/Fields.h"

#include <gmock/gmock.h>

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Ripeness { Green, Ripe = 4 };
ENUM_NAMES(Ripeness, Green, Ripe)

struct Topping : Described {};

struct Cream : Topping {
    void Describe(Fields& fields) override { fields("Dollops", Dollops); }
    int Dollops = 1;
};
REGISTER_TYPE(Cream);

// A registered type that is no Topping, so that a read can name a known type that still does not
// fit the field.
struct Cutlery : Described {};
REGISTER_TYPE(Cutlery);

// Several members start with values other than zero, which lets the tests tell a field that was
// filled in place, replaced or skipped from one that was never touched.
struct Basket {
    void Describe(Fields& fields) {
        fields("Count", Count);
        fields("Secret", Secret, Mark::LocalOnly);
        fields("Best", Best, Mark::ByName);
        fields("Sizes", Sizes);
        fields("Stock", Stock);
        fields("Inner", Inner);
        // With this mark a null pointer leaves no "Top" at all in the output, even when defaults
        // are written.
        fields("Top", Top, Mark::OmitNull);
        fields("Place", Place);
        // The default is true here, so SkipDefaults drops an open basket and would write a closed
        // one.
        fields.WithDefault("Open", Open, true);
    }

    int Count = 2;
    int64_t Secret = 0;
    Ripeness Best = Ripeness::Ripe;
    std::vector<float> Sizes{0.1f};
    OrderedMap<Ripeness, int> Stock;
    std::vector<Basket> Inner;
    std::shared_ptr<Topping> Top;
    Vec3 Place{1};
    bool Open = true;
};

TEST(Json, TextSurvivesARoundTrip) {
    for (const char* text : {R"({"b":1,"a":[true,null,2.0,-0.1,1e+30],"c":{}})", "9223372036854775807", R"("é\"\n")"})
        EXPECT_EQ(Json::Parse(text).Dump(), text);
    // Comments are accepted, the later of two equal names wins, and the integer 2 equals 2.0.
    EXPECT_EQ(Json::Parse("{ /* note */ \"a\": 1, \"a\": 2 } // end"), Json::Object({{"a", 2.0}}));
    // Neither value can be written as it is: NaN becomes null and the stray byte the replacement
    // character.
    EXPECT_EQ(Json::Array({std::nan(""), "\xff"}).Dump(), "[null,\"\xEF\xBF\xBD\"]");
}

TEST(Json, BadTextIsAnErrorThatNamesFileAndPath) {
    EXPECT_THAT([] { Json::Parse(R"({"a":[1,{"b":tru}]})", "f.json"); },
                ThrowsMessage<JsonError>(HasSubstr("f.json: a[1].b: ")));
    // In turn: no text, something after the value, a number beyond the range of a double, and
    // nesting so deep that it must end in an error rather than exhaust the stack.
    for (const std::string& text : {std::string(), std::string("{} x"), std::string("1e999"), std::string(100000, '[')})
        EXPECT_THROW(Json::Parse(text), JsonError) << text.substr(0, 10);
}

TEST(Fields, WritingFollowsMarksAndSettings) {
    Basket basket;
    basket.Stock[Ripeness::Ripe] = 3;
    basket.Place = {};
    EXPECT_EQ(ToJson(basket).Dump(),
              R"({"Count":2,"Secret":0,"Best":"Ripe","Sizes":[0.1],"Stock":{"Ripe":3},"Inner":[],)"
              R"("Place":{"x":0.0,"y":0.0,"z":0.0},"Open":true})");
    EXPECT_FALSE(ToJson(basket, {.OmitLocalOnly = true}).Contains("Secret"));
    // Secret, Place and Open are gone. Count stays although 2 is its initial value, because the
    // comparison is with zero and not with the initializer; the empty Inner stays too.
    EXPECT_EQ(ToJson(basket, {.SkipDefaults = true}).Dump(),
              R"({"Count":2,"Best":"Ripe","Sizes":[0.1],"Stock":{"Ripe":3},"Inner":[]})");
}

TEST(Fields, ReadingFillsInPlaceUnlessToldToReplace) {
    // "count" finds Count despite its case, "5" is converted, and the unknown field is ignored.
    // Place keeps x and z from its initializer, and Sizes gains 2 after its own 0.1.
    const Json json = Json::Parse(R"({"count":"5","Sizes":[2],"Place":{"y":3},"Best":0,"Unknown":1})");
    const auto filled = FromJson<Basket>(json);
    EXPECT_EQ(filled.Count, 5);
    EXPECT_EQ(filled.Best, Ripeness::Green);
    EXPECT_EQ(filled.Place, Vec3(1, 3, 1));
    EXPECT_THAT(filled.Sizes, ElementsAre(0.1f, 2));
    EXPECT_THAT(FromJson<Basket>(json, {.Replace = true}).Sizes, ElementsAre(2));
    // When reading, SkipDefaults passes over the 0 in the text, so Count keeps its initial 2.
    EXPECT_EQ(FromJson<Basket>(Json::Parse(R"({"Count":0})"), {.SkipDefaults = true}).Count, 2);
}

TEST(Fields, AValueThatDoesNotFitNamesItsPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Inner":[{},{"Count":1.5}]})", "save: Inner[1].Count: expected a whole number"},
        {R"({"Count":3000000000})", "save: Count: 3000000000 is out of range"},
        {R"({"Stock":{"Rotten":1}})", "save: Stock.Rotten: expected a name"},
        {R"({"Sizes":{}})", "save: Sizes: expected an array"},
        {R"({"Top":{"$type":"Cutlery"}})", "save: Top: the type Cutlery does not belong here"},
        {R"({"Cuont":1})", "save: unknown field \"Cuont\""},
    };
    // Strict is what turns the misspelt "Cuont" into an error; the source name opens each message.
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { FromJson<Basket>(Json::Parse(text), {.Source = "save", .Strict = true}); },
                    ThrowsMessage<JsonError>(HasSubstr(message)));
}

TEST(Fields, ALenientReadSkipsOnlyTheBadField) {
    int errors = 0;
    const auto basket = FromJson<Basket>(Json::Parse(R"({"Count":[],"Sizes":[1,"x"],"Open":false})"),
                                         {.OnFieldError = [&](const JsonError&) { ++errors; }});
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(basket.Count, 2);
    // The 1 before the bad "x" is not kept either: the field goes back whole to what it held.
    // Count and Sizes make the two errors.
    EXPECT_THAT(basket.Sizes, ElementsAre(0.1f));
    EXPECT_FALSE(basket.Open);
}

TEST(Fields, ADeepCopyKeepsSubclassesAndSharesNothing) {
    const auto original = FromJson<Basket>(Json::Parse(R"({"Inner":[{"Top":{"$type":"Cream","Dollops":3}}]})"));
    const Basket copy = DeepCopy(original);
    // The copy has a topping of its own, and the next check shows that it is still a Cream
    // although the field is a pointer to Topping.
    EXPECT_NE(copy.Inner[0].Top, original.Inner[0].Top);
    EXPECT_EQ(ToJson(copy.Inner[0].Top).Dump(), R"({"$type":"Cream","Dollops":3})");
}

TEST(Math, EulerAnglesTurnAboutZThenXThenYInALeftHandedSpace) {
    const auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-2f; };
    EXPECT_TRUE(near(Math::Euler(0, 90, 0) * Math::Forward, Math::Right));
    // The order shows here: the turn about X points forward down, and the one about Y leaves it
    // there. With Y first the result would be Right.
    EXPECT_TRUE(near(Math::Euler(90, 90, 0) * Math::Forward, -Math::Up));
    EXPECT_TRUE(near(Math::ToEuler(Math::LookRotation({1, -1, 0})), {45, 90, 0}));
    // 300 must come back as 300 and not as -60. With x at 90 the turns about Y and Z share one
    // axis, so the whole turn is given to Y and z comes back as 0.
    for (Vec3 angles : {Vec3(10, 200, 30), Vec3(300, 0, 170), Vec3(90, 40, 0)})
        EXPECT_TRUE(near(Math::ToEuler(Math::Euler(angles)), angles));
}

} // namespace
} // namespace pitfold
