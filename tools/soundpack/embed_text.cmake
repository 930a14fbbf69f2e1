# Turns the default text table into a C++ source: cmake -DINPUT=... -DOUTPUT=... -P embed_text.cmake
file(READ "${INPUT}" content)
set(delimiter "tripfield_table")
string(FIND "${content}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string delimiter ${delimiter}")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Made from ${INPUT} by embed_text.cmake.\n"
  "#include \"tools/soundpack/default_table.h\"\n\n"
  "namespace tripfield {\n\n"
  "std::string_view DefaultTextTable() {\n"
  "  return R\"${delimiter}(${content})${delimiter}\";\n"
  "}\n\n"
  "}  // namespace tripfield\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
