/*
 * Loads libjvm.so at run time and provides one Java VM for the process. StartJavaVm guards a
 * single attempt with a mutex; that attempt tries the candidate libraries in order, adopts a VM
 * that already runs, or creates one from the options. Failures are logged and give null.
 */
#include "java/jni/JavaVm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/log/Log.h"

namespace Engine::Java::Jni {
namespace fs = std::filesystem;
namespace {

using CreateJavaVmFn = jint (*)(JavaVM**, void**, void*);
using CreatedJavaVmsFn = jint (*)(JavaVM**, jsize, jsize*);

// The order is the priority: the explicit option, then JAVA_HOME, then the path set at build time,
// then the system default. Start takes the first one that opens.
std::vector<fs::path> LibjvmCandidates(const JavaVmOptions& options) {
    std::vector<fs::path> candidates;
    if (!options.libjvm.empty()) candidates.push_back(options.libjvm);
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        candidates.push_back(fs::path(home) / "lib" / "server" / "libjvm.so");
#ifdef WASH_LIBJVM_PATH
    candidates.push_back(WASH_LIBJVM_PATH);
#endif
    candidates.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    return candidates;
}

JavaVM* Start(const JavaVmOptions& options) {
    void* lib = nullptr;
    std::string tried;
    for (const fs::path& candidate : LibjvmCandidates(options)) {
        lib = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (lib) break;
        tried += " " + candidate.string();
    }
    if (!lib) {
        Log::Error("Java VM: no libjvm.so could be opened (tried" + tried + ")");
        return nullptr;
    }
    auto created = reinterpret_cast<CreatedJavaVmsFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateJavaVmFn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create || !created) {
        Log::Error("Java VM: libjvm.so lacks JNI_CreateJavaVM");
        return nullptr;
    }
    // Another part of the process (a host application) may have started one already.
    JavaVM* vm = nullptr;
    jsize count = 0;
    // A VM found here is used as it is; the class path and extra options are not applied to it.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) return vm;

    std::string classPath = "-Djava.class.path=";
    for (size_t i = 0; i < options.classPath.size(); ++i) {
        if (i) classPath += ':';
        classPath += options.classPath[i].string();
    }
    // Small and quick to start: the game's Java side is a few plugin calls a second.
    std::vector<std::string> texts = {
        classPath,         "-Djava.awt.headless=true", "-Xrs",
        "-Xmx64m",         "-XX:+UseSerialGC",         "-XX:TieredStopAtLevel=1",
        "-XX:-UsePerfData"};
    // Extra options must be added before the loop below, which stores raw pointers into these
    // strings. Growing `texts` afterwards would leave them dangling.
    texts.insert(texts.end(), options.extra.begin(), options.extra.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = texts[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes creation fail, so a misspelt entry in `extra` ends in a
    // null result.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint r = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (r != JNI_OK) {
        Log::Error("Java VM: JNI_CreateJavaVM failed with " + std::to_string(r));
        return nullptr;
    }
    // 18 is the length of "-Djava.class.path=", so only the path itself is logged.
    Log::Info("Java VM started (class path " + classPath.substr(18) + ")");
    return vm;
}

}  // namespace

// The first call decides for the whole process: later calls get the same result and their options
// are ignored. A failure is remembered too, so null is returned again without another try.
JavaVM* StartJavaVm(const JavaVmOptions& options) {
    static std::mutex mutex;
    static JavaVM* vm = nullptr;
    static bool tried = false;
    std::lock_guard lock(mutex);
    if (!tried) {
        tried = true;
        vm = Start(options);
    }
    return vm;
}

// Uses Linux's /proc link to the running program, so /opt/game/wash gives
// /opt/game/washgame-java.jar whatever the working directory. An unreadable link gives an empty
// path; whether the jar exists is not checked.
fs::path GameJarBesideExecutable() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path() / "washgame-java.jar";
}

}  // namespace Engine::Java::Jni
