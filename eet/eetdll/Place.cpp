/*
 * Finds the directory of the loaded library file and reads settings from a Windows-1250 profile
 * file kept there, turning relative names into paths against that directory. libraryDirectory
 * gives the base, profileValue pulls one value out of a profile, and resolvedPath joins a name to
 * the base. caCertificate chains the three for key CACert of section eet in eet.ini. Paths go in
 * and out as UTF-8 through char8_t strings, so the platform's narrow encoding never reinterprets
 * them.
 */
#include "eet/eetdll/Place.h"

#include "eet/eetdll/Cp1250.h"
#include "eet/eetdll/Text.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace eetdll {

namespace {

// Going through std::u8string makes the path take the bytes as UTF-8; a plain std::string would be
// read in the platform's narrow encoding, which on Windows is the ANSI code page.
std::filesystem::path pathFromUtf8(std::string_view s) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(s.data()), s.size()));
}

} // namespace

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::filesystem::path libraryDirectory() {
#if defined(_WIN32)
    HMODULE module = nullptr;
    // FROM_ADDRESS with this function's own address picks the module that holds this code, not the
    // host program; UNCHANGED_REFCOUNT means no matching FreeLibrary is needed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&libraryDirectory), &module))
        return {};
    wchar_t name[32768];
    const DWORD length = GetModuleFileNameW(module, name, static_cast<DWORD>(std::size(name)));
    // A length equal to the buffer size means the name was cut off, so it counts as a failure and
    // gives an empty path.
    if (length == 0 || length >= std::size(name))
        return {};
    return std::filesystem::path(std::wstring(name, length)).parent_path();
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryDirectory), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::filesystem::path(info.dli_fname).parent_path() : file.parent_path();
#endif
}

std::filesystem::path resolvedPath(const std::filesystem::path& dir, std::string_view utf8Name) {
    const std::filesystem::path name = pathFromUtf8(utf8Name);
    // An empty dir, as libraryDirectory gives on failure, leaves the name as it stands.
    return name.is_absolute() || dir.empty() ? name : dir / name;
}

std::string profileValue(const std::filesystem::path& file, std::string_view section, std::string_view key) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool inSection = false;
    std::size_t pos = content.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; // a byte-order mark some editors add
    // Lines end at '\n'; the '\r' of a CRLF file goes with trimmed, since it counts as space. Keys
    // before the first section header never match.
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos)
            end = content.size();
        std::string_view line = trimmed(std::string_view(content).substr(pos, end - pos));
        pos = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inSection = equalIgnoringCase(trimmed(line.substr(1, line.size() - 2)), section);
            continue;
        }
        // The first match wins: a later duplicate key in the same or a repeated section is never
        // read.
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos ||
            !equalIgnoringCase(trimmed(line.substr(0, eq)), key))
            continue;
        std::string_view value = trimmed(line.substr(eq + 1));
        // Windows drops one pair of quotes around a value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return utf8FromCp1250(value);
    }
    return {};
}

std::string caCertificate(const std::filesystem::path& dir) {
    const std::string name = profileValue(dir / "eet.ini", "eet", "CACert");
    // An absent key gives an empty string, not the directory itself.
    return name.empty() ? std::string() : utf8Path(resolvedPath(dir, name));
}

} // namespace eetdll
