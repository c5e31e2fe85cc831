/*
 * Keeps a list of file mappings and, on request, copies their memory back into their files. An
 * entry is noted and forgotten by its address, so noting the same address again replaces it.
 */
#include "platform/host/web/shared_mappings.h"

#include <emscripten.h>

namespace miravelt {

namespace {

// The list lives in the runtime beside its files, keyed by the mapping's address.
EM_JS(void, noteMappingJs, (int fd, const uint8_t* at, std::size_t bytes), {
    Module.sharedMappings = Module.sharedMappings || new Map();
    Module.sharedMappings.set(at, {fd : fd, bytes : bytes});
});
EM_JS(void, forgetMappingJs, (const uint8_t* at), {
    if (Module.sharedMappings) Module.sharedMappings.delete(at);
});
EM_JS(void, writeBackJs, (), {
    if (!Module.sharedMappings) return;
    Module.sharedMappings.forEach(function(mapping, at) {
        var stream = FS.getStream(mapping.fd);
        // The descriptor must stay open while its mapping is listed; the bytes go to the file's
        // start.
        if (stream) FS.write(stream, HEAP8, at, mapping.bytes, 0);
    });
});

} // namespace

void noteSharedMapping(int fd, const uint8_t* at, std::size_t bytes) { noteMappingJs(fd, at, bytes); }
void forgetSharedMapping(const uint8_t* at) { forgetMappingJs(at); }
void writeBackSharedMappings() { writeBackJs(); }

} // namespace miravelt
