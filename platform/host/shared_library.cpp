/*
 * Opens a library with all its symbols resolved at once, so an unusable one fails here, not
 * mid-call.
 */
#include "platform/host/shared_library.h"

namespace miravelt {

void* openSharedLibrary(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = why ? why : std::string("cannot load ") + soname;
    }
    return library;
}

} // namespace miravelt
