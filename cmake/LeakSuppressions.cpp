// Linked into every program of a build with the address sanitizer. SDL keeps a per-thread error
// buffer for each thread that reports an error (the audio and resource workers do) and frees it
// only for threads SDL itself started, so every such thread leaves one small block. Nothing else
// is suppressed: the program's own leaks still fail the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n";
}
