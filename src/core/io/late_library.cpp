// dlopen and dlsym behind LateLibrary.
#include "core/io/late_library.h"

#include <dlfcn.h>

#include "core/text/error.h"

namespace velkaro {

void* LateLibrary::symbol(const char* name) {
    std::lock_guard lock(mutex_);
    auto failure = [this](const char* what) {
        return Error(std::string("Cannot load the library ") + soname_ + ": " +
                     (what ? what : "unknown reason"));
    };
    // A failed dlopen leaves the handle null, so the next call tries again; the lock keeps two
    // threads from opening it twice.
    if (!handle_) {
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw failure(::dlerror());
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    // dlerror was cleared just before, so this message belongs to this lookup alone.
    if (!address) throw failure(::dlerror());
    return address;
}

}  // namespace velkaro
