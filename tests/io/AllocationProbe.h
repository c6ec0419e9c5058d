#ifndef KESTRIN_TESTS_IO_ALLOCATION_PROBE_H
#define KESTRIN_TESTS_IO_ALLOCATION_PROBE_H

#include <cstddef>

namespace kestrin::io::test {

// This test program replaces the global operator new so a test can see the largest single
// request made while a reader ran: a reader that trusts a header and reserves for 2^32 edges
// asks for gigabytes at once, even when the system would let it have them lazily.
void resetLargestAllocation() noexcept;
std::size_t largestAllocation() noexcept;

}  // namespace kestrin::io::test

#endif
