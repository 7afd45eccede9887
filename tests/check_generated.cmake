# Regenerates the puzzle files into a scratch folder and fails unless every file is
# byte for byte the committed one, and no committed stage file is left over.
#   cmake -DGENERATOR=... -DSOURCE_DIR=... -DSCRATCH_DIR=... -P check_generated.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(MAKE_DIRECTORY "${SCRATCH_DIR}")
execute_process(
  COMMAND "${GENERATOR}" "${SOURCE_DIR}/tools/puzzle" "${SCRATCH_DIR}"
  RESULT_VARIABLE generator_status
  OUTPUT_VARIABLE generator_output
  ERROR_VARIABLE generator_output)
if(NOT generator_status EQUAL 0)
  message(FATAL_ERROR "the generator failed:\n${generator_output}")
endif()

file(GLOB_RECURSE generated_files RELATIVE "${SCRATCH_DIR}" "${SCRATCH_DIR}/*")
list(LENGTH generated_files generated_count)
if(generated_count EQUAL 0)
  message(FATAL_ERROR "the generator wrote no files")
endif()
set(mismatches "")
foreach(file IN LISTS generated_files)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH_DIR}/${file}" "${SOURCE_DIR}/${file}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND mismatches "${file}")
  endif()
endforeach()

file(GLOB committed_stage_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/stages/*/*.cpp")
foreach(file IN LISTS committed_stage_files)
  if(NOT file IN_LIST generated_files)
    list(APPEND mismatches "${file} (not generated)")
  endif()
endforeach()

if(mismatches)
  list(JOIN mismatches "\n  " listed)
  message(FATAL_ERROR "regenerating the puzzle gives different files:\n  ${listed}")
endif()
message(STATUS "${generated_count} generated files match")
file(REMOVE_RECURSE "${SCRATCH_DIR}")
