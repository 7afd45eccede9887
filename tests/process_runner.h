// Runs a program with the given bytes on its standard input and collects what it
// writes to standard output and standard error, and how it ended.
#pragma once

#include <string>

struct process_result {
  std::string standard_output;
  std::string standard_error;
  int exit_status = -1;  // -1 when the process did not exit normally
  int signal = 0;        // the terminating signal, when there was one
};

process_result run_process(const std::string& program, const std::string& input);
