#pragma once
// Whole-file reads and writes, atomic replacement and folders. Paths are built only from
// validated ids under a base folder; raw text never becomes a path.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb::io {

/// The largest file the readers take in whole; a longer one reads as missing.
constexpr std::uintmax_t max_read_bytes = 64u << 20;

/// Whole regular files only: a folder, a missing file or one above `max_bytes` is nullopt.
[[nodiscard]] std::optional<std::string> read_text_file(const std::filesystem::path& p,
                                                        std::uintmax_t max_bytes = max_read_bytes);
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
read_binary_file(const std::filesystem::path& p, std::uintmax_t max_bytes = max_read_bytes);

/// Writes a temporary file in the same folder, flushes it to disk and renames it over `p`,
/// so a crash or a failure at any point leaves either the old file or the new one, whole.
/// Returns false (and leaves the old file untouched) on any failure.
[[nodiscard]] bool write_file_atomic(const std::filesystem::path& p, std::string_view bytes);
[[nodiscard]] bool write_file_atomic(const std::filesystem::path& p,
                                     const std::vector<std::uint8_t>& bytes);

/// One file of a folder that is written together with the others.
struct FolderFile {
    std::string_view name; // a plain file name, no separators
    std::string_view bytes;
};
/// Makes `folder` hold exactly these files, all or nothing. They are written in full and
/// flushed into a staging folder beside it (its name and ".new"), which then takes the
/// folder's place in one atomic exchange, or one rename when the folder does not exist yet.
/// A failure or a crash at any point leaves the old folder whole or the new one whole, never
/// a mix; a staging folder a crash left behind is cleared by the next write. Files of the old
/// folder that are not named here are not kept. False (old folder untouched) on any failure.
[[nodiscard]] bool replace_folder_atomic(const std::filesystem::path& folder,
                                         std::span<const FolderFile> files);

/// Test seam: faults to inject into write_file_atomic on this thread while the object
/// lives, as a full disk or a failing rename would. Nested seams restore the outer one.
struct FileFaults {
    bool fail_write = false;   // the temporary file cannot be written
    bool fail_rename = false;  // the temporary file cannot replace the target
    bool fail_remove = false;  // files and folders cannot be removed (a read-only folder)
    int fail_write_number = 0; // only the n-th write attempted fails (1: the first; 0: none)
    int writes_seen = 0;       // atomic writes (and files of a folder) attempted while installed
};

class ScopedFileFaults {
  public:
    explicit ScopedFileFaults(FileFaults& faults);
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

  private:
    FileFaults* previous_;
};

[[nodiscard]] bool make_folder(const std::filesystem::path& p);
[[nodiscard]] bool remove_folder(const std::filesystem::path& p);
[[nodiscard]] bool remove_file(const std::filesystem::path& p);
[[nodiscard]] bool file_exists(const std::filesystem::path& p);
[[nodiscard]] bool folder_exists(const std::filesystem::path& p);
/// Names of the entries of a folder, sorted (byte order), so listings are stable.
[[nodiscard]] std::vector<std::string> list_folder(const std::filesystem::path& p);

/// Whether `id` is a non-empty run of decimal digits (at most 18), the only form a file or
/// folder name taken from data may have.
[[nodiscard]] bool is_decimal_id(std::string_view id);
/// base / id when id is a decimal id, else nullopt.
[[nodiscard]] std::optional<std::filesystem::path> child_by_id(const std::filesystem::path& base,
                                                               std::string_view id);

} // namespace tb::io
