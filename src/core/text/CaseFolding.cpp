#include "core/text/CaseFolding.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include "core/text/Text.h"

namespace pitfold {

std::string Text::FoldCase(std::string_view text) {
    // The library would copy ill-formed bytes as they are, and two texts could then fold alike only byte for byte.
    const std::string valid = IsValidUtf8(text) ? std::string(text) : EncodeUtf8(DecodeUtf8(text));
    std::string folded;
    icu::StringByteSink<std::string> sink(&folded, int32_t(valid.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(valid.data(), int32_t(valid.size())), sink, nullptr,
                           status);
    if (U_FAILURE(status)) throw std::runtime_error(fmt::format("Case folding failed: {}", u_errorName(status)));
    return folded;
}

} // namespace pitfold
