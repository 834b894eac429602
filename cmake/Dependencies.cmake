# System libraries the platform layer is built on (Debian -dev packages). The pkg-config module
# names are shared with the installed kvps.pc and kvpsConfig.cmake, so the three cannot disagree.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Threads REQUIRED)

# poppler brings the FoFi font converters (its private headers: libpoppler-private-dev).
set(KVPS_PKG_CONFIG_MODULES freetype2 harfbuzz harfbuzz-subset fontconfig libdeflate libjpeg poppler)
pkg_check_modules(KVPS_DEPS REQUIRED IMPORTED_TARGET ${KVPS_PKG_CONFIG_MODULES})
