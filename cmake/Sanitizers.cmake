# KESTRIN_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer.
# Set globally on purpose: a sanitized plugin loaded into an unsanitized host (or the reverse)
# reports false positives, so all our targets must agree.
option(KESTRIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KESTRIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# KESTRIN_SANITIZE_THREAD=ON builds everything with ThreadSanitizer (the tsan preset), for the
# plugins whose workers share arrays; it cannot be combined with KESTRIN_SANITIZE.
option(KESTRIN_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(KESTRIN_SANITIZE_THREAD)
  if(KESTRIN_SANITIZE)
    message(FATAL_ERROR "KESTRIN_SANITIZE_THREAD and KESTRIN_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
