# Where updates come from and which key must have signed them are fixed when the program is
# built. Included by the top level before the update layer is defined.
include_guard(GLOBAL)

set(VERBARIUM_UPDATE_HOST "updates.verbarium.invalid" CACHE STRING
    "The update host, \"host\" or \"host:port\", serving /Verbarium/update and /Verbarium/update.xml")
set(VERBARIUM_UPDATE_PUBLIC_KEY "" CACHE STRING
    "Ed25519 public key (64 hex digits) that update information must be signed with; empty: no update verifies")

if(NOT VERBARIUM_UPDATE_HOST MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
  message(FATAL_ERROR "VERBARIUM_UPDATE_HOST must be a host name, optionally with :port")
endif()
string(LENGTH "${VERBARIUM_UPDATE_PUBLIC_KEY}" key_length)
if(NOT VERBARIUM_UPDATE_PUBLIC_KEY MATCHES "^[0-9A-Fa-f]*$" OR
   NOT (key_length EQUAL 0 OR key_length EQUAL 64))
  message(FATAL_ERROR "VERBARIUM_UPDATE_PUBLIC_KEY must be 64 hex digits (update-sign keygen writes it)")
endif()

# Only the one source that holds them is rebuilt when they change.
set_source_files_properties(${CMAKE_SOURCE_DIR}/update/UpdateConfig.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR}
  PROPERTIES COMPILE_DEFINITIONS
    "VERBARIUM_UPDATE_HOST=\"${VERBARIUM_UPDATE_HOST}\";VERBARIUM_UPDATE_PUBLIC_KEY=\"${VERBARIUM_UPDATE_PUBLIC_KEY}\"")
