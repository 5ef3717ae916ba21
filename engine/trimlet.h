/* The engine's C interface: the entry points a host calls, their callback
 * types and the codes they report. Plain C without engine headers, so that
 * a host in any language can use it, whether it links the library or loads
 * it by name and looks the entry points up (the *_SYMBOL names). */
#ifndef TRIMLET_H
#define TRIMLET_H

#include <stddef.h>

/* The library builds with hidden symbols; these are its exports. */
#if defined(_WIN32) && defined(TRIMLET_BUILDING_LIBRARY)
#define TRIMLET_C_API __declspec(dllexport)
#elif defined(_WIN32)
#define TRIMLET_C_API __declspec(dllimport)
#elif defined(__GNUC__)
#define TRIMLET_C_API __attribute__((visibility("default")))
#else
#define TRIMLET_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The state that a progress report gives for one file. */
enum trimlet_state {
  /* The file was optimized; newSize is the size of the result. */
  TRIMLET_STATE_DONE = 2,
  /* The file failed and was left as it was; newSize is its original size
   * and the message says that it failed. */
  TRIMLET_STATE_FAILED = 3
};

/* Progress of one file: the count of files completed, the path relative to
 * its root, both sizes (-1 when unknown), the state (enum trimlet_state)
 * and a message. A nonzero result asks the batch to stop after this file. */
typedef int (*TrimletProgressCallback)(int completedCount, const char* relativePath, int originalSize, int newSize,
                                       int state, const char* message);

/* Called before a file's work starts; the result is ignored. */
typedef int (*TrimletBeforeProcessCallback)(const char* relativePath);

/* Trimify: a batch over the files that a file-list document names. */

#define TRIMIFY_SYMBOL "Trimify"
/* Size of the error buffer a host hands to Trimify, terminator included. */
#define TRIMIFY_ERROR_BUFFER_SIZE 1000

/* Runs the batch that the file-list document describes. Returns 0 when the
 * batch ran (each file's outcome goes to `progress`), or -1 with a reason in
 * errorBuffer when the document or the settings were refused. */
typedef int (*TrimifyFunction)(const char* fileListText, char* errorBuffer, TrimletProgressCallback progress,
                               TrimletBeforeProcessCallback beforeProcess);
int Trimify(const char* fileListText, char* errorBuffer, TrimletProgressCallback progress,
            TrimletBeforeProcessCallback beforeProcess);

/* TrimletFailureReason: why the file being reported failed, in the engine's
 * own words ("Permission denied"), for hosts that show reasons beside the
 * fixed message. Valid during a report of state TRIMLET_STATE_FAILED, on the
 * thread that receives it; an empty text at any other time. */
#define TRIMLET_FAILURE_REASON_SYMBOL "TrimletFailureReason"
typedef const char* (*TrimletFailureReasonFunction)(void);
const char* TrimletFailureReason(void);

/* trimlet_minify, the in-memory entry point: optimizes HTML held in memory into a
 * buffer that the library allocates.
 *
 * Plain C; the engine exports these functions from libTrimlet.so under the
 * names below. No C++ exception ever leaves them: every failure comes back as
 * an error code with a message.
 *
 * Calls are independent: each builds its own rule set from the settings it
 * is given, so any number of threads may call trimlet_minify at once.
 *
 * Example:
 *
 *   char* out = NULL;
 *   size_t out_size = 0;
 *   char* message = NULL;
 *   int code = trimlet_minify(html, strlen(html), NULL, TRIMLET_SETTINGS_DEFAULT,
 *                             &out, &out_size, &message);
 *   if (code == TRIMLET_OK) fwrite(out, 1, out_size, stdout);
 *   else fprintf(stderr, "%s: %s\n", trimlet_error_name(code), message);
 *   trimlet_free(out);
 *   trimlet_free(message);
 */

/* Error codes returned by trimlet_minify. */
enum trimlet_status {
  /* The input was optimized; the output holds the result. */
  TRIMLET_OK = 0,
  /* A required pointer was NULL, or the settings kind is none of
   * trimlet_settings_kind. */
  TRIMLET_ERROR_ARGUMENT = 1,
  /* The settings document could not be read (a missing or unreadable file,
   * one too large), is no well-formed XML, or says what is no setting (a root
   * element other than Trimlet, a switch that is neither true nor false, a
   * tag renamed to what is no element name, unpaired template delimiters);
   * the message names the element. */
  TRIMLET_ERROR_SETTINGS = 2,
  /* The input was refused whole: it holds a byte 0 (binary data, not text)
   * or it is larger than TRIMLET_MAX_INPUT_SIZE. */
  TRIMLET_ERROR_INPUT = 3,
  /* Memory ran out. */
  TRIMLET_ERROR_MEMORY = 4,
  /* Any other failure inside the engine. */
  TRIMLET_ERROR_INTERNAL = 5
};

/* The largest input trimlet_minify takes, in bytes: 2 GiB less two, as for
 * files, whose sizes the engine reports as signed 32-bit numbers. */
#define TRIMLET_MAX_INPUT_SIZE 2147483646u

/* What the `settings` argument of trimlet_minify holds. */
enum trimlet_settings_kind {
  /* No settings: the defaults the library ships (its cfg.xml); `settings`
   * is ignored and may be NULL. */
  TRIMLET_SETTINGS_DEFAULT = 0,
  /* `settings` is the path of a settings document, a byte 0 terminated. */
  TRIMLET_SETTINGS_PATH = 1,
  /* `settings` is the text of a settings document, a byte 0 terminated. */
  TRIMLET_SETTINGS_TEXT = 2
};

/*
 * Optimizes `input_size` bytes at `input` with the settings that `settings`
 * and `settings_kind` name. The input is bytes: UTF-8 or any other
 * ASCII-compatible encoding passes through unchanged where it is not
 * rewritten. An empty input gives an empty output.
 *
 * On TRIMLET_OK, *output points to the result (followed by a byte 0 that
 * *output_size does not count) and *message is NULL. On an error, *output is
 * NULL, *output_size 0 and *message the engine's reason in words (NULL only
 * when memory ran out). `message` may be NULL when the caller wants no
 * reason. Free *output and *message with trimlet_free.
 *
 * Returns one of trimlet_status.
 */
TRIMLET_C_API int trimlet_minify(const char* input, size_t input_size, const char* settings, int settings_kind,
                                 char** output, size_t* output_size, char** message);

/* Frees a buffer that trimlet_minify allocated; NULL is ignored. */
TRIMLET_C_API void trimlet_free(void* buffer);

/* The name of a status code ("TRIMLET_ERROR_INPUT"), or "unknown" for a code
 * that is none; a static string, never NULL. */
TRIMLET_C_API const char* trimlet_error_name(int code);

#ifdef __cplusplus
}
#endif

#endif /* TRIMLET_H */
