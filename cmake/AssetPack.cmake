# The built-in asset pack "asset_base" is assembled in the build tree:
#   ${CLIENT_ASSET_DIR}/<bundle>/<asset file>      the pack's bundles
#   ${CLIENT_ASSET_DIR}/pack_index.txt             bundle|asset name|kind|relative path, one a line
#   ${CLIENT_BUILTIN_DIR}/<path>                   the built-in resources shipped with the client
#   ${CLIENT_BUILTIN_DIR}/builtin_index.txt        |name|kind|relative path
#   ${CLIENT_BUILTIN_DIR}/ABDepend.bytes           the dependency manifest (msg.client.AssetBundleDepends),
#                                                  generated from the registered entries and bundles
# Every folder that contributes assets registers them here; the pack target (made at the end of
# configuration) depends on all of them. The client finds asset_base/ and builtin/ in its own folder
# or a folder above it.
set(CLIENT_ASSET_DIR ${PROJECT_BINARY_DIR}/asset_base CACHE INTERNAL "built asset pack")
set(CLIENT_BUILTIN_DIR ${PROJECT_BINARY_DIR}/builtin CACHE INTERNAL "built-in resources")
set_property(GLOBAL PROPERTY CLIENT_PACK_TARGETS "")
set_property(GLOBAL PROPERTY CLIENT_PACK_ENTRIES "")
set_property(GLOBAL PROPERTY CLIENT_PACK_INDEX "")
set_property(GLOBAL PROPERTY CLIENT_PACK_BUNDLES "")
set_property(GLOBAL PROPERTY CLIENT_BUILTIN_INDEX "")

# The kind of an asset file (how the client reads it) from its extension.
function(_asset_kind_of file out)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.scene\\.json$")
    set(kind scene)
  elseif(name MATCHES "\\.audio\\.json$")
    set(kind audio)
  elseif(name MATCHES "\\.font\\.json$")
    set(kind font)
  elseif(name MATCHES "\\.textsettings\\.json$")
    set(kind textsettings)
  elseif(name MATCHES "\\.material\\.json$")
    set(kind material)
  elseif(name MATCHES "\\.json$")
    set(kind prefab)
  else()
    set(kind text)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# Custom-command outputs are only known to targets of the same folder, so every asset gets a small
# target of its own there; the pack target depends on all of them.
function(_asset_output_target out)
  file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${out})
  string(MAKE_C_IDENTIFIER "asset_${rel}" target)
  add_custom_target(${target} DEPENDS ${out})
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_TARGETS ${target})
endfunction()

function(_asset_pack_register bundle name kind rel out)
  _asset_output_target(${out})
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_ENTRIES "${bundle}|${name}|${rel}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_INDEX "${bundle}|${name}|${kind}|${rel}")
endfunction()

# Copies <source> to <dir>/<name><its extensions> at build time; gives back the output path, the
# asset kind (given, or from the extensions) and the extensions.
function(_asset_copy_into dir name source given_kind out_var kind_var ext_var)
  get_filename_component(srcname ${source} NAME)
  string(FIND "${srcname}" "." dot)
  if(dot GREATER -1)
    string(SUBSTRING "${srcname}" ${dot} -1 ext)
  else()
    set(ext "")
  endif()
  set(kind ${given_kind})
  if(NOT kind)
    _asset_kind_of(${source} kind)
  endif()
  set(out ${dir}/${name}${ext})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${out}
    DEPENDS ${source} VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
  set(${kind_var} ${kind} PARENT_SCOPE)
  set(${ext_var} "${ext}" PARENT_SCOPE)
endfunction()

# asset_pack_copy(BUNDLE <bundle> NAME <asset name> SOURCE <file> [KIND <kind>])
# Copies a source file into the pack; the asset keeps the file's extension. The kind follows the
# extension (.bytes/.txt text, .json template, .scene.json scene, .audio.json audio clip,
# .font.json font, .textsettings.json text settings, .material.json material) unless given.
function(asset_pack_copy)
  cmake_parse_arguments(ARG "" "BUNDLE;NAME;SOURCE;KIND" "" ${ARGN})
  _asset_copy_into(${CLIENT_ASSET_DIR}/${ARG_BUNDLE} ${ARG_NAME} ${ARG_SOURCE} "${ARG_KIND}" out kind ext)
  _asset_pack_register(${ARG_BUNDLE} ${ARG_NAME} ${kind} "${ARG_BUNDLE}/${ARG_NAME}${ext}" ${out})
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
  _asset_pack_register(${ARG_BUNDLE} ${ARG_NAME} text "${ARG_BUNDLE}/${ARG_NAME}.bytes" ${out})
endfunction()

# asset_pack_generate(BUNDLE <bundle> NAME <asset name> COMMAND <program> [ARGS <args...>] [DEPENDS <deps...>]
#                     [KIND <kind>])
# Runs `<program> <args...> <output>` at build time to write the binary asset <bundle>/<name>.bytes
# (of kind text unless another is given).
function(asset_pack_generate)
  cmake_parse_arguments(ARG "" "BUNDLE;NAME;COMMAND;KIND" "ARGS;DEPENDS" ${ARGN})
  if(NOT ARG_KIND)
    set(ARG_KIND text)
  endif()
  set(out ${CLIENT_ASSET_DIR}/${ARG_BUNDLE}/${ARG_NAME}.bytes)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CLIENT_ASSET_DIR}/${ARG_BUNDLE}
    COMMAND ${ARG_COMMAND} ${ARG_ARGS} ${out}
    DEPENDS ${ARG_DEPENDS} VERBATIM)
  _asset_pack_register(${ARG_BUNDLE} ${ARG_NAME} ${ARG_KIND} "${ARG_BUNDLE}/${ARG_NAME}.bytes" ${out})
