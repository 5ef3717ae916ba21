/* trimlet.h read by a C compiler: a host written in C sees the same types
 * and numbers as the engine. */
#include "trimlet.h"

#include <stddef.h>

_Static_assert(TRIMIFY_ERROR_BUFFER_SIZE == 1000, "the error buffer size is part of the interface");

static int onProgress(int completedCount, const char* relativePath, int originalSize, int newSize, int state,
                      const char* message) {
  (void)completedCount, (void)relativePath, (void)originalSize, (void)newSize, (void)message;
  return state == TRIMLET_STATE_FAILED;
}

static int onBefore(const char* relativePath) { return relativePath == NULL; }

/* What a C host hands to Trimify, for the C++ side of the test to compare. */
TrimletProgressCallback trimlet_h_c_progress(void) { return &onProgress; }
TrimletBeforeProcessCallback trimlet_h_c_before(void) { return &onBefore; }
TrimifyFunction trimlet_h_c_entry(void) { return &Trimify; }
const char* trimlet_h_c_symbol(void) { return TRIMIFY_SYMBOL; }
int trimlet_h_c_state(int which) { return which ? TRIMLET_STATE_FAILED : TRIMLET_STATE_DONE; }
size_t trimlet_h_c_buffer_size(void) { return TRIMIFY_ERROR_BUFFER_SIZE; }
