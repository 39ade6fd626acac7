/*
 * Reads whole files under a size cap, replaces files and folders so that readers see old or new
 * content, and manages folders and id-based paths. Both replacement routes write and flush new
 * data under a neighbouring name, move it into place by rename or exchange, then flush the parent
 * folder. Errors come back as false, nullopt or an empty list. A thread-local pointer to a test's
 * fault record is consulted by the write, rename and remove steps.
 */
#include "engine/io/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tb::io {

namespace {
// The faults a test installed on this thread; null in every ordinary run.
thread_local FileFaults* active_faults = nullptr;
} // namespace

// Keeps a pointer, not a copy, so the caller's record must outlive this object; writes_seen is
// counted in that record.
ScopedFileFaults::ScopedFileFaults(FileFaults& faults) : previous_(active_faults) {
    active_faults = &faults;
}
// Scopes must end in reverse order on the thread that opened them, or the wrong record is put
// back.
ScopedFileFaults::~ScopedFileFaults() {
    active_faults = previous_;
}

// Sizes the buffer from the reported length, then corrects it to what was really read, since the
// file may change between the two steps.
std::optional<std::string> read_text_file(const fs::path& p, std::uintmax_t max_bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    const auto size = fs::file_size(p, ec);
    if (ec || size > max_bytes) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string s;
    s.resize(static_cast<std::size_t>(size));
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    if (in.bad()) return std::nullopt;
    // A file that shrank gives a short read, which sets eof and fail but not bad; trimming to
    // gcount drops the unread zero bytes.
    s.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew since its size was taken: read on up to the cap.
    if (s.size() == size) {
        char c;
        while (in.get(c)) {
            // Checked only once another byte has arrived, so a file of exactly max_bytes is
            // accepted and one byte more is refused.
            if (s.size() >= max_bytes) return std::nullopt;
            s.push_back(c);
        }
        if (in.bad()) return std::nullopt;
    }
    return s;
}

std::optional<std::vector<std::uint8_t>> read_binary_file(const fs::path& p,
                                                          std::uintmax_t max_bytes) {
    auto s = read_text_file(p, max_bytes);
    if (!s) return std::nullopt;
    return std::vector<std::uint8_t>(s->begin(), s->end());
}

namespace {
// POSIX for the flush to disk; the Windows build swaps in _commit.
bool write_all_and_sync(const fs::path& p, const char* data, std::size_t n) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        // An interrupted write stored nothing, so it is tried again; a short write instead
        // advances done and the loop sends the rest.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    const bool synced = ::fsync(fd) == 0;
    // The close runs whatever the flush returned, so the descriptor is not leaked, and its own
    // result counts because a file system may report a write error only then.
    return (::close(fd) == 0) && synced;
}

// Makes the rename itself durable: the folder's entry is flushed too.
void sync_folder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Counts a write under the installed faults; true when this one is to fail.
bool injected_write_failure() {
    FileFaults* faults = active_faults;
    if (!faults) return false;
    // Counting comes before the comparison, so a fail_write_number of 0 matches nothing, while 3
    // lets two writes pass, fails the third and lets the fourth pass.
    ++faults->writes_seen;
    return faults->fail_write || faults->writes_seen == faults->fail_write_number;
}
bool injected_rename_failure() {
    return active_faults && active_faults->fail_rename;
}

// Swaps two existing folders in one step (Linux's renameat2 exchange). Where the file system
// cannot, the old folder steps aside, the new one takes its name, and the old one comes back
// if that fails.
bool exchange_folders(const fs::path& staged, const fs::path& folder) {
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    // Only these two codes are taken to mean that the exchange is unsupported; another error is a
    // real failure, and both folders are still where they were.
    if (errno != EINVAL && errno != ENOSYS) return false;
    const fs::path aside = folder.parent_path() / (folder.filename().string() + ".old");
    std::error_code ec;
    fs::remove_all(aside, ec);
    if (::rename(folder.c_str(), aside.c_str()) != 0) return false;
    if (::rename(staged.c_str(), folder.c_str()) != 0) {
        (void)::rename(aside.c_str(), folder.c_str());
        return false;
    }
    fs::remove_all(aside, ec);
    return true;
}
} // namespace

