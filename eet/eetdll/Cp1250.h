#pragma once
// The program speaks Windows-1250; inside the library every text is UTF-8
// (XML, file names, OpenSSL passwords).
#include <string>
#include <string_view>

namespace eetdll {

std::string utf8FromCp1250(std::string_view text);
// Characters the code page lacks, and broken UTF-8, become '?'.
std::string cp1250FromUtf8(std::string_view text);

} // namespace eetdll
