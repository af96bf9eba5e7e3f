# Install-time step: writes the desktop entry with the full path of the
# installed program in Exec, quoted and escaped as desktop entries require,
# and installs it. Expects brenvix_entry_template, brenvix_entry_name, a
# scratch directory brenvix_entry_staging, brenvix_bindir and
# brenvix_entry_destination (relative to the prefix, or absolute).

if(IS_ABSOLUTE "${brenvix_bindir}")
    set(exec "${brenvix_bindir}/brenvix")
else()
    set(exec "${CMAKE_INSTALL_PREFIX}/${brenvix_bindir}/brenvix")
endif()
if(exec MATCHES "[\r\n]")
    message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${exec}")
endif()

# A path with a blank or another reserved character goes in double quotes,
# inside which ", `, $ and \ take a backslash.
if(exec MATCHES "[ \t'\"\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
# % starts a field code; then the whole value is a string, whose backslashes
# are escaped once more.
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")

# Installs into different prefixes may run at once: each stages its own copy.
string(RANDOM LENGTH 16 staging)
set(staged "${brenvix_entry_staging}/${staging}/${brenvix_entry_name}")
set(BRENVIX_DESKTOP_EXEC "${exec}")
configure_file("${brenvix_entry_template}" "${staged}" @ONLY)

if(IS_ABSOLUTE "${brenvix_entry_destination}")
    set(destination "${brenvix_entry_destination}")
else()
    set(destination "${CMAKE_INSTALL_PREFIX}/${brenvix_entry_destination}")
endif()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${staged}")
file(REMOVE_RECURSE "${brenvix_entry_staging}/${staging}")
