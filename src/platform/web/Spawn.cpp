// SPDX-License-Identifier: MIT

// A page starts no processes, and the browser's C library has no posix_spawnp. The one program the
// game starts is the desktop's address opener (xdg-open, for a store or web address): here the
// address opens in a new tab instead. Any other program is refused.
#include <emscripten/emscripten.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>

namespace {
// clang-format off (JavaScript)
EM_JS(int, openInNewTab, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    return w ? 1 : 0;
});
// clang-format on
}  // namespace

extern "C" int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const argv[], char* const[]) {
    if (!file || std::strcmp(file, "xdg-open") != 0 || !argv || !argv[0] || !argv[1]) return ENOSYS;
    openInNewTab(argv[1]);  // a blocked popup is the player's choice, not a failure of the game
    if (pid) *pid = 0;
    return 0;
}
