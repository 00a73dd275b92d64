# cmake -P helper: protoc --encode=<MESSAGE> < INPUT > OUTPUT
separate_arguments(proto_list UNIX_COMMAND "${PROTOS}")
execute_process(
  COMMAND ${PROTOC} --proto_path=${PROTO_DIR} --encode=${MESSAGE} ${PROTOS}
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "encoding ${INPUT} as ${MESSAGE} failed: ${err}")
endif()
