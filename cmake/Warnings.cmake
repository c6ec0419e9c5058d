# Warnings are attached to our own targets only (linked privately), never to third-party code.
add_library(kestrin-warnings INTERFACE)
target_compile_options(kestrin-warnings INTERFACE -Wall -Wextra -Wpedantic)
if(KESTRIN_WERROR)
  target_compile_options(kestrin-warnings INTERFACE -Werror)
endif()
add_library(kestrin::warnings ALIAS kestrin-warnings)
