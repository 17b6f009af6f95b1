#pragma once
// Amounts as the EET message carries them: a point, exactly two decimals,
// at most eight digits before the point.
#include <optional>
#include <string>
#include <string_view>

namespace eetdll {

// The amount text (decimal with a point, as the program writes it; an
// exponent is accepted) rounded to hundredths, halves away from zero. An
// amount that rounds to zero is "0.00", never "-0.00". Without a value when
// the text is no number or the amount is too large; `error` then says why
// (Czech), naming the amount by `name`.
std::optional<std::string> formatAmount(std::string_view name, std::string_view text, std::string& error);

} // namespace eetdll
