# libzolmet30.so exports exactly the seven functions of ZOLMET30.h; neither
# it nor the command-line tool holds a copy of its own of the message box
# service (their boxes go through the platform library, shared by the host).
#   cmake -DNM=nm -DLIBRARY=libzolmet30.so -DCLI=zolmet -P host_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -D failed on ${LIBRARY}")
endif()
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

foreach(binary IN ITEMS ${LIBRARY} ${CLI})
  execute_process(COMMAND ${NM} -C --defined-only ${binary}
                  OUTPUT_VARIABLE all RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${binary}")
  endif()
  if(all MATCHES "zolmet::show_message_box")
    message(FATAL_ERROR "${binary} holds its own copy of the message box service")
  endif()
endforeach()
