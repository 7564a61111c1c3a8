# cmake -P script, run at build time: makes the update tests' publisher key pair with
# update-sign in KEY_DIR and writes UpdateTestConfig.cpp there, which compiles CONFIG_SOURCE
# with UPDATE_HOST and the new public key.
# Arguments: UPDATE_SIGN, KEY_DIR, UPDATE_HOST, CONFIG_SOURCE.
file(MAKE_DIRECTORY ${KEY_DIR})
# update-sign never overwrites a key.
file(REMOVE ${KEY_DIR}/publisher.secret ${KEY_DIR}/publisher.public)
execute_process(
  COMMAND ${UPDATE_SIGN} keygen ${KEY_DIR}/publisher.secret ${KEY_DIR}/publisher.public
  OUTPUT_VARIABLE public_key
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed)
if(failed OR NOT public_key MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "update-sign keygen failed: ${failed}")
endif()
file(WRITE ${KEY_DIR}/UpdateTestConfig.cpp
  "// Made by tests/updategui/MakeTestKey.cmake: the update tests' host and key.\n"
  "#define VERBARIUM_UPDATE_HOST \"${UPDATE_HOST}\"\n"
  "#define VERBARIUM_UPDATE_PUBLIC_KEY \"${public_key}\"\n"
  "#include \"${CONFIG_SOURCE}\"\n")
