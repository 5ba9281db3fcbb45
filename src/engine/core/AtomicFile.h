// SPDX-License-Identifier: MIT

// Crash-safe replacement of a file: write a temporary in the same folder, sync, rename, sync the folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bn {

// The low-level writer can be swapped in tests to simulate a full disk or a short write.
// It returns the number of bytes written or -1, like ::write.
using WriteFn = std::function<long(int fd, const char* data, std::size_t size)>;
void setAtomicWriteHook(WriteFn fn);  // nullptr restores ::write

// Returns an empty string on success, else a description of what failed. The old file is untouched
// on failure and the temporary is removed. A target that is a symbolic link is written through to
// the file it names (the link stays); a target that is not a regular file is refused.
std::string writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes what a save cut short left behind: "<name>.tmp-XXXXXX" files beside target whose last
// write is older than minAgeSeconds (a younger one may belong to a save still running). Returns
// how many were removed.
int removeStaleTemporaries(const std::filesystem::path& target, double minAgeSeconds = 60);

// Largest file any reader takes in whole (content files, saves, replays); bigger ones are refused
// before they are read, so a link to a device or a huge file cannot fill the memory.
inline constexpr std::uintmax_t kMaxReadBytes = 64u << 20;
// Largest save file (a store holds a few kilobytes; this leaves room for big values).
inline constexpr std::uintmax_t kMaxSaveBytes = 16u << 20;

enum class ReadFault { None, Missing, NotAFile, TooLarge, Unreadable };

struct FileRead {
    ReadFault fault = ReadFault::None;
    std::string error;  // names the file and says what is wrong; empty when read
    explicit operator bool() const { return fault == ReadFault::None; }
};

// Reads a whole regular file (links are followed) of at most maxBytes. A directory, device, pipe
// or socket is refused without reading from it, so nothing blocks or streams for ever.
FileRead readFile(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes = kMaxReadBytes);

// readFile() when only success matters; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& file, std::string& out);

// Moves an unreadable file aside as "<name>.corrupt-<UTC time>" and returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace bn
