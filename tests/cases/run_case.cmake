# Runs one end-to-end case (see CMakeLists.txt) and compares the written file with expected.cnc.
# The header's date line (the second line) is left out of the comparison.
cmake_minimum_required(VERSION 3.25)

function(case_file name out)
  if(EXISTS ${CASE}/${name})
    set(${out} ${CASE}/${name} PARENT_SCOPE)
  else()
    set(${out} ${CMAKE_CURRENT_LIST_DIR}/${name} PARENT_SCOPE)
  endif()
endfunction()

function(without_date_line text out)
  string(FIND "${text}" "\n" first)
  if(first GREATER_EQUAL 0)
    math(EXPR start "${first} + 1")
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n" second)
    if(second GREATER_EQUAL 0)
      string(SUBSTRING "${text}" 0 ${start} head)
      string(SUBSTRING "${rest}" ${second} -1 tail)
      set(text "${head}(date line)${tail}")
    endif()
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
case_file(kyv.ini settings)
case_file(start.txt start_codes)
case_file(stop.txt stop_codes)
file(READ ${CASE}/args.txt args)
separate_arguments(args UNIX_COMMAND "${args}")
execute_process(
  COMMAND ${CLI} --settings ${settings} --start-codes ${start_codes} --stop-codes ${stop_codes} ${args}
          -o ${WORK}/out.cnc
  WORKING_DIRECTORY ${CASE}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "velkaro-cli ${args} failed (${rc}):\n${err}")
endif()

file(READ ${WORK}/out.cnc actual)
file(READ ${CASE}/expected.cnc expected)
without_date_line("${actual}" actual)
without_date_line("${expected}" expected)
if(NOT actual STREQUAL expected)
  # Comment lines hold ";", the list separator: hide it before splitting into lines.
  string(REPLACE ";" "," actual_lines "${actual}")
  string(REPLACE ";" "," expected_lines "${expected}")
  string(REPLACE "\n" ";" actual_lines "${actual_lines}")
  string(REPLACE "\n" ";" expected_lines "${expected_lines}")
  list(LENGTH actual_lines na)
  list(LENGTH expected_lines ne)
  set(i 0)
  while(i LESS na AND i LESS ne)
    list(GET actual_lines ${i} a)
    list(GET expected_lines ${i} e)
    if(NOT a STREQUAL e)
      break()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  math(EXPR line "${i} + 1")
  message(FATAL_ERROR "${WORK}/out.cnc differs from expected.cnc at line ${line} "
                      "(${na} lines written, ${ne} expected)")
endif()
