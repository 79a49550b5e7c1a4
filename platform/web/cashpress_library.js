// JavaScript the game's C++ calls into (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its own JavaScript; emscripten's SDL2 port
  // would add them, the SDL built from Debian's source needs them named here.
  cashpress_web_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  cashpress_web_link_sdl_helpers: function () {},
});
