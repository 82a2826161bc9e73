#pragma once

namespace Engine {

// In builds with the leak checker: keeps every shared library loaded so far (the GL driver and the
// libraries SDL opened for it) loaded until the process exits. Drivers unloaded at SDL_Quit leave
// their allocations behind as leaks "from an unknown module", which no suppression can name; kept
// loaded, that memory stays reachable through the driver's own globals and the leak report lists
// only the program's own leaks. Does nothing in other builds.
void PinLoadedLibrariesForLeakCheck();

}  // namespace Engine
