#pragma once
// The settings store's values as one short text, and back: a platform whose store file reaches
// its persistent storage only later (the browser's, which copies it to IndexedDB asynchronously)
// keeps such a snapshot where a write is synchronous (the page's localStorage), written after
// every commit, and takes it at the next start when it is newer than the file that survived.
//
// The text is JSON: {"ints":{KEY:N,...},"strings":{KEY:VALUE,...}} with every key and string
// value as lowercase hex of its bytes, since the store's keys and values are any bytes and JSON
// strings must be UTF-8. The game's store (about 20 short keys) makes a text of under 2 kB;
// building or restoring it costs a few microseconds per key.

#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/SettingsStore.h"

namespace Engine {

std::string StoreSnapshotText(const SettingsStore::Values& values);

// The values of a snapshot text, or nothing (and one error logged) when the text is not one:
// not JSON, another shape, a key or value that is not hex, an int outside 32 bits.
std::optional<SettingsStore::Values> ParseStoreSnapshot(std::string_view text);

// Makes `store` hold exactly `values`: one group of writes (committed whole or not at all) that
// deletes the keys `values` lacks and sets the others.
void RestoreStoreSnapshot(SettingsStore& store, const SettingsStore::Values& values);

}  // namespace Engine
