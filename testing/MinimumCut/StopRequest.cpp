#include "StopRequest.h"

#include <cstdio>
#include <string>

bool StopRequest::phaseDone(uint32_t phase, double best) {
  done = phase;
  if (progress == nullptr || stopped) return stopped;
  // One short string per phase, nothing next to the phase's own O(m log n).
  char weight[32];
  std::snprintf(weight, sizeof weight, "%.15g", best);
  progress->setComment(std::string("lightest phase so far ") + weight);
  return ask();
}

void StopRequest::warn(const char* text) {
  if (progress != nullptr) progress->setComment(std::string("warning: ") + text);
}
