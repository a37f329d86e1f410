#pragma once
// Text from outside (a save key, a remote value, a command-line word) as it may reach a message
// or a terminal: on one line, with nothing a terminal would act on, cut when it is long.
#include <cstddef>
#include <string>
#include <string_view>

namespace cv {

// `text` with tab, newline and carriage return written \t \n \r, every other control character
// (C0, DEL and the C1 range) and every byte that is not part of valid UTF-8 written \xNN, and the
// rest, valid UTF-8, kept. After `max_bytes` bytes of `text` (never inside a character) comes
// "..." and nothing more. A backslash is kept as it is.
[[nodiscard]] std::string printable(std::string_view text, std::size_t max_bytes = std::string_view::npos);

}  // namespace cv
