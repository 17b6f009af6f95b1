// A stand-in for the suite's receipt program: it notes how it was started
// and whether the receipt file was there, next to itself in bonprint.log.
#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char* argv[]) {
    const std::filesystem::path self = std::filesystem::absolute(argv[0]).parent_path();
    std::ofstream log(self / "bonprint.log");
    for (int i = 1; i < argc; ++i)
        log << "arg:" << argv[i] << '\n';
    log << "uctenka.txt:" << (std::filesystem::exists(self / "uctenka.txt") ? "yes" : "no") << '\n';
    return 3; // its exit code means nothing to the caller
}
