#ifndef KESTRIN_HOST_PROGRESS_TEXT_H
#define KESTRIN_HOST_PROGRESS_TEXT_H

#include <cstdint>
#include <string>

namespace kestrin {

// How far a step has got, as one line of text for a front end to show while it goes on:
//   running Minimum Cut: 120 of 999 (12%), best 34, about 1 min 20 s left
//   reading g.txt: 45.1 of 167.0 MB (27%), about 8 s left
//   writing cut.graphml: 12.5 MB, 3 s
// What a plugin reported when it did (maxStep > 0: step of maxStep, and its comment), else bytes
// when bytesTotal or bytesDone is known (bytesTotal 0: unknown), else the seconds so far. The
// time left is the time so far scaled by the share still to do, once a per cent is done.
// comment is shown as given: a front end that writes it to a terminal escapes it first.
std::string progressText(const std::string& label, double seconds, unsigned long step,
                         unsigned long maxStep, const std::string& comment,
                         std::uint64_t bytesDone, std::uint64_t bytesTotal);

}  // namespace kestrin

#endif
