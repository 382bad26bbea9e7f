// A stop asked for from outside: the signal handlers set it, and the work looks at it between
// frames, so that a run ends cleanly and deletes its output.
#pragma once

#include <csignal>

namespace asapi {

inline volatile std::sig_atomic_t g_stopRequested = 0;

}  // namespace asapi
