# libzolmet30.so exports exactly the seven functions of ZOLMET30.h and holds
# no copy of its own of the message box service (its boxes go through the
# platform library, shared with the host). The command-line tool carries
# the module, the analysis and the platform layer itself: it loads none of
# the project's libraries, which would bring second copies of them.
#   cmake -DNM=nm -DOBJDUMP=objdump -DLIBRARY=libzolmet30.so -DCLI=zolmet -P host_exports.cmake

# The output of a command that must succeed.
function(output_of variable)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

output_of(dynamic ${NM} -D --defined-only ${LIBRARY})
string(REGEX MATCHALL "[^\n]+" lines "${dynamic}")
set(exports)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-f]+ T ([A-Za-z_0-9]+)$")
    message(FATAL_ERROR "not an exported function: ${line}")
  endif()
  list(APPEND exports ${CMAKE_MATCH_1})
endforeach()
list(SORT exports)
set(expected ACANALYZECIRCUIT CLOSESESSION DCANALYZECIRCUIT INITSESSION OPENFILE SAVEFILE WEP)
if(NOT exports STREQUAL expected)
  message(FATAL_ERROR "exports: ${exports}\nexpected: ${expected}")
endif()

output_of(all ${NM} -C --defined-only ${LIBRARY})
if(all MATCHES "zolmet::show_message_box")
  message(FATAL_ERROR "${LIBRARY} holds its own copy of the message box service")
endif()

output_of(headers ${OBJDUMP} -p ${CLI})
if(headers MATCHES "NEEDED +(libzolmet[^\n]*)")
  message(FATAL_ERROR "${CLI} loads ${CMAKE_MATCH_1}")
endif()
