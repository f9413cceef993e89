/*
 * Checks the folding by which two texts count as alike when they differ only in case: against the
 * plain small letters, on pairs of words, and on bytes that are not UTF-8.
 */
#include <gtest/gtest.h>

#include "core/text/CaseFolding.h"
#include "core/text/Text.h"

namespace pitfold {
namespace {

TEST(CaseFoldingTest, EveryCapitalOfLatinGreekAndCyrillicFoldsToItsSmallLetter) {
    // The letters that names were once told apart by: the game's own small letters of these alphabets.
    for (char32_t capital = 'A'; capital < 0x530; ++capital) {
        const std::string letter = Text::EncodeUtf8(std::u32string(1, capital));
        const std::string small = Text::ToLower(letter);
        // Characters that ToLower leaves as they are, such as digits and small letters, are passed
        // over.
        if (small != letter) EXPECT_EQ(Text::FoldCase(letter), small) << "U+" << std::hex << uint32_t(capital);
    }
}

TEST(CaseFoldingTest, WordsFoldAlikeOnlyWhenTheyDifferInCaseAlone) {
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    };
    // Folding may change the length: "Straße" and "STRASSE" both end in "sse", and the two small
    // sigmas become one. Accents still count, so Е and Ё stay apart.
    const Case cases[] = {
        {"Night Owls", "nIGHT oWLS", true},
        {"Ёлка Ура", "ёЛКА урА", true},
        {"Ἀθηνᾶ", "ἀθηνᾶ", true},
        // The small letters alone miss these.
        {"Straße", "STRASSE", true},
        {"ΟΔΟΣ", "οδος", true},
        {"ŸVES", "ÿves", true},
        {"Ǆemal", "ǆemal", true},
        {"Ꭰꭰ", "ꭰꭰ", true},
        {"Owls", "Owl", false},
        {"Ann", "Anne", false},
        {"Елка", "Ёлка", false},
        {"Café", "Cafe", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} / {}", test.a, test.b));
        EXPECT_EQ(Text::FoldCase(test.a) == Text::FoldCase(test.b), test.alike);
    }
}

TEST(CaseFoldingTest, InvalidBytesFoldAsTheReplacementCharacter) {
    // The literals are split because B and b are hex digits and would otherwise be read as part of
    // the escape before them.
    EXPECT_EQ(Text::FoldCase("A\xff" "B"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(Text::FoldCase("A\xfe" "B"), Text::FoldCase("a\xff" "b"));
    EXPECT_EQ(Text::FoldCase(""), "");
}

} // namespace
} // namespace pitfold
