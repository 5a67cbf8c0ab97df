#pragma once

namespace tavimo {

// How a print ended. The print module returns it across its C boundary, so each value keeps its
// number.
enum class PrintOutcome : int { Printed = 1, Cancelled = 0, Failed = -1, Unavailable = -2 };

}  // namespace tavimo
