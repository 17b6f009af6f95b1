#pragma once
// Times in the EET message: ISO 8601 with the local offset, whole seconds.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace eetdll {

// "yyyy-mm-dd hh:nn:ss" (or with "T") of local time, as the program gives
// the sale time, to "yyyy-mm-ddThh:nn:ss+01:00". Without a value when the
// text is no valid time.
std::optional<std::string> isoFromLocal(std::string_view localTime);

// The moment in local time with its offset.
std::string isoLocal(std::time_t moment);

} // namespace eetdll
