#pragma once
// Text helpers that work on UTF-8 code points, not bytes: case mapping,
// letters of any script, cutting to n characters, repairing broken bytes;
// and a few byte-wise ones for file names and tag values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::utf8 {

// True when the bytes are well-formed UTF-8.
bool is_valid(std::string_view s);

// Well-formed UTF-8: valid sequences are kept, every other byte is taken as
// Latin-1 (so "Caf\xE9" becomes "Café").
std::string repair(std::string_view s);

// Number of code points.
size_t length(std::string_view s);

// The first n code points.
std::string truncate(std::string_view s, size_t n);

// At most n code points, ending at a word's end where the text is longer:
// a name cut to fit reads as whole words. A first word longer than n is cut.
std::string truncate_words(std::string_view s, size_t n);

// Code points [start, start + n).
std::string substr(std::string_view s, size_t start, size_t n = std::string::npos);

std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);

// Title case word by word: a cased letter that follows an uncased character
// (or starts the text) is put in title case, every other cased letter in
// lower case; so "drum'n'bass" becomes "Drum'N'Bass".
std::string title(std::string_view s);

// Strips white space (any script) at both ends.
std::string strip(std::string_view s);

// Only A-Z lowered, every other byte kept: for extensions and keywords,
// where a full case mapping is not wanted.
std::string ascii_lower(std::string_view s);

// The pieces between the separators, empty ones included: n separators give
// n + 1 pieces.
std::vector<std::string> split(std::string_view s, char sep);

// A number written in decimal, as tags hold them: an optional sign, digits
// with single underscores allowed between two digits ("1_000"), an optional
// fraction and exponent ("2.5", ".5", "5.", "1e-3"), or inf, infinity or nan
// in any case; white space around it is allowed. Too large a value gives
// infinity, too small a value 0. Always read with a dot for the fraction,
// whatever the process locale. Nothing for any other text.
std::optional<double> parse_decimal(std::string_view text);

// Per code point: letter, letter or digit, digit.
bool is_alpha(char32_t c);
bool is_alnum(char32_t c);
bool is_digit(char32_t c);
bool is_space(char32_t c);

// Decodes to code points (invalid bytes are taken as Latin-1) and back.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);
void append(std::string& out, char32_t c);

// Well-formed UTF-8 with every byte that is no part of a valid sequence left
// out (an outside program's output, read as it was meant).
std::string drop_invalid(std::string_view s);

}  // namespace tv::utf8
