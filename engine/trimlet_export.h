// Marks the engine's public classes and functions for export from the shared
// library; everything else stays hidden.
#pragma once

#if defined(_WIN32)
#if defined(TRIMLET_BUILDING_LIBRARY)
#define TRIMLET_API __declspec(dllexport)
#else
#define TRIMLET_API __declspec(dllimport)
#endif
#else
#define TRIMLET_API __attribute__((visibility("default")))
#endif

// For the few small functions of the hot paths that the compiler would
// otherwise call rather than inline.
#if defined(__GNUC__)
#define TRIMLET_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TRIMLET_ALWAYS_INLINE inline
#endif
