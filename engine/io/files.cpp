#include "engine/io/files.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tb::io {

std::optional<std::string> read_text_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return s;
}

std::optional<std::vector<std::uint8_t>> read_binary_file(const fs::path& p) {
    auto s = read_text_file(p);
    if (!s) return std::nullopt;
    return std::vector<std::uint8_t>(s->begin(), s->end());
}

namespace {
// POSIX for the flush to disk; the Windows build swaps in _commit.
bool write_all_and_sync(const fs::path& p, const char* data, std::size_t n) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w <= 0) { ::close(fd); return false; }
        done += static_cast<std::size_t>(w);
    }
    const bool synced = ::fsync(fd) == 0;
    return (::close(fd) == 0) && synced;
}
} // namespace

bool write_file_atomic(const fs::path& p, std::string_view bytes) {
    const fs::path tmp = p.parent_path() / (p.filename().string() + ".tmp");
    if (!write_all_and_sync(tmp, bytes.data(), bytes.size())) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool write_file_atomic(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    return write_file_atomic(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool make_folder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return fs::is_directory(p, ec);
}

bool remove_folder(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    return !ec && !fs::exists(p, ec);
}

bool remove_file(const fs::path& p) {
    std::error_code ec;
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
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool is_decimal_id(std::string_view id) {
    return !id.empty() && id.size() <= 18 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<fs::path> child_by_id(const fs::path& base, std::string_view id) {
    if (!is_decimal_id(id)) return std::nullopt;
    return base / std::string(id);
}

} // namespace tb::io
