#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pitfold {

/// Judges what players write for others to read.
class BadWordFilter {
public:
    /// The lists of content/config/bad_words.json.
    static const BadWordFilter& Default();

    /// In lower case. `words` count only on their own, and `fragments` also inside other words.
    BadWordFilter(std::vector<std::string> words, std::vector<std::string> fragments);

    /// A bad word, a domain name, or too many capitals or punctuation marks in a row.
    bool Contains(std::string_view text) const;
    /// The text with each word that carries a bad word or a domain name starred out, shouting in small letters and
    /// runs of marks cut short.
    std::string ReplaceAll(std::string_view text) const;

private:
    bool ContainsBadWord(std::string_view text) const;
    bool IsListed(const std::string& word) const;

    std::vector<std::string> _words;
    std::vector<std::string> _fragments;
};

} // namespace pitfold
