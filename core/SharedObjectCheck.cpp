/*
 * Examines a library file by plain reads before the platform loader sees it. The checks go from
 * the outside in: kind of file, ELF header, program header table, then single segments. Each stage
 * relies on the ones before it, so their order matters. The first failure returns its message, and
 * an empty string means that every check passed. Offsets and lengths come from the file itself and
 * may hold any value, so they are compared through helpers that cannot overflow.
 */
#include "SharedObjectCheck.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace ksn::detail {
namespace {

#if defined(__x86_64__)
constexpr unsigned HOST_MACHINE = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned HOST_MACHINE = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned HOST_MACHINE = EM_386;
#elif defined(__arm__)
constexpr unsigned HOST_MACHINE = EM_ARM;
#elif defined(__powerpc64__)
constexpr unsigned HOST_MACHINE = EM_PPC64;
#elif defined(__riscv)
constexpr unsigned HOST_MACHINE = EM_RISCV;
#elif defined(__s390x__)
constexpr unsigned HOST_MACHINE = EM_S390;
#else
constexpr unsigned HOST_MACHINE = EM_NONE;  // unknown here: left to the loader
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char HOST_DATA = ELFDATA2LSB;
#else
constexpr unsigned char HOST_DATA = ELFDATA2MSB;
#endif
constexpr unsigned char HOST_CLASS = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Closes the descriptor on every way out of the check; -1 means that there is nothing to close.
struct File {
  int fd = -1;
  ~File() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads exactly count bytes at offset; false on a short read or an error.
bool readAt(int fd, void* into, std::size_t count, std::uint64_t offset) {
  auto* bytes = static_cast<char*>(into);
  while (count > 0) {
    const ssize_t got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Zero means end of file, which can still happen after the size check if the file shrinks in
    // the meantime.
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Whether [offset, offset + length) lies inside a file of size bytes, without overflow.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // The first test keeps the subtraction from wrapping. With offset 90, length 20 and size 100,
  // only 10 bytes remain, so the range is outside.
  return offset <= size && length <= size - offset;
}

// Where [offset, offset + length) ends, saturated: damaged headers hold any value.
std::uint64_t endOf(std::uint64_t offset, std::uint64_t length) {
  return length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
}

std::string truncated(const char* what, std::uint64_t end, std::uint64_t size) {
  return std::string("truncated or corrupt library: ") + what + " ends at byte " +
         std::to_string(end) + " but the file has " + std::to_string(size) + " bytes";
}

}  // namespace

std::string sharedObjectProblem(const std::string& path) {
  File file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (file.fd < 0) return "cannot open: " + std::generic_category().message(errno);
  struct stat status;
  if (::fstat(file.fd, &status) != 0)
    return "cannot read: " + std::generic_category().message(errno);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  const auto size = static_cast<std::uint64_t>(status.st_size);

  ElfW(Ehdr) header;
  if (size < sizeof header || !readAt(file.fd, &header, sizeof header, 0)) {
    // A file too short for a header is called truncated if it at least begins with the ELF magic;
    // otherwise it is some other kind of file.
    if (size >= SELFMAG && readAt(file.fd, &header, SELFMAG, 0) &&
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0)
      return truncated("the ELF header", sizeof header, size);
    return "not an ELF shared library";
  }
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF shared library";
  // The identification bytes are laid out alike in all ELF files. Class and byte order must match
  // before the wider fields below can be read through the host's own structure.
  if (header.e_ident[EI_CLASS] != HOST_CLASS)
    return std::string("a ") + (header.e_ident[EI_CLASS] == ELFCLASS32 ? "32" : "64") +
           "-bit library; kestrin is " + (HOST_CLASS == ELFCLASS32 ? "32" : "64") + "-bit";
  if (header.e_ident[EI_DATA] != HOST_DATA) return "a library of the other byte order";
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
    return "an ELF file of an unknown version";
  if (header.e_type != ET_DYN) return "an ELF file that is not a shared library";
  if (HOST_MACHINE != EM_NONE && header.e_machine != HOST_MACHINE)
    return "a library built for another processor";
  // The table is read straight into an array of Phdr, so the entry size must be exactly that.
  // PN_XNUM is a marker that the real count is stored elsewhere, not a count.
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return "corrupt library: its program header table is malformed";

  // On a 64-bit host, 9 headers of 56 bytes make 504 bytes; at offset 64 the table ends at byte
  // 568, so a file of 500 bytes is reported as truncated.
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!inside(header.e_phoff, tableSize, size)) {
    return truncated("the program header table", endOf(header.e_phoff, tableSize), size);
  }
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!readAt(file.fd, segments.data(), tableSize, header.e_phoff))
    return "cannot read its program headers";

  bool loadable = false;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const ElfW(Phdr)& segment = segments[i];
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    // Only PT_LOAD counts here: a file with nothing but a dynamic segment is refused after the
    // loop.
    loadable = loadable || segment.p_type == PT_LOAD;
    const std::string what = std::string(segment.p_type == PT_LOAD ? "loadable" : "dynamic") +
                             " segment " + std::to_string(i);
    // A segment may be larger in memory than in the file, the rest being zero-filled, but never
    // the other way round.
    if (segment.p_filesz > segment.p_memsz)
      return "corrupt library: " + what + " holds more bytes than it occupies in memory";
    if (!inside(segment.p_offset, segment.p_filesz, size))
      return truncated(what.c_str(), endOf(segment.p_offset, segment.p_filesz), size);
  }
  if (!loadable) return "corrupt library: it has no loadable segment";
  return "";
}

}  // namespace ksn::detail
