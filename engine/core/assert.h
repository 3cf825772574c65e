// ENGINE_ASSERT: internal invariants, checked in debug and sanitizer builds. Misuse by game code
// or bad data is not an assert: it is logged and survived.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(ENGINE_ENABLE_ASSERTS)
#define ENGINE_ASSERT(cond, msg)                                                                  \
  do {                                                                                            \
    if (!(cond)) {                                                                                \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, msg); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
#else
#define ENGINE_ASSERT(cond, msg) ((void)0)
#endif
