# Values that every build bakes in. They are cache variables so that a shipping build can set its
# own; the defaults are the development values. Only the generated BuildSettings.h spells them.
set(HOPBEAT_CONTENT_PASSPHRASE "#Qwvkz7R9p!Lx%Tb2Ym*Ec" CACHE STRING "Pass phrase of the song-content files")
set(HOPBEAT_CONTENT_SALT "3E915C07D46BA219" CACHE STRING "Salt of the song-content files (16 hex digits)")
set(HOPBEAT_SAVE_TEXT_PASSWORD "k7PzQe" CACHE STRING "Password of the saved-text encoding (ASCII)")

string(LENGTH "${HOPBEAT_CONTENT_SALT}" _salt_len)
if(NOT _salt_len EQUAL 16 OR NOT HOPBEAT_CONTENT_SALT MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "HOPBEAT_CONTENT_SALT must be 16 hexadecimal digits (8 bytes)")
endif()
if(HOPBEAT_CONTENT_PASSPHRASE MATCHES "[\"\\\\]")
  message(FATAL_ERROR "HOPBEAT_CONTENT_PASSPHRASE must not contain quotes or backslashes")
endif()

if(NOT HOPBEAT_SAVE_TEXT_PASSWORD MATCHES "^[ -~]+$" OR HOPBEAT_SAVE_TEXT_PASSWORD MATCHES "[\"\\\\]")
  message(FATAL_ERROR "HOPBEAT_SAVE_TEXT_PASSWORD must be printable ASCII without quotes or backslashes")
endif()

# "3E915C07..." -> "0x3E, 0x91, ..." for a C++ array initialiser.
string(REGEX REPLACE "([0-9A-Fa-f][0-9A-Fa-f])" "0x\\1, " HOPBEAT_CONTENT_SALT_BYTES "${HOPBEAT_CONTENT_SALT}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
