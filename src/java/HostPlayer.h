#pragma once
// The host player class: the Java class through which native code reaches the activity that
// hosts the game. Its static field holds the running activity; the platform SDK's methods are
// instance methods of that activity.

namespace Engine::Java {
inline constexpr const char* kPlayerClassName = "org.washgame.host.HostPlayer";
inline constexpr const char* kPlayerActivityField = "activity";
}  // namespace Engine::Java
