// Linked into the browser build: glibc's getrandom on emscripten's getentropy (the browser's
// crypto.getRandomValues), which emscripten 3.1.6's libc does not have.
#include <errno.h>
#include <stddef.h>
#include <sys/types.h>
#include <unistd.h>

int getentropy(void* buffer, size_t length);

ssize_t getrandom(void* buffer, size_t length, unsigned flags) {
    (void)flags;
    // getentropy hands out at most 256 bytes per call.
    const size_t n = length < 256 ? length : 256;
    if (getentropy(buffer, n) != 0) return -1;
    return (ssize_t)n;
}
