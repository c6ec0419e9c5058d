# A project of its own (examples/downstream) built against an installation of this build, found
# by find_package(kestrin), and the same program built with pkg-config's flags; both must find
# the minimum cut of the bundled graph.
#   BUILD: this build tree; WORK: a scratch folder; SOURCE: the source tree; GENERATOR, COMPILER,
#   FLAGS (for a sanitized build), LIBDIR (relative to the prefix).
set(prefix ${WORK}/installed)
file(REMOVE_RECURSE ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT code STREQUAL "0")
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} exited with ${code}:\n${output}\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_cut program)
  run(${program} ${prefix}/${LIBDIR}/kestrin/plugins ${SOURCE}/examples/two-k4.txt)
  if(NOT output MATCHES "^weight 6\nedges 1\nplugin Fast Minimum Cut\n$")
    message(FATAL_ERROR "${program} answered:\n${output}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

run(${CMAKE_COMMAND} -S ${SOURCE}/examples/downstream -B ${WORK}/cmake -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/cmake)
expect_cut(${WORK}/cmake/cut-of-file)

find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(${PKG_CONFIG} --cflags --libs kestrin)
string(STRIP "${output}" pkg_flags)
separate_arguments(pkg_flags UNIX_COMMAND "${pkg_flags}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
run(${COMPILER} -std=c++17 ${flags} ${SOURCE}/examples/downstream/cut-of-file.cpp ${pkg_flags}
    -Wl,-rpath,${prefix}/${LIBDIR} -o ${WORK}/cut-of-file-pkg-config)
expect_cut(${WORK}/cut-of-file-pkg-config)
