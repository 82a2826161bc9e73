// JS helpers of emscripten that SDL's browser code calls from its inline JS, which cannot name
// its own dependencies: the audio context's resume on the first tap or key, and dynCall.
mergeInto(LibraryManager.library, {
  wash_web_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  wash_web_keep_sdl_helpers: function () {},
});
