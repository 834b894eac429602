# Installs the two libraries with their public headers, a CMake package (find_package(kvps)) and
# a pkg-config file (pkg-config kvps). The showcase is installed as a program only.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KVPS_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kvps)
set(KVPS_INSTALL_PLATFORM_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kvps/platform)
set(KVPS_INSTALL_PS_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kvps/ps)

install(TARGETS kvps_platform EXPORT kvpsTargets
  FILE_SET HEADERS DESTINATION ${KVPS_INSTALL_PLATFORM_INCLUDEDIR})
install(TARGETS kvps EXPORT kvpsTargets
  FILE_SET HEADERS DESTINATION ${KVPS_INSTALL_PS_INCLUDEDIR})
if(KVPS_BUILD_SHOWCASE)
  install(TARGETS kvps-showcase)
endif()

install(EXPORT kvpsTargets NAMESPACE kvps:: DESTINATION ${KVPS_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/kvpsConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/kvpsConfig.cmake
  INSTALL_DESTINATION ${KVPS_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kvpsConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kvpsConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/kvpsConfigVersion.cmake
  DESTINATION ${KVPS_INSTALL_CMAKEDIR})

# kvps.pc finds its prefix from its own place (${pcfiledir}), so it stays right for any
# "cmake --install --prefix".
file(RELATIVE_PATH KVPS_PC_PREFIX_FROM_PCFILEDIR
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" KVPS_PC_PREFIX_FROM_PCFILEDIR "${KVPS_PC_PREFIX_FROM_PCFILEDIR}")
string(REPLACE ";" " " KVPS_PC_REQUIRES_PRIVATE "${KVPS_PKG_CONFIG_MODULES};libcrypto")
configure_file(cmake/kvps.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kvps.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kvps.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
