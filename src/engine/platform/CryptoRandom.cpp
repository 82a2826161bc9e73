/*
 * Gathers random bytes from the Linux kernel through getrandom, with the random device as
 * fallback, and copies them out only once complete.
 */
#include "engine/platform/CryptoRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace Engine {

bool CryptoRandomBytes(std::span<std::byte> out) {
    // Collected in a separate buffer so that a failure leaves the caller's bytes untouched.
    std::vector<std::byte> buffer(out.size());
    size_t filled = 0;
    while (filled < buffer.size()) {
        // One call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from `filled`.
        const ssize_t n = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
        if (n > 0) {
            filled += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (filled < buffer.size()) {
        // Kernels without the call (before Linux 3.17) still have the device.
        std::ifstream device("/dev/urandom", std::ios::binary);
        // Reads the full length again, replacing any partial result.
        if (!device.read(reinterpret_cast<char*>(buffer.data()),
                         static_cast<std::streamsize>(buffer.size()))) {
            Log::Error(std::string("The cryptographic random source cannot be read: ") +
                       std::strerror(errno));
            return false;
        }
    }
    std::memcpy(out.data(), buffer.data(), buffer.size());
    return true;
}

}  // namespace Engine
