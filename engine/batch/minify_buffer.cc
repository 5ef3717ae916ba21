// The in-memory entry point: one buffer through a rule set of its own, with
// every failure turned into a status code and a message for C callers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "batch/failure_reason.h"
#include "batch/file_optimizer.h"
#include "rules/dxml.h"
#include "scanner/exception.h"
#include "trimlet.h"

namespace {

// The engine's sizes are signed 32-bit, as for files read from disk.
constexpr std::size_t kMaxInputBytes = TRIMLET_MAX_INPUT_SIZE;
static_assert(kMaxInputBytes == static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 1);

// A copy in memory that trimlet_free releases, followed by a byte 0; null
// when memory runs out.
char* mallocCopy(const char* data, std::size_t size) {
  auto* copy = static_cast<char*>(std::malloc(size + 1));
  if (!copy) return nullptr;
  if (size) std::memcpy(copy, data, size);
  copy[size] = 0;
  return copy;
}

struct Failure {
  int code;
  std::string message;
};

// The status and words for the exception in flight; the words are the
// ones every other host shows for it.
Failure currentFailure(bool loadingSettings) {
  const std::exception_ptr failure = std::current_exception();
  int code = TRIMLET_ERROR_INTERNAL;
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    code = TRIMLET_ERROR_MEMORY;
  } catch (const DXml::Exception&) {
    code = TRIMLET_ERROR_SETTINGS;
  } catch (const DXml::Parser::Exception&) {
    code = TRIMLET_ERROR_SETTINGS;
  } catch (const cpp_ptk::ScannerException&) {
    // The scanner reads every text without a byte 0: a failure of it is
    // the engine's, not the input's.
    code = loadingSettings ? TRIMLET_ERROR_SETTINGS : TRIMLET_ERROR_INTERNAL;
  } catch (const cpp_ptk::Exception&) {
    code = loadingSettings ? TRIMLET_ERROR_SETTINGS : TRIMLET_ERROR_INPUT;
  } catch (...) {
  }
  try {
    return {code, HTML::failureReason(failure)};
  } catch (...) {
    return {TRIMLET_ERROR_MEMORY, std::string()};
  }
}

int fail(int code, const std::string& message, char** output, std::size_t* outputSize, char** messageOut) {
  *output = nullptr;
  *outputSize = 0;
  if (messageOut) *messageOut = message.empty() ? nullptr : mallocCopy(message.data(), message.size());
  return code;
}

HTML::FileOptimizer rulesFor(const char* settings, int kind) {
  switch (kind) {
    case TRIMLET_SETTINGS_PATH:
      return HTML::FileOptimizer::fromSettingsFile(settings);
    case TRIMLET_SETTINGS_TEXT:
      return HTML::FileOptimizer::fromSettingsText(settings);
    default:
      return HTML::FileOptimizer::withDefaultSettings();
  }
}

// trimlet_minify once the output pointers are known to be there.
int minifyChecked(const char* input, size_t input_size, const char* settings, int settings_kind, char** output,
                  size_t* output_size, char** message) {
  if (!input && input_size) {
    return fail(TRIMLET_ERROR_ARGUMENT, "the input is a null pointer", output, output_size, message);
  }
  const bool settingsNamed = settings_kind == TRIMLET_SETTINGS_PATH || settings_kind == TRIMLET_SETTINGS_TEXT;
  if (!settingsNamed && settings_kind != TRIMLET_SETTINGS_DEFAULT) {
    return fail(TRIMLET_ERROR_ARGUMENT, "unknown settings kind " + std::to_string(settings_kind), output, output_size,
                message);
  }
  if (settingsNamed && !settings) {
    return fail(TRIMLET_ERROR_ARGUMENT, "the settings are a null pointer", output, output_size, message);
  }
  if (input_size > kMaxInputBytes) {
    return fail(TRIMLET_ERROR_INPUT,
                "the input holds " + std::to_string(input_size) + " bytes: more than the engine takes (" +
                    std::to_string(kMaxInputBytes) + ")",
                output, output_size, message);
  }

  bool loadingSettings = true;
  try {
    HTML::FileOptimizer rules = rulesFor(settings, settings_kind);
    loadingSettings = false;
    const std::string result = rules.optimizeText(std::string(input ? input : "", input_size));
    char* copy = mallocCopy(result.data(), result.size());
    if (!copy) return fail(TRIMLET_ERROR_MEMORY, "Out of memory", output, output_size, message);
    *output = copy;
    *output_size = result.size();
    return TRIMLET_OK;
  } catch (...) {
    const Failure failure = currentFailure(loadingSettings);
    return fail(failure.code, failure.message, output, output_size, message);
  }
}

}  // namespace

extern "C" {

int trimlet_minify(const char* input, size_t input_size, const char* settings, int settings_kind, char** output,
                   size_t* output_size, char** message) {
  if (message) *message = nullptr;
  if (!output || !output_size) {
    static const char kNoOutput[] = "the output pointers are null";
    if (message) *message = mallocCopy(kNoOutput, sizeof kNoOutput - 1);
    return TRIMLET_ERROR_ARGUMENT;
  }
  // Even the words of a refusal take memory: nothing may leave as an exception.
  try {
    return minifyChecked(input, input_size, settings, settings_kind, output, output_size, message);
  } catch (...) {
    *output = nullptr;
    *output_size = 0;
    return TRIMLET_ERROR_MEMORY;
  }
}

void trimlet_free(void* buffer) { std::free(buffer); }

const char* trimlet_error_name(int code) {
  switch (code) {
    case TRIMLET_OK:
      return "TRIMLET_OK";
    case TRIMLET_ERROR_ARGUMENT:
      return "TRIMLET_ERROR_ARGUMENT";
    case TRIMLET_ERROR_SETTINGS:
      return "TRIMLET_ERROR_SETTINGS";
    case TRIMLET_ERROR_INPUT:
      return "TRIMLET_ERROR_INPUT";
    case TRIMLET_ERROR_MEMORY:
      return "TRIMLET_ERROR_MEMORY";
    case TRIMLET_ERROR_INTERNAL:
      return "TRIMLET_ERROR_INTERNAL";
    default:
      return "unknown";
  }
}

}  // extern "C"
