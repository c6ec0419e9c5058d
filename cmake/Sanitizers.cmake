# KESTRIN_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer.
# Set globally on purpose: a sanitized plugin loaded into an unsanitized host (or the reverse)
# reports false positives, so all our targets must agree.
option(KESTRIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KESTRIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
