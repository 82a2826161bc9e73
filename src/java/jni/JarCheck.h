#pragma once
// A look into a jar before the VM is given it. The VM reports a missing, truncated or stale jar
// only later, and only as a class it cannot find; this check names the jar and what it should
// hold, so the one line in the log says what to rebuild or reinstall.
//
// Reads the whole file (the game's jar is a few kilobytes) and its zip directory: the end record,
// then each directory entry's name. No decompression, no VM. Any thread.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Java::Jni {

// Empty when `jar` is a readable jar whose directory lists the class file of every class in
// `classes` ("org.washgame.host.NativeBridge" is "org/washgame/host/NativeBridge.class");
// otherwise one sentence naming the jar, what is wrong with it and the classes expected.
std::string CheckJar(const std::filesystem::path& jar, std::span<const std::string_view> classes);

}  // namespace Engine::Java::Jni
