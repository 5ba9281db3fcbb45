// SPDX-License-Identifier: MIT

#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace bn {
namespace {
// Replaces files so that a reader finds either the old content or the new, and reads whole files
// under a size limit with a typed fault. A save resolves links, fills a temporary beside the real
// target, syncs it, renames it into place and syncs the folder. An interrupted save can leave its
// temporary behind, which removeStaleTemporaries() clears later, and moveAside() renames a bad
// file without overwriting an earlier copy. The write hook is a plain global without a lock, so
// set it while no save is running.
WriteFn gWrite;

long doWrite(int fd, const char* data, std::size_t size) {
    if (gWrite) return gWrite(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
}
}  // namespace

void setAtomicWriteHook(WriteFn fn) { gWrite = std::move(fn); }

namespace {
// The file a save really replaces: the target itself, or what its links lead to. Empty with
// `error` set when that is not a regular file (a directory, device, pipe) or cannot be resolved.
std::filesystem::path saveTarget(const std::filesystem::path& target, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path real = target;
    // symlink_status() looks at the link itself, where status() would follow it. The link has to
    // be resolved because rename() onto it would replace the link, not the file behind it.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        real = fs::weakly_canonical(target, ec);
        if (ec) {
            error = "cannot follow the link " + target.string() + ": " + ec.message();
            return {};
        }
    }
    const auto st = fs::status(real, ec);
    // A target that does not exist passes, which is how a first save creates its file.
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        error = target.string() + (real == target ? "" : " (a link to " + real.string() + ")") +
                " is not a regular file; it is not replaced";
        return {};
    }
    return real;
}
}  // namespace

std::string writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
    std::string refused;
    const auto target = saveTarget(requested, refused);
    if (target.empty()) return refused;
    // A bare name such as "save.json" has no parent path, so the current folder is used. The
    // temporary must share the target's folder because rename() cannot cross file systems.
    const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::string tmpl = (dir / (target.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp() fills in the X's in place, so from here on tmpl holds the real name that the
    // rename and the cleanup use.
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return "cannot create a temporary file in " + dir.string() + ": " + std::strerror(errno);
    // Callers build the message before this runs, so errno is read before close() and unlink() can
    // change it.
    auto fail = [&](std::string what) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmpl.c_str());
        return what;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next call
        // gets the remaining 5904. Zero counts as a failure, as the loop might otherwise spin for
        // ever.
        long n = doWrite(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            return fail("write to " + tmpl + " failed after " + std::to_string(done) + " of " +
                        std::to_string(bytes.size()) + " bytes: " + (n < 0 ? std::strerror(errno) : "no progress"));
        done += static_cast<std::size_t>(n);
    }
    // The data and the size (what reading it back needs) reach the disk before the rename; the
    // file's times may follow later, as they matter to no reader.
    if (::fdatasync(fd) != 0) return fail("sync of " + tmpl + " failed: " + std::strerror(errno));
    int rc = ::close(fd);
    // Cleared before the result is checked, so fail() does not close the number a second time;
    // another thread may already have been given it.
    fd = -1;
    if (rc != 0) return fail("close of " + tmpl + " failed: " + std::strerror(errno));
    if (::rename(tmpl.c_str(), target.c_str()) != 0)
        return fail("rename over " + target.string() + " failed: " + std::strerror(errno));
    // The rename changes the folder, which needs its own sync for the new name to survive a power
    // cut. The new file is already in place, so a failure here is not reported.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

int removeStaleTemporaries(const std::filesystem::path& target, double minAgeSeconds) {
    namespace fs = std::filesystem;
    const auto dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = target.filename().string() + ".tmp-";
    constexpr std::size_t kSuffix = 6;  // mkstemp's XXXXXX
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Needs the prefix and exactly six more characters: for "save.json",
        // "save.json.tmp-a1B2c3" matches and "save.json.tmp-old" does not.
        if (name.size() != prefix.size() + kSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Separate from ec, so a problem with one entry skips that entry instead of ending the
        // loop.
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        const auto written = it->last_write_time(fe);
        // A file whose time cannot be read is left alone, as its age is unknown.
        if (fe || std::chrono::duration<double>(now - written).count() < minAgeSeconds) continue;
        if (fs::remove(it->path(), fe)) ++removed;
    }
    return removed;
}

// Check the result, not out: a fault part-way through reading leaves the bytes read so far in it.
FileRead readFile(const std::filesystem::path& file, std::string& out, std::uintmax_t maxBytes) {
    out.clear();
    FileRead r;
    auto fault = [&](ReadFault f, const std::string& why) {
        r.fault = f;
        r.error = file.string() + ": " + why;
        return r;
    };
    // Non-blocking: opening a pipe must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later calls may change errno. ENOTDIR counts as missing too: some
        // parent in the path is not a folder.
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return fault(ReadFault::Missing, "no such file");
        return fault(ReadFault::Unreadable, std::string("cannot be opened: ") + std::strerror(e));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor rather than the path, so the file checked is the file read even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        return fault(ReadFault::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fault(ReadFault::NotAFile, "is a directory, not a file");
    if (!S_ISREG(st.st_mode)) return fault(ReadFault::NotAFile, "is not a regular file (a device, pipe or socket)");
    const auto tooLarge = [&](std::uintmax_t size) {
        return fault(ReadFault::TooLarge,
                     "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes));
    };
    // Tested before the reserve, so an oversized file does not cause a huge allocation.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge(static_cast<std::uintmax_t>(st.st_size));
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return fault(ReadFault::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        // Checked again because the file may have grown since fstat(); exactly maxBytes is still
        // accepted.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge(out.size() + std::size_t(n));
        out.append(buf, static_cast<std::size_t>(n));
    }
    return r;
}

bool readWholeFile(const std::filesystem::path& file, std::string& out) { return bool(readFile(file, out)); }

std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    auto aside = file;
    aside += std::string(".corrupt-") + stamp;
    // A second move within the same second finds the name taken and tries "-1", then "-2";
    // rename() would silently replace the earlier copy.
    for (int i = 1; std::filesystem::exists(aside); ++i) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(i);
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    // An empty path tells the caller that the file could not be moved.
    return ec ? std::filesystem::path() : aside;
}

}  // namespace bn
