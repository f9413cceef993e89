#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Numbers as text, the same in every locale: "." before the fraction and "," between thousands.
namespace pitfold::NumberFormat {

/// A pattern is a letter with an optional precision (D5, F2, N0, P, X8, G) or a picture ("0.00", "00", "#,##0.#").
/// With none, a real takes its shortest form that reads back the same. Halves are shown rounded away from zero.
std::string Format(int64_t value, std::string_view pattern = {});
std::string Format(double value, std::string_view pattern = {});
std::string Format(float value, std::string_view pattern = {});
inline std::string Format(int value, std::string_view pattern = {}) {
    return Format(int64_t(value), pattern);
}

/// To that many decimals; halves go to the even neighbour.
double Round(double value, int decimals = 0);

} // namespace pitfold::NumberFormat
