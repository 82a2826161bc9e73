#pragma once
// The platform's cryptographic random source: bytes from the kernel's generator, for seeds that
// must differ from run to run and from device to device (the reward windows' random helpers).
// Thread-safe; may block only while the kernel's pool is not yet initialised at boot.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

// Fills `out` completely. False (logged) when the source cannot be read; `out` is then left as
// it was.
bool CryptoRandomBytes(std::span<std::byte> out);

}  // namespace Engine
