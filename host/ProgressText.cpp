#include <kestrin/host/ProgressText.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kestrin {
namespace {

std::string duration(double seconds) {
  const long whole = std::lround(seconds);
  if (whole < 60) return std::to_string(whole) + " s";
  if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
  return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  return text;
}

// "about T left" once a share is done that says something: a guess from the first per cent is
// noise.
std::string timeLeft(double seconds, double share) {
  if (!(share >= 0.01) || share >= 1 || seconds < 1) return "";
  return ", about " + duration(seconds * (1 - share) / share) + " left";
}

}  // namespace

std::string progressText(const std::string& label, double seconds, unsigned long step,
                         unsigned long maxStep, const std::string& comment, std::uint64_t bytesDone,
                         std::uint64_t bytesTotal) {
  std::string text = label + ": ";
  if (maxStep > 0) {
    const double share =
        static_cast<double>(std::min(step, maxStep)) / static_cast<double>(maxStep);
    text += std::to_string(step) + " of " + std::to_string(maxStep) + " (" +
            std::to_string(static_cast<int>(share * 100)) + "%)";
    if (!comment.empty()) text += ", " + comment;
    return text + timeLeft(seconds, share);
  }
  if (bytesTotal > 0) {
    const double share =
        static_cast<double>(std::min(bytesDone, bytesTotal)) / static_cast<double>(bytesTotal);
    text += megabytes(bytesDone) + " of " + megabytes(bytesTotal) + " MB (" +
            std::to_string(static_cast<int>(share * 100)) + "%)";
    return text + timeLeft(seconds, share);
  }
  if (!comment.empty()) text += comment + ", ";
  if (bytesDone > 0) text += megabytes(bytesDone) + " MB, ";
  return text + duration(seconds);
}

}  // namespace kestrin
