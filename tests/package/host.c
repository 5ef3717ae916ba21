/* A C program that links the installed engine and optimizes one page
 * through Trimify: host OUT_DIR PAGE_DIR PAGE_NAME SETTINGS. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef TRIMLET_HAS_C_HEADER
#include <trimlet.h>
#endif

/* These declarations repeat Trimify's interface, so when TRIMLET_HAS_C_HEADER brings in the
   installed header, any mismatch with it stops the compile. */
typedef int (*HostProgress)(int completedCount, const char* relativePath, int originalSize, int newSize, int state,
                            const char* message);
typedef int (*HostBeforeProcess)(const char* relativePath);
int Trimify(const char* fileListText, char* errorBuffer, HostProgress progress, HostBeforeProcess beforeProcess);

static int g_reports;
static int g_failures;

static int onProgress(int completedCount, const char* relativePath, int originalSize, int newSize, int state,
                      const char* message) {
  (void)completedCount;
  ++g_reports;
  printf("%s: %d -> %d, state %d%s%s\n", relativePath, originalSize, newSize, state, message ? " " : "",
         message ? message : "");
  /* A report counts as a failure unless the page shrank to a positive size, e.g. 5000 -> 3200
     passes, while 5000 -> 5000 or 5000 -> 0 fails. */
  if (newSize <= 0 || newSize >= originalSize) ++g_failures;
  return 0;
}

static int beforeProcess(const char* relativePath) {
  (void)relativePath;
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: host OUT_DIR PAGE_DIR PAGE_NAME SETTINGS\n");
    return 2;
  }
  char list[4096];
  /* Arguments fill the list out of order: SETTINGS (argv[4]) names the settings file, PAGE_NAME
     and PAGE_DIR the single file, OUT_DIR the copy destination; both folders get a trailing "/". */
  snprintf(list, sizeof list,
           "<FileList><CFGFileName name=\"%s\"/><files><file name=\"%s\" RootDir=\"%s/\" LocalDir=\"\"/></files>"
           "<destination DestinationType=\"copyto\" DestinationDir=\"%s/\"/></FileList>",
           argv[4], argv[3], argv[2], argv[1]);
  /* Starts empty so the message printed below is empty if Trimify writes none. */
  char error[1000] = "";
  if (Trimify(list, error, onProgress, beforeProcess) != 0) {
    fprintf(stderr, "Trimify refused the list: %s\n", error);
    return 1;
  }
  /* The list names one page, so exactly one report is expected. */
  if (g_reports != 1 || g_failures != 0) {
    fprintf(stderr, "expected one smaller page, got %d reports, %d failures\n", g_reports, g_failures);
    return 1;
  }
  return 0;
}
