#ifndef KESTRIN_EXPORT_H
#define KESTRIN_EXPORT_H

// The core library is built with hidden visibility; KSN_API marks what it exports, so that
// vtables and type information of the public classes are shared with plugins and hosts.
#define KSN_API __attribute__((visibility("default")))

// The release of the host library that these headers describe.
#define KESTRIN_RELEASE "5.0.0"

#endif
