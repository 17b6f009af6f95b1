// A library that carries the fiscal library's name but none of its functions.
#if defined(_WIN32)
extern "C" __declspec(dllexport) int NotTheFiscalLibrary() {
    return 0;
}
#else
extern "C" __attribute__((visibility("default"))) int NotTheFiscalLibrary() {
    return 0;
}
#endif