bool replace_folder_atomic(const fs::path& folder, std::span<const FolderFile> files) {
    // A path ending in a separator has an empty filename, which would leave no name to build the
    // staging folder from.
    if (folder.filename().empty()) return false;
    const fs::path staged = folder.parent_path() / (folder.filename().string() + ".new");
    std::error_code ec;
    fs::remove_all(staged, ec); // what a crash left
    if (ec || !fs::create_directory(staged, ec) || ec) return false;
    bool ok = true;
    for (const FolderFile& f : files) {
        // A name with a separator differs from its own filename and is refused, so nothing is
        // written outside the staging folder. "." and ".." equal their own filename and need
        // separate tests.
        const fs::path name(f.name);
        if (injected_write_failure() || name.empty() || name != name.filename() || f.name == "." ||
            f.name == ".." || !write_all_and_sync(staged / name, f.bytes.data(), f.bytes.size())) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // The staging folder's entries reach the disk before it takes the real name, so the new
        // name does not come to stand for a folder with files missing.
        sync_folder(staged);
        if (injected_rename_failure())
            ok = false;
        else if (fs::is_directory(folder, ec))
            ok = exchange_folders(staged, folder);
        else
            ok = ::rename(staged.c_str(), folder.c_str()) == 0;
    }
    // After an exchange the staging name holds the old folder; after a failure, the new files.
    std::error_code ignored;
    // The result is ignored because the outcome is already decided; what stays behind is cleared
    // by the next call.
    fs::remove_all(staged, ignored);
    if (ok) sync_folder(folder.parent_path());
    return ok;
}

// The temporary file sits beside the target because a rename can replace a file in one step only
// within one file system.
bool write_file_atomic(const fs::path& p, std::string_view bytes) {
    // Taken before the path check, so an attempt with an unusable path is counted too.
    const bool fail = injected_write_failure();
    if (p.filename().empty()) return false;
    const fs::path tmp = p.parent_path() / (p.filename().string() + ".tmp");
    std::error_code ec;
    if (fail || !write_all_and_sync(tmp, bytes.data(), bytes.size())) {
        fs::remove(tmp, ec);
        return false;
    }
    if (injected_rename_failure()) {
        ec = std::make_error_code(std::errc::io_error);
    } else {
        fs::rename(tmp, p, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    sync_folder(p.parent_path());
    return true;
}

bool write_file_atomic(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    return write_file_atomic(
        p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool make_folder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether a folder is there afterwards.
    return fs::is_directory(p, ec);
}

bool remove_folder(const fs::path& p) {
    std::error_code ec;
    // Under the injected fault nothing is deleted, yet a path that is already absent still counts
    // as removed, as it does in an ordinary run.
    if (active_faults && active_faults->fail_remove) return !fs::exists(p, ec);
    fs::remove_all(p, ec);
    return !ec && !fs::exists(p, ec);
}

bool remove_file(const fs::path& p) {
    std::error_code ec;
    if (active_faults && active_faults->fail_remove) return !fs::exists(p, ec);
    // Removing a missing file sets no error, so it returns true.
    fs::remove(p, ec);
    return !ec;
}

bool file_exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool folder_exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::vector<std::string> list_folder(const fs::path& p) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing or unreadable folder gives an empty list, the same as an empty one; an error part
    // way ends the loop and keeps the names gathered so far.
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool is_decimal_id(std::string_view id) {
    // Eighteen digits keep the value below 2^63, so an accepted id fits a signed 64-bit integer.
    return !id.empty() && id.size() <= 18 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits alone cannot form a separator or "..", so the result is a direct child of base. The text
// is kept as given: "7" and "007" name different entries.
std::optional<fs::path> child_by_id(const fs::path& base, std::string_view id) {
    if (!is_decimal_id(id)) return std::nullopt;
    return base / std::string(id);
}

} // namespace tb::io
