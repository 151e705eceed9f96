#pragma once
#include <string>
#include <string_view>

namespace tv {

// Lower-case hexadecimal MD5 digest of the bytes (UTF-8 for texts).
std::string md5_hex(std::string_view data);

}  // namespace tv
