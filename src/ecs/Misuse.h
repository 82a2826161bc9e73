#pragma once
// The safe answers to misuse. An operation on an invalid handle (a dead entity, an invalid buffer
// or query, an empty blob reference, a writer of no command buffer) logs what went wrong under
// the tag "Ecs" and goes on with something usable: nothing done, a default value, or a default
// element to read and write that belongs to no entity.

namespace Ecs::Detail {

// Logs "<operation>: <problem>" as an error under "Ecs".
void LogMisuse(const char* operation, const char* problem);

// A default-valued element that belongs to nothing, for operations that must return a
// reference. Per thread, and reset on every call, so misuse in one place never leaks values into
// another (nor a job's writes into the main thread's reads).
template <class T>
T& Discarded() {
    thread_local T scratch{};
    scratch = T{};
    return scratch;
}

}  // namespace Ecs::Detail
