# The export table of ZOLMET30.DLL holds exactly the names of ZOLMET30.def
# at its ordinals, undecorated; the DLL and the programs import nothing but
# the system's own DLLs (no compiler run-time DLL has to be shipped); and a
# host linked through the import library imports the undecorated names.
#   cmake -DOBJDUMP=objdump -DDEF=ZOLMET30.def -DDLL=ZOLMET30.DLL
#         -DHOST=linked.exe -DPROGRAMS=zolmet.exe -P exports.cmake
function(pe_dump file out)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p failed on ${file}")
  endif()
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()

file(STRINGS ${DEF} def_lines REGEX "@[0-9]+")
set(expected)
foreach(line IN LISTS def_lines)
  string(REGEX MATCH "^[ \t]*([A-Za-z_0-9]+)[ \t]+@([0-9]+)" _ "${line}")
  list(APPEND expected "${CMAKE_MATCH_2} ${CMAKE_MATCH_1}")
endforeach()
list(LENGTH expected count)
if(NOT count EQUAL 7)
  message(FATAL_ERROR "${DEF}: ${count} exports")
endif()

# "[Ordinal/Name Pointer] Table" lines: "[   5] DCANALYZECIRCUIT", the
# ordinal less the ordinal base.
pe_dump(${DLL} dump)
string(REGEX MATCH "Ordinal Base[ \t]+([0-9]+)" _ "${dump}")
set(base ${CMAKE_MATCH_1})
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[^\n]*\n)*)" _ "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" rows "${CMAKE_MATCH_1}")
set(exports)
foreach(row IN LISTS rows)
  string(REGEX MATCH "^\\[ *([0-9]+)\\] (.+)$" _ "${row}")
  math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
  list(APPEND exports "${ordinal} ${CMAKE_MATCH_2}")
endforeach()
list(SORT exports)
list(SORT expected)
if(NOT exports STREQUAL expected)
  message(FATAL_ERROR "exports of ${DLL}: ${exports}\nexpected: ${expected}")
endif()

foreach(binary IN ITEMS ${DLL} ${HOST} ${PROGRAMS})
  pe_dump(${binary} dump)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(TOUPPER "${import}" name)
    if(NOT name MATCHES "^DLL NAME: (KERNEL32|USER32|COMDLG32|MSVCRT|ZOLMET30)\\.DLL$")
      message(FATAL_ERROR "${binary} imports ${import}")
    endif()
  endforeach()
endforeach()

pe_dump(${HOST} dump)
string(REPLACE "ZOLMET30.dll" "ZOLMET30.DLL" dump "${dump}")
string(REGEX MATCH "DLL Name: ZOLMET30.DLL\n[^\n]*\n(([ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_0-9@]+\n)*)"
       _ "${dump}")
string(REGEX MATCHALL "[A-Za-z_0-9@]+\n" names "${CMAKE_MATCH_1}")
string(REPLACE "\n" "" names "${names}")
list(SORT names)
if(NOT names STREQUAL "CLOSESESSION;DCANALYZECIRCUIT;INITSESSION")
  message(FATAL_ERROR "${HOST} imports from ZOLMET30.DLL: ${names}")
endif()
