/* The engine's C interface: the entry points a host calls, their callback
 * types and the codes they report. Plain C without engine headers, so that
 * a host in any language can use it, whether it links the library or loads
 * it by name and looks the entry points up (the *_SYMBOL names). */
#ifndef TRIMLET_H
#define TRIMLET_H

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

#ifdef __cplusplus
}
#endif

#endif /* TRIMLET_H */
