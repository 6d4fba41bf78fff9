// tarnok-solve: decides whether a board of tarnok can still be won, and shows how.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>

#include "solve/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  solve::CliOptions options;
  // The progress line goes to the terminal only, never into a file or a pipe.
  options.show_progress = isatty(STDERR_FILENO) != 0;
  try {
    return solve::run_solve(args, std::cout, std::cerr, options);
  } catch (const std::bad_alloc&) {
    std::cerr << "tarnok-solve: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "tarnok-solve: " << e.what() << '\n';
  }
  return solve::status_bad_input;
}
