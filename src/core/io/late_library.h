// Shared libraries opened on first use instead of at the program's start. Every library mapped
// at start costs start-up time on each run, and the decoders of TIFF, GIF and metafile pictures
// (with their fonts) pull in a score of libraries that most runs never call.
#pragma once

#include <mutex>
#include <string>

namespace velkaro {

/// One shared library by its run-time name (its SONAME), opened by the first symbol() and kept
/// open until the program ends.
class LateLibrary {
  public:
    explicit LateLibrary(const char* soname) : soname_(soname) {}
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    /// The address of the function `name`, opening the library first if needed. Throws Error
    /// "Cannot load the library <soname>: <reason>" when the library or the function is missing;
    /// a library that failed to open is tried again on the next call. Safe from any thread.
    void* symbol(const char* name);

    /// symbol(name) as a pointer of the function's own type, such as decltype(&TIFFClose).
    template <class Function>
    Function function(const char* name) {
        return reinterpret_cast<Function>(symbol(name));
    }

  private:
    const char* soname_;
    std::mutex mutex_;
    void* handle_ = nullptr;
};

}  // namespace velkaro

/// The function `name` of the LateLibrary `library`, with the type its header declares.
#define VELKARO_LATE_FUNCTION(library, name) (library).function<decltype(&::name)>(#name)
