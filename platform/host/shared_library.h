#pragma once
// A shared library opened the first time one of its functions is wanted, by
// its soname, so that a run that never needs it never loads it, nor what it
// brings: CUPS brings Kerberos, TLS and D-Bus, cairo brings X11. The
// functions of each are a table (Functions) filled once for the process, as
// the loader holds a library once for the process.
//
//   struct CairoFunctions { decltype(&::cairo_create) cairo_create; ... };
//   const CairoFunctions* f = loadedFunctions<CairoFunctions>("libcairo.so.2", names, error);

#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace miravelt {

// The library's handle, or null with the loader's reason.
void* openSharedLibrary(const char* soname, std::string& error);

// The table of a library's functions in the order of `names`, all found, or
// null with the reason (the library or a function is missing). The table is
// made on the first call; the library then stays loaded.
template <class Functions, std::size_t Count>
const Functions* loadedFunctions(const char* soname, const std::array<const char*, Count>& names,
                                 std::string& error) {
    static_assert(sizeof(Functions) == Count * sizeof(void*), "one pointer a name");
    struct Loaded {
        Functions functions{};
        std::string error;
        bool ok = false;
    };
    static const Loaded loaded = [&] {
        Loaded l;
        void* library = openSharedLibrary(soname, l.error);
        if (!library) return l;
        std::array<void*, Count> slots{};
        for (std::size_t i = 0; i < Count; ++i)
            if (!(slots[i] = dlsym(library, names[i]))) {
                l.error = std::string(soname) + " has no " + names[i];
                return l;
            }
        std::memcpy(&l.functions, slots.data(), sizeof l.functions);
        l.ok = true;
        return l;
    }();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace miravelt
