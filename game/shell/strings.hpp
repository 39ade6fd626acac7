#pragma once
// Small string routines shared by the screens.
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Splits `text` on a one-character delimiter into `out`: entries 0 to n - 1 are the n fields
/// in order (n = the delimiters in the text + 1), empty fields included, and entry n is "".
/// The array is left with exactly n + 1 entries: nothing of an earlier, longer split stays
/// behind to be read as a field of this one.
void string_split_into(std::vector<std::string>& out, std::string_view text, char delimiter);

/// The three split arrays of an object that splits replies. There are three so that a caller
/// can split one field of a first result again without losing the first result. An object
/// that splits inherits this beside its object base.
struct SplitArrays {
    std::vector<std::string> split, split2, split3;
    void string_split(std::string_view text, char delimiter) {
        string_split_into(split, text, delimiter);
    }
    void string_split2(std::string_view text, char delimiter) {
        string_split_into(split2, text, delimiter);
    }
    void string_split3(std::string_view text, char delimiter) {
        string_split_into(split3, text, delimiter);
    }
};

/// The hexadecimal digits of a whole number, upper case, at least two ("0A", "FF", "100");
/// 0 or a negative number gives "00".
[[nodiscard]] std::string dec_to_hex_pair(double number);

} // namespace game
