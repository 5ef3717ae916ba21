// Runs a Windows program as a user would: a UTF-16 command line, standard
// input, and what it writes to standard output and standard error, and its
// exit code.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace trimlet_test {

struct WindowsProcessResult {
  unsigned long status = 0;
  std::string out;
  std::string err;
};

// One argument quoted as CommandLineToArgvW reads it back.
inline std::wstring quotedArgument(const std::wstring& argument) {
  // An argument with no space, tab or quote passes as it is; an empty one becomes "" so it still
  // counts as an argument.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes matter only before a quote or the end: before a quote they are doubled plus one
    // more to escape it, so a\"b becomes "a\\\"b"; elsewhere they stay as written.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

inline WindowsProcessResult runWindowsProcess(const std::vector<std::wstring>& argv, const std::string& input = "") {
  // All six pipe handles start inheritable; the parent's ends are then made non-inheritable so the
  // child gets only its own.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0) || !CreatePipe(&outRead, &outWrite, &inherit, 0) ||
      !CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  // The parent's ends stay with the parent.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine;
  for (const std::wstring& argument : argv)
    commandLine += (commandLine.empty() ? L"" : L" ") + quotedArgument(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  // lpApplicationName is not searched for on PATH, so argv[0] must name the program fully; the
  // command line buffer must be writable, hence data().
  if (!CreateProcessW(argv[0].c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    throw std::runtime_error("CreateProcessW failed: " + std::to_string(GetLastError()));
  }
  // The parent drops its copies of the child's ends; otherwise the readers would never see end of
  // file while the parent still held a write end.
  CloseHandle(inRead);
  CloseHandle(outWrite);
  CloseHandle(errWrite);

  WindowsProcessResult result;
  const auto drain = [](HANDLE pipe, std::string* into) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) into->append(buffer, got);
  };
  // Both streams are drained on their own threads while input is written, so a child blocked on a
  // full output pipe cannot stall the parent's write.
  std::thread outReader(drain, outRead, &result.out), errReader(drain, errRead, &result.err);
  DWORD written = 0;
  if (!input.empty()) WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  // Closing the write end gives the child end of input.
  CloseHandle(inWrite);
  outReader.join();
  errReader.join();
  // Both pipes have closed by now; waiting for the process then makes its exit code final.
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &result.status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(outRead);
  CloseHandle(errRead);
  return result;
}

}  // namespace trimlet_test
