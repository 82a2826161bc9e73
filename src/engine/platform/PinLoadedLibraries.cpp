#include "engine/platform/PinLoadedLibraries.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WASH_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WASH_LEAK_CHECKED 1
#endif

#ifdef WASH_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace Engine {

void PinLoadedLibrariesForLeakCheck() {
#ifdef WASH_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            // The program itself has an empty name; RTLD_NOLOAD only raises the count of a library
            // that is already there, and RTLD_NODELETE makes every later dlclose leave it loaded.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace Engine
