#pragma once
// The one place where a failure of a window's handler ends: a database
// error, a value that cannot be used or any other exception is shown to the
// clerk (a Czech sentence first, the server's text after it; the statement
// itself is in monitor.sql) and the window carries on.
#include <functional>

class Workstation;

namespace guard {

// Runs fn; returns false when it failed (and the failure was shown).
bool run(Workstation& ws, const std::function<void()>& fn);

} // namespace guard
