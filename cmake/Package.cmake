# What a downstream project finds of an installation: find_package(kestrin) with the targets
# kestrin::core (shared, libkestrin-core-5.0), kestrin::io and kestrin::host (static, with their
# headers), and the same for pkg-config (kestrin.pc). Included after the libraries' folders.
include(CMakePackageConfigHelpers)

set(KESTRIN_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kestrin)
install(EXPORT kestrin-targets NAMESPACE kestrin:: FILE kestrin-targets.cmake
        DESTINATION ${KESTRIN_CMAKE_INSTALL_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kestrin-config.cmake.in
  ${PROJECT_BINARY_DIR}/kestrin-config.cmake INSTALL_DESTINATION ${KESTRIN_CMAKE_INSTALL_DIR})
# The core library's SONAME changes with the minor version: only that one is compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kestrin-config-version.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kestrin-config.cmake
              ${PROJECT_BINARY_DIR}/kestrin-config-version.cmake
        DESTINATION ${KESTRIN_CMAKE_INSTALL_DIR})

# Relative to the file's own folder, so that an installation can be moved (or made with
# cmake --install --prefix). libkestrin-host and libkestrin-io are static: the libraries they use
# are listed with them.
file(RELATIVE_PATH KESTRIN_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KESTRIN_PC_TO_PREFIX "${KESTRIN_PC_TO_PREFIX}")
get_target_property(KESTRIN_CORE_SOVERSION kestrin-core SOVERSION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrin.pc.in ${PROJECT_BINARY_DIR}/kestrin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kestrin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
