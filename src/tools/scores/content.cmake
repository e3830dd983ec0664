# The score service needs an HTTP server and SQLite (Debian: libcpp-httplib-dev, which is not
# header-only there, and libsqlite3-dev). It uses nothing else of the game but the request codec.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
target_link_libraries(vellorum-scores PRIVATE PkgConfig::HTTPLIB PkgConfig::SQLITE)
