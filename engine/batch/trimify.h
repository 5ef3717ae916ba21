// The engine's entry point for hosts that load the library by name.
#pragma once

#include "batch/optimize_processor.h"
#include "trimlet_export.h"

// Size of the error buffer a host hands to Trimify, terminator included.
#define TRIMIFY_ERROR_BUFFER_SIZE 1000

extern "C" {

// Runs the batch that the file-list document describes. Returns 0 when the
// batch ran (each file's outcome goes to `progress`), or -1 with a reason in
// errorBuffer when the document or the settings were refused.
TRIMLET_API int Trimify(const char* fileListText, char* errorBuffer, HTML::ProgressCallBack progress,
                        HTML::BeforeProcessCallBack beforeProcess);
}
