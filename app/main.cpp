// hollowrun: the game. Registers every component type, reads the command line and runs the
// frame loop, windowed or headless (fixed time step, no window, no GPU, no sound device).
#include "app/options.h"
#include "app/run.h"

int main(int argc, char** argv) {
  hollowrun::Options options;
  if (int code = hollowrun::parseOptions(argc, argv, options); code >= 0) return code;
  return hollowrun::run(options);
}
