/*
 * Wraps dlopen so that an existing object owns an open handle, which its destructor closes; entry
 * points taken from it must not be used after that.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& name, std::string* error) {
    if (name.empty() || name.find('/') != std::string::npos) {
        if (error) *error = "not a library name: " + name;
        return nullptr;
    }
    // RTLD_NOW resolves functions at load, so a missing one fails here and not at its first call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* why = dlerror();
            *error = why ? why : name;
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
    dlclose(handle_);
}

void* DynamicLibrary::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

} // namespace platform
