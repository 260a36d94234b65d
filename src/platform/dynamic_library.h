#pragma once
// A shared library loaded at run time from the system's library path, and its entry points
// looked up by name.
#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
  public:
    // Loads a library by its bare name ("libvorbisfile.so.3") through the system's search path.
    // A name with a folder in it is refused, so nothing is ever loaded from the working
    // directory. nullptr when it cannot be loaded; *error then holds the loader's reason.
    static std::unique_ptr<DynamicLibrary> Open(const std::string& name, std::string* error);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The entry point of that name, or nullptr.
    void* Symbol(const char* name) const;

  private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

} // namespace platform
