#pragma once
// The process's Java VM on the desktop: the JDK's libjvm, opened at run time (the game does not
// need Java unless it is asked for it) and started once with JNI_CreateJavaVM. A process can hold
// only one VM and cannot start a new one after it ends, so the VM lives until the process exits;
// later calls hand back the same VM and ignore their options.
//
// The VM runs headless and leaves the process's signals alone (-Xrs): Ctrl-C and the window's
// close still reach the game. A phone build gets its VM from the activity instead (JNI_OnLoad).

#include <filesystem>
#include <string>
#include <vector>

#include <jni.h>

namespace Engine::Java::Jni {

struct JavaVmOptions {
    // Jars and class folders, in lookup order.
    std::vector<std::filesystem::path> classPath;
    // Path to libjvm.so; empty: $JAVA_HOME/lib/server, the JDK found when the game was built,
    // then Debian's default JDK.
    std::filesystem::path libjvm;
    // Further VM options ("-Dkey=value", "-Xmx64m").
    std::vector<std::string> extra;
};

// The running VM, started on the first call; null (logged) when libjvm cannot be opened or the
// VM does not start. The calling thread stays attached.
JavaVM* StartJavaVm(const JavaVmOptions& options);

// The jar of the game's own Java classes (the way back into the game and the plugins), looked for
// beside the executable: "washgame-java.jar".
std::filesystem::path GameJarBesideExecutable();

}  // namespace Engine::Java::Jni
