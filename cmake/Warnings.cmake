# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(kalv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(KALV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
