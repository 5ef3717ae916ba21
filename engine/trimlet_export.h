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
