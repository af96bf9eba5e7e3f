#pragma once

// Writing a whole buffer to a file descriptor, for the settings file layer.

#include <string_view>
#include <system_error>

namespace brenvix {

// Writes every byte of `data` to `fd`, writing again after a short write or a
// signal (EINTR). Returns an empty error code once all is written, otherwise
// the reason: the error write reports, or EIO when write accepts no byte at
// all, which would otherwise repeat for ever. On failure an unknown part of
// `data` has been written. Writing the empty text succeeds at once.
[[nodiscard]] std::error_code WriteAll(int fd, std::string_view data);

} // namespace brenvix
