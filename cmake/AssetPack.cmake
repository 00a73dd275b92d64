# The built-in asset pack "asset_base" is assembled in the build tree:
#   ${CLIENT_ASSET_DIR}/<bundle>/<asset file>
# Every folder that contributes assets registers them here; the pack target
# (made at the end of configuration) depends on all of them.
set(CLIENT_ASSET_DIR ${PROJECT_BINARY_DIR}/asset_base CACHE INTERNAL "built asset pack")
set_property(GLOBAL PROPERTY CLIENT_PACK_OUTPUTS "")
set_property(GLOBAL PROPERTY CLIENT_PACK_ENTRIES "")

# asset_pack_copy(BUNDLE <bundle> NAME <asset name> SOURCE <file>)
# Copies a source file into the pack; the asset keeps the file's extension.
function(asset_pack_copy)
  cmake_parse_arguments(ARG "" "BUNDLE;NAME;SOURCE" "" ${ARGN})
  get_filename_component(ext ${ARG_SOURCE} EXT)
  set(out ${CLIENT_ASSET_DIR}/${ARG_BUNDLE}/${ARG_NAME}${ext})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_SOURCE} ${out}
    DEPENDS ${ARG_SOURCE} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_OUTPUTS ${out})
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_ENTRIES "${ARG_BUNDLE}|${ARG_NAME}|${ARG_BUNDLE}/${ARG_NAME}${ext}")
endfunction()

# asset_pack_encode(BUNDLE <bundle> NAME <asset name> MESSAGE <full message name>
#                   TEXT <text-format file> PROTO_DIR <import dir> PROTOS <.proto files...>)
# Compiles a protobuf text file into its binary asset <bundle>/<name>.bytes with protoc --encode.
function(asset_pack_encode)
  cmake_parse_arguments(ARG "" "BUNDLE;NAME;MESSAGE;TEXT;PROTO_DIR" "PROTOS" ${ARGN})
  set(out ${CLIENT_ASSET_DIR}/${ARG_BUNDLE}/${ARG_NAME}.bytes)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CLIENT_ASSET_DIR}/${ARG_BUNDLE}
    COMMAND ${CMAKE_COMMAND}
      -DPROTOC=$<TARGET_FILE:protobuf::protoc> -DPROTO_DIR=${ARG_PROTO_DIR} "-DPROTOS=${ARG_PROTOS}"
      -DMESSAGE=${ARG_MESSAGE} -DINPUT=${ARG_TEXT} -DOUTPUT=${out}
      -P ${PROJECT_SOURCE_DIR}/cmake/EncodeText.cmake
    DEPENDS ${ARG_TEXT} ${ARG_PROTOS} ${PROJECT_SOURCE_DIR}/cmake/EncodeText.cmake VERBATIM)
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_OUTPUTS ${out})
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_ENTRIES "${ARG_BUNDLE}|${ARG_NAME}|${ARG_BUNDLE}/${ARG_NAME}.bytes")
endfunction()

# Called once at the end of configuration: writes the list of pack entries
# (bundle|asset name|relative path, one a line) and makes the target that builds them all.
function(asset_pack_finish)
  get_property(outputs GLOBAL PROPERTY CLIENT_PACK_OUTPUTS)
  get_property(entries GLOBAL PROPERTY CLIENT_PACK_ENTRIES)
  list(JOIN entries "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/asset_pack_entries.txt "${text}\n")
  add_custom_target(asset_pack ALL DEPENDS ${outputs})
endfunction()
