# System libraries the platform layer is built on (Debian -dev packages, found with pkg-config).
pkg_check_modules(KVPS_DEPS REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig libdeflate zlib)
target_link_libraries(kvps PRIVATE PkgConfig::KVPS_DEPS)
