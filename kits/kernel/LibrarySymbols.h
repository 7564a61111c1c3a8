// Functions of a library that the program opens with dlopen when it first needs it.
#pragma once

#include <dlfcn.h>

namespace BPrivate {

// Sets function to the library's symbol of that name; false when the library lacks it.
template <typename Function> bool Resolve(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

} // namespace BPrivate
