#include "kit/sdl/audio/quiet_alsa.h"

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

// Windows and a browser have no ALSA: nothing to quieten.
QuietAlsa::QuietAlsa() {}
QuietAlsa::~QuietAlsa() {}

#else

#include <dlfcn.h>

namespace {

// ALSA's snd_lib_error_set_handler takes this signature.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

SetAlsaErrorHandler Setter(void* library) {
    return library != nullptr
               ? reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))
               : nullptr;
}

}  // namespace

QuietAlsa::QuietAlsa() {
    // The same library SDL loads for its ALSA driver, so the handler is shared.
    library_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (SetAlsaErrorHandler set = Setter(library_)) set(IgnoreAlsaError);
}

QuietAlsa::~QuietAlsa() {
    if (SetAlsaErrorHandler set = Setter(library_)) set(nullptr);  // ALSA's default again
    if (library_ != nullptr) dlclose(library_);
}

#endif
