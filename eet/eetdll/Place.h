#pragma once
// Where the library lies, and what it reads itself from the eet.ini beside
// it: the program does not pass the CA that vouches for the service.
#include <filesystem>
#include <string>
#include <string_view>

namespace eetdll {

// The directory of the loaded library file.
std::filesystem::path libraryDirectory();

// A path from a setting (UTF-8): absolute as it is, relative against `dir`.
std::filesystem::path resolvedPath(const std::filesystem::path& dir, std::string_view utf8Name);

// The value of key `key` in section `section` of a Windows-1250 profile
// file, matched without regard to case; empty when there is none. UTF-8.
std::string profileValue(const std::filesystem::path& file, std::string_view section, std::string_view key);

// CACert of eet.ini in `dir`, resolved against `dir`; empty: none.
std::string caCertificate(const std::filesystem::path& dir);

std::string utf8Path(const std::filesystem::path& path);

} // namespace eetdll
