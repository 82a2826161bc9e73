/*
 * Reads a counter from the settings store, replacing out-of-range values with 0.
 */
#include "framework/counter/StoredCounter.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"

namespace StoredCounter {

int32_t Load(std::string_view key, int32_t max) {
    const int32_t value = Engine::SettingsStore::Instance().GetInt(key, 0);
    // Both ends count as valid: with max 5, a stored 5 is returned, while 6 or -1 gives 0.
    if (value >= 0 && value <= max) return value;
    Engine::Log::Error("Settings: \"" + std::string(key) + "\" holds " + std::to_string(value) +
                       ", outside 0.." + std::to_string(max) + "; read as 0");
    return 0;
}

}  // namespace StoredCounter
