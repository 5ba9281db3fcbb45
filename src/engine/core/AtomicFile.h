// SPDX-License-Identifier: MIT

// Crash-safe replacement of a file: write a temporary in the same folder, sync, rename, sync the folder.
#pragma once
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
// on failure and the temporary is removed.
std::string writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes what a save cut short left behind: "<name>.tmp-XXXXXX" files beside target whose last
// write is older than minAgeSeconds (a younger one may belong to a save still running). Returns
// how many were removed.
int removeStaleTemporaries(const std::filesystem::path& target, double minAgeSeconds = 60);

// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::filesystem::path& file, std::string& out);

// Moves an unreadable file aside as "<name>.corrupt-<UTC time>" and returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace bn
