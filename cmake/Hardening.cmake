# The hardening flags Debian builds its packages with (dpkg-buildflags with hardening=+all):
# stack protector and stack-clash protection, format-string checks, fortified C library
# calls, control-flow protection, position-independent executables, and relocations made
# read-only and bound at start.
option(TRAYLETS_HARDEN "Build with the distributions' hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

add_library(project_hardening INTERFACE)
if(TRAYLETS_HARDEN)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  target_compile_options(project_hardening INTERFACE
    -fstack-protector-strong -Wformat -Werror=format-security)
  # Both exist only on some processors (x86 for control-flow protection).
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TRAYLETS_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      target_compile_options(project_hardening INTERFACE ${flag})
    endif()
  endforeach()
  # Fortified calls need optimisation, and the sanitizers check the same calls their own way.
  if(NOT TRAYLETS_SANITIZE)
    target_compile_options(project_hardening INTERFACE
      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  target_link_options(project_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
