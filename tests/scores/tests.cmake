# The score service's tests talk to the real vellorum-scores on loopback and read its SQLite file.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
target_link_libraries(test_scores PRIVATE PkgConfig::HTTPLIB PkgConfig::SQLITE)
add_dependencies(test_scores vellorum-scores)
target_compile_definitions(test_scores PRIVATE VELLORUM_SCORES_BIN="$<TARGET_FILE:vellorum-scores>")
