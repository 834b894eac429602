# Flags for what kvps builds itself (libraries, tests, benchmarks, showcase); none of them reaches
# a consumer through the exported targets.
set(KVPS_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(KVPS_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)

function(kvps_build_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KVPS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KVPS_SANITIZE)
    target_compile_options(${target} PRIVATE ${KVPS_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(KVPS_TSAN)
    target_compile_options(${target} PRIVATE ${KVPS_TSAN_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()
