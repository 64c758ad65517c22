# The files a desktop installs beside the game are checked by the desktop's own validators.
set(VORNIK_DESKTOP_FILES ${PROJECT_SOURCE_DIR}/src/desktop)
add_test(NAME package.metainfo_validates
         COMMAND appstreamcli validate --no-net ${VORNIK_DESKTOP_FILES}/io.github.vornik.Vornik.metainfo.xml)
add_test(NAME package.desktop_entry_validates
         COMMAND desktop-file-validate ${VORNIK_DESKTOP_FILES}/vornik.desktop)
# man --warnings writes what it finds on standard error and still succeeds: any line fails.
add_test(NAME package.man_page_has_no_warnings
         COMMAND sh -c "out=$(man --warnings -l \"$0\" 2>&1 >/dev/null); [ -z \"$out\" ] || { echo \"$out\"; exit 1; }"
                 ${VORNIK_DESKTOP_FILES}/vornik.6)
set_tests_properties(package.metainfo_validates package.desktop_entry_validates package.man_page_has_no_warnings
                     PROPERTIES LABELS package)
