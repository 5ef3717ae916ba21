// Loads the built engine library the way a host does (by file name) and
// records every callback of a Trimify call.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "trimlet.h"

namespace trimlet_test {

// Copies one progress callback's arguments into owned strings so they outlive the call; reason is
// what the library's failure-reason function returned at that moment.
struct Report {
  int count;
  std::string path;
  int originalSize;
  int newSize;
  int state;
  std::string message;
  std::string reason;  // TrimletFailureReason() during the report
};

// error is filled only when result is nonzero; before keeps, in order, every path passed to the
// before callback.
struct TrimifyRun {
  int result = 0;
  std::string error;
  std::vector<std::string> before;
  std::vector<Report> reports;
};

// The callbacks are plain function pointers with no user data, so they reach the run in progress
// through static slots shared by all hosts; only one run can be recorded at a time.
class TrimifyHost {
 public:
#if defined(_WIN32)
  explicit TrimifyHost(const std::string& libraryPath = std::string(TRIMLET_BIN_DIR) + "/Trimlet.dll") {
    HMODULE module = LoadLibraryA(libraryPath.c_str());
    if (!module)
      throw std::runtime_error("Can not load " + libraryPath + " Error code : " + std::to_string(GetLastError()));
    m_handle = module;
    // GetProcAddress gives a generic function pointer, cast through void* to the Trimify type.
    m_trimify = reinterpret_cast<TrimifyFunction>(reinterpret_cast<void*>(GetProcAddress(module, TRIMIFY_SYMBOL)));
    if (!m_trimify) throw std::runtime_error("Trimify not found");
    failureReason() = reinterpret_cast<TrimletFailureReasonFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, TRIMLET_FAILURE_REASON_SYMBOL)));
    if (!failureReason()) throw std::runtime_error("TrimletFailureReason not found");
  }
  ~TrimifyHost() { FreeLibrary(static_cast<HMODULE>(m_handle)); }
#else
  explicit TrimifyHost(const std::string& libraryPath = std::string(TRIMLET_BIN_DIR) + "/libTrimlet.so") {
    // RTLD_NOW resolves every symbol at load, so an incomplete library fails here rather than
    // during a run.
    m_handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) throw std::runtime_error(dlerror());
    m_trimify = reinterpret_cast<TrimifyFunction>(dlsym(m_handle, TRIMIFY_SYMBOL));
    if (!m_trimify) throw std::runtime_error("Trimify not found");
    failureReason() = reinterpret_cast<TrimletFailureReasonFunction>(dlsym(m_handle, TRIMLET_FAILURE_REASON_SYMBOL));
    if (!failureReason()) throw std::runtime_error("TrimletFailureReason not found");
  }
  ~TrimifyHost() { dlclose(m_handle); }
#endif

  // Runs one batch; the progress callback returns `stopAfter` == report
  // number (1-based) to ask for a stop, 0 never.
  TrimifyRun run(const std::string& document, int stopAfter = 0) {
    TrimifyRun run;
    // Must be set before m_trimify is called, because both callbacks write through it.
    current() = &run;
    stopAt() = stopAfter;
    char buffer[TRIMIFY_ERROR_BUFFER_SIZE];
    // Filling the buffer with 'x' and reading it back with strnlen keeps the copy inside the
    // buffer even when no terminating zero is written.
    std::memset(buffer, 'x', sizeof buffer);
    run.result = m_trimify(document.c_str(), buffer, &onProgress, &onBefore);
    if (run.result != 0) run.error = std::string(buffer, strnlen(buffer, sizeof buffer));
    current() = nullptr;
    return run;
  }

 private:
  static TrimifyRun*& current() {
    static TrimifyRun* run = nullptr;
    return run;
  }
  static TrimletFailureReasonFunction& failureReason() {
    static TrimletFailureReasonFunction function = nullptr;
    return function;
  }
  static int& stopAt() {
    static int n = 0;
    return n;
  }
  static int onProgress(int count, const char* path, int originalSize, int newSize, int state, const char* message) {
    // The failure reason is asked for during the callback, so it reflects the library's state at
    // this report.
    current()->reports.push_back({count, path, originalSize, newSize, state, message, failureReason()()});
    // Asks for a stop exactly on the report whose number equals stopAt: with stopAfter 2, the
    // first report returns 0 and the second 1; with 0, every report returns 0.
    return stopAt() != 0 && static_cast<int>(current()->reports.size()) == stopAt();
  }
  static int onBefore(const char* path) {
    current()->before.push_back(path);
    // Returning 0 lets every file go ahead.
    return 0;
  }

  void* m_handle = nullptr;
  TrimifyFunction m_trimify = nullptr;
};

}  // namespace trimlet_test