endfunction()

# asset_pack_bundle(NAME <bundle> DEPENDS <bundles...>)
# Declares the bundles that must be open before <bundle>, in opening order (the manifest's abDepends).
function(asset_pack_bundle)
  cmake_parse_arguments(ARG "" "NAME" "DEPENDS" ${ARGN})
  list(JOIN ARG_DEPENDS "," deps)
  set_property(GLOBAL APPEND PROPERTY CLIENT_PACK_BUNDLES "${ARG_NAME}|${deps}")
endfunction()

# asset_builtin_copy(NAME <path name, e.g. Materials/AnimMapMaterial> SOURCE <file> [KIND <kind>])
# Copies a file into the built-in resources; the name is its path there, the file keeps its extension.
function(asset_builtin_copy)
  cmake_parse_arguments(ARG "" "NAME;SOURCE;KIND" "" ${ARGN})
  _asset_copy_into(${CLIENT_BUILTIN_DIR} ${ARG_NAME} ${ARG_SOURCE} "${ARG_KIND}" out kind ext)
  _asset_output_target(${out})
  set_property(GLOBAL APPEND PROPERTY CLIENT_BUILTIN_INDEX "|${ARG_NAME}|${kind}|${ARG_NAME}${ext}")
endfunction()

# Writes a generated file only when its content changes, so that builds stay incremental.
function(_asset_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

# Escapes a text for a protobuf text-format string.
function(_asset_proto_string in out)
  string(REPLACE "\\" "\\\\" s "${in}")
  string(REPLACE "\"" "\\\"" s "${s}")
  set(${out} "\"${s}\"" PARENT_SCOPE)
endfunction()

# Called once at the end of configuration: writes the list of pack entries
# (bundle|asset name|relative path, one a line), the pack's and the built-in resources' indexes and
# the manifest's text, and makes the target that builds them all.
function(asset_pack_finish)
  get_property(targets GLOBAL PROPERTY CLIENT_PACK_TARGETS)
  set(outputs "")
  get_property(entries GLOBAL PROPERTY CLIENT_PACK_ENTRIES)
  get_property(index GLOBAL PROPERTY CLIENT_PACK_INDEX)
  get_property(bundles GLOBAL PROPERTY CLIENT_PACK_BUNDLES)
  get_property(builtin GLOBAL PROPERTY CLIENT_BUILTIN_INDEX)
  list(JOIN entries "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/asset_pack_entries.txt "${text}\n")

  list(JOIN index "\n" index_text)
  file(MAKE_DIRECTORY ${CLIENT_ASSET_DIR} ${CLIENT_BUILTIN_DIR})
  _asset_write_if_changed(${CLIENT_ASSET_DIR}/pack_index.txt "${index_text}\n")

  # The manifest: every pack asset in its bundle, every declared bundle dependency.
  set(manifest "")
  foreach(e ${index})
    string(REPLACE "|" ";" parts "${e}")
    list(GET parts 0 bundle)
    list(GET parts 1 name)
    _asset_proto_string("${name}" qname)
    _asset_proto_string("${bundle}" qbundle)
    string(APPEND manifest "assetInABs { key: ${qname} value: ${qbundle} }\n")
  endforeach()
  foreach(b ${bundles})
    string(REPLACE "|" ";" parts "${b}")
    list(GET parts 0 bundle)
    list(LENGTH parts n)
    set(deps "")
    if(n GREATER 1)
      list(GET parts 1 deps)
    endif()
    string(REPLACE "," ";" deps "${deps}")
    _asset_proto_string("${bundle}" qbundle)
    string(APPEND manifest "abDepends { key: ${qbundle} value {")
    foreach(d ${deps})
      _asset_proto_string("${d}" qd)
      string(APPEND manifest " dependencies: ${qd}")
    endforeach()
    string(APPEND manifest " } }\n")
  endforeach()
  set(manifest_text ${PROJECT_BINARY_DIR}/asset_manifest/ABDepend.txt)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/asset_manifest)
  _asset_write_if_changed(${manifest_text} "${manifest}")

  set(schema ${PROJECT_SOURCE_DIR}/tables/data/client.proto)
  set(manifest_out ${CLIENT_BUILTIN_DIR}/ABDepend.bytes)
  if(EXISTS ${schema})
    add_custom_command(OUTPUT ${manifest_out}
      COMMAND ${CMAKE_COMMAND}
        -DPROTOC=$<TARGET_FILE:protobuf::protoc> -DPROTO_DIR=${PROJECT_SOURCE_DIR} "-DPROTOS=${schema}"
        -DMESSAGE=msg.client.AssetBundleDepends -DINPUT=${manifest_text} -DOUTPUT=${manifest_out}
        -P ${PROJECT_SOURCE_DIR}/cmake/EncodeText.cmake
      DEPENDS ${manifest_text} ${schema} ${PROJECT_SOURCE_DIR}/cmake/EncodeText.cmake VERBATIM)
    list(APPEND outputs ${manifest_out})
    list(APPEND builtin "|ABDepend|text|ABDepend.bytes")
  endif()
  list(JOIN builtin "\n" builtin_text)
  _asset_write_if_changed(${CLIENT_BUILTIN_DIR}/builtin_index.txt "${builtin_text}\n")

  add_custom_target(asset_pack ALL DEPENDS ${outputs})
  if(targets)
    add_dependencies(asset_pack ${targets})
  endif()
endfunction()
