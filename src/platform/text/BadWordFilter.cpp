/*
 * Finds listed words in text, along with web addresses and overlong runs of capitals or marks.
 * Text is lowered and split into pieces, and a piece is tried in several readings that undo common
 * disguises; short pieces are also joined and tried again. `Contains` judges the text as a whole,
 * while `ReplaceAll` works through it one space-separated word at a time and returns a cleaned
 * copy.
 */
#include "platform/text/BadWordFilter.h"

#include "core/text/Text.h"
#include "engine/assets/Assets.h"

namespace pitfold {
namespace {

constexpr size_t MaxCapitalsInARow = 7;
constexpr size_t MaxMarksInARow = 3;
constexpr std::array DomainEndings = {"com", "net", "org", "io", "gg", "tv", "ru", "xyz", "app", "info"};

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsSmall(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsMark(char c) {
    return std::string_view("!?.,;:*#").find(c) != std::string_view::npos;
}

bool HasRun(std::string_view text, bool (*belongs)(char), size_t longestAllowed) {
    size_t run = 0;
    // The search goes from front to back and stops at the first hit, so `run` is the length of the
    // run that ends at `c`. With a limit of 7, the eighth capital trips it.
    return std::ranges::any_of(text, [&](char c) {
        run = belongs(c) ? run + 1 : 0;
        return run > longestAllowed;
    });
}

bool ContainsDomain(std::string_view text) {
    const std::vector<std::string> pieces = Text::Split(Text::ToLower(text), '.');
    for (size_t i = 1; i < pieces.size(); ++i) {
        // The letters up to the first other character, so "site.com/page" gives "com" and matches,
        // while "play.community" gives "community" and does not.
        const std::string label(pieces[i].begin(), std::ranges::find_if_not(pieces[i], IsSmall));
        if (pieces[i - 1].ends_with("www") || std::ranges::count(DomainEndings, label) > 0) return true;
    }
    return false;
}

/// Digits and signs that stand in for letters become those letters, unless the piece is a mere number.
std::string Undisguise(std::string piece) {
    constexpr std::string_view Disguises = "013457@$";
    constexpr std::string_view Letters = "oieastas";
    // "b4d" becomes "bad", but "100" has no small letter and stays.
    if (std::ranges::none_of(piece, IsSmall)) return piece;
    for (char& c : piece)
        if (const size_t at = Disguises.find(c); at != Disguises.npos) c = Letters[at];
    return piece;
}

/// In lower case, split at separators and where a capital starts a new word.
std::vector<std::string> SplitWords(std::string_view text) {
    std::string spaced;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && IsCapital(text[i]) && IsSmall(text[i - 1])) spaced += ' ';
        spaced += IsMark(text[i]) || text[i] == '_' || text[i] == '-' ? ' ' : text[i];
    }
    return Text::Split(Text::ToLower(spaced), ' ', Text::SplitOptions::RemoveEmpty);
}

/// What each run of one- and two-letter pieces spells, as in "b.a.d" and "bAdLy".
std::vector<std::string> JoinSpelledOut(const std::vector<std::string>& pieces) {
    // A longer piece opens a new, empty run, so "b", "a", "d", "word" give "bad" and "".
    std::vector<std::string> runs(1);
    for (const std::string& piece : pieces) {
        if (piece.size() <= 2)
            runs.back() += piece;
        else
            runs.emplace_back();
    }
    return runs;
}

/// "baaad" becomes "bad". Double letters stay, since ordinary words have them.
std::string Unstretch(std::string_view word) {
    std::string plain;
    while (!word.empty()) {
        // When the rest is one repeated letter, the search returns npos, which `min` cuts to the
        // length left.
        const size_t run = std::min(word.find_first_not_of(word.front()), word.size());
        plain.append(run > 2 ? 1 : run, word.front());
        word.remove_prefix(run);
    }
    return plain;
}

} // namespace

const BadWordFilter& BadWordFilter::Default() {
    static const BadWordFilter filter = [] {
        const Json lists = Assets::ReadJson("config/bad_words");
        using Words = std::vector<std::string>;
        return BadWordFilter(FromJson<Words>(lists["words"]), FromJson<Words>(lists["fragments"]));
    }();
    return filter;
}

// Words must be listed in lower case: the text is lowered before it is compared, so a capital in
// the list would keep a word from matching.
BadWordFilter::BadWordFilter(std::vector<std::string> words, std::vector<std::string> fragments)
    : _words(std::move(words)), _fragments(std::move(fragments)) {}

bool BadWordFilter::Contains(std::string_view text) const {
    return ContainsBadWord(text) || ContainsDomain(text) || HasRun(text, IsCapital, MaxCapitalsInARow) ||
           HasRun(text, IsMark, MaxMarksInARow);
}

std::string BadWordFilter::ReplaceAll(std::string_view text) const {
    std::string result;
    // Counted across words, since a space does not reset it: "!! !!" comes out as "!! !".
    size_t marks = 0;
    const std::vector<std::string> words = Text::Split(text, ' ');
    for (size_t index = 0; index < words.size(); ++index) {
        const std::string& word = words[index];
        if (index > 0) result += ' ';
        std::string clean = ContainsBadWord(word) || ContainsDomain(word) ? std::string(Text::Length(word), '*') : word;
        if (HasRun(clean, IsCapital, MaxCapitalsInARow)) clean = Text::ToLower(clean);
        for (const char c : clean) {
            // Stars are left out of the count, or a mask longer than three would be cut short.
            marks = IsMark(c) && c != '*' ? marks + 1 : 0;
            if (marks <= MaxMarksInARow) result += c;
        }
    }
    return result;
}

bool BadWordFilter::ContainsBadWord(std::string_view text) const {
    const auto isBad = [this](const std::string& piece) {
        const std::string word = Undisguise(piece);
        // The digits are trimmed from the raw piece, since undisguising would turn them into
        // letters: "bad123" becomes "badi2e", but trimmed it is "bad".
        return IsListed(word) || IsListed(Unstretch(word)) || IsListed(Text::Trim(piece, "0123456789"));
    };
    const std::vector<std::string> pieces = SplitWords(text);
    return std::ranges::any_of(pieces, isBad) || std::ranges::any_of(JoinSpelledOut(pieces), isBad);
}

bool BadWordFilter::IsListed(const std::string& word) const {
    // A word has to match whole, a fragment anywhere inside.
    return std::ranges::count(_words, word) > 0 ||
           std::ranges::any_of(_fragments, [&](const std::string& fragment) { return Text::Contains(word, fragment); });
}

} // namespace pitfold
