# zolmet.exe under wine writes the reports of the goldens, in CR LF lines,
# to standard output and to a file.
#   cmake "-DRUN=wine-run.sh;DIR;zolmet.exe" -DGOLDEN=tests/golden -DOUT=report -P cli.cmake
# The files are compared as hexadecimal, one byte a word: CMake's text
# strings would not keep the carriage returns.
function(bytes_of path out)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

foreach(run IN ITEMS "dc;full_rlc;dc" "ac;full_ladder;ac-60")
  list(GET run 0 kind)
  list(GET run 1 name)
  list(GET run 2 mode)
  set(freq)
  if(kind STREQUAL "ac")
    string(REPLACE "ac-" "" freq ${mode})
  endif()
  bytes_of(${GOLDEN}/${name}.${mode}.out expected)
  string(REPLACE "0a " "0d 0a " expected "${expected}")
  foreach(report IN ITEMS - ${OUT})
    file(REMOVE ${OUT})
    if(report STREQUAL "-")
      execute_process(COMMAND ${RUN} ${kind} ${GOLDEN}/${name}.cir - ${freq}
                      OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
    else()
      execute_process(COMMAND ${RUN} ${kind} ${GOLDEN}/${name}.cir ${OUT} ${freq}
                      RESULT_VARIABLE status)
    endif()
    bytes_of(${OUT} out)
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
      message(FATAL_ERROR "zolmet ${kind} ${name} ${report}: status ${status}, report bytes:\n"
                          "${out}\nexpected:\n${expected}")
    endif()
  endforeach()
endforeach()

# Names of one file that differ only in case or in / against \ are one
# output, whether the file exists yet or not: the run is refused (exit 2)
# and nothing is written.
set(dir ${OUT}.names)
foreach(names IN ITEMS "x.txt;X.TXT;new" "x.txt;X.TXT;old" "sub/x.txt;SUB\\x.txt;new" "sub\\x.txt;sub/X.txt;old")
  list(GET names 0 report)
  list(GET names 1 json)
  list(GET names 2 before)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/sub)
  if(before STREQUAL "old")
    file(WRITE ${dir}/x.txt "kept\n")
    file(WRITE ${dir}/sub/x.txt "kept\n")
  endif()
  execute_process(COMMAND ${RUN} dc ${GOLDEN}/full_rlc.cir ${report} --json ${json}
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE status ERROR_VARIABLE err)
  set(left "")
  foreach(file x.txt sub/x.txt)
    if(EXISTS ${dir}/${file})
      file(READ ${dir}/${file} content)
      string(APPEND left "${file}: ${content}")
    endif()
  endforeach()
  set(expected "")
  if(before STREQUAL "old")
    set(expected "x.txt: kept\nsub/x.txt: kept\n")
  endif()
  if(NOT status EQUAL 2 OR NOT err MATCHES "need a file each" OR NOT left STREQUAL expected)
    message(FATAL_ERROR "zolmet dc CIRCUIT ${report} --json ${json} (${before} file): status ${status}, "
                        "stderr:\n${err}\nfiles left:\n${left}")
  endif()
endforeach()

# A short (8.3) name is one more name of the same file, for a file that
# exists and for a folder of a file still to be made: refused (exit 2),
# nothing written. The short names are the ones the system gives (dir /x).
list(GET RUN 0 wine_run)
list(GET RUN 1 wine_dir)
set(dir ${OUT}.short)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/longdirectory)
file(WRITE ${dir}/longfilename.txt "kept\n")
execute_process(COMMAND ${wine_run} ${wine_dir} cmd /c dir /x WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE listing)
string(REGEX MATCH "([^ \r\n]+~[^ \r\n]+) +longfilename\\.txt" found "${listing}")
set(short_file ${CMAKE_MATCH_1})
string(REGEX MATCH "([^ \r\n]+~[^ \r\n]+) +longdirectory" found "${listing}")
set(short_dir ${CMAKE_MATCH_1})
if(short_file STREQUAL "" OR short_dir STREQUAL "")
  message(FATAL_ERROR "no short names in the listing:\n${listing}")
endif()
foreach(names IN ITEMS "longfilename.txt;${short_file}" "longdirectory/new.txt;${short_dir}\\NEW.TXT")
  list(GET names 0 report)
  list(GET names 1 json)
  execute_process(COMMAND ${RUN} dc ${GOLDEN}/full_rlc.cir ${report} --json ${json}
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE status ERROR_VARIABLE err)
  file(READ ${dir}/longfilename.txt kept)
  file(GLOB made RELATIVE ${dir} ${dir}/longdirectory/*)
  if(NOT status EQUAL 2 OR NOT err MATCHES "need a file each" OR NOT kept STREQUAL "kept\n" OR made)
    message(FATAL_ERROR "zolmet dc CIRCUIT ${report} --json ${json}: status ${status}, stderr:\n${err}\n"
                        "longfilename.txt: ${kept}, made: ${made}")
  endif()
endforeach()

# Standard output that the Windows shell has redirected to a file is that
# file by every name, and the description in another case is the
# description: each line is refused (exit 2) with its message, out.txt stays
# empty and the description as it was. The tool runs from the folder, as
# cmd finds it there.
list(GET RUN 2 tool)
set(dir ${OUT}.stdout)
foreach(case IN ITEMS "zolmet.exe dc full_rlc.cir - --json OUT.TXT > out.txt|need a file each"
                      "zolmet.exe dc full_rlc.cir .\\OUT.txt --json - > out.txt|need a file each"
                      "zolmet.exe draw full_rlc.cir - >> FULL_RLC.CIR|standard output is the circuit description"
                      "zolmet.exe draw full_rlc.cir FULL_RLC.CIR|is the circuit description"
                      "zolmet.exe spice full_rlc.cir -o Full_Rlc.Cir|is the circuit description")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 line)
  list(GET case 1 message)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(COPY ${tool} ${GOLDEN}/full_rlc.cir DESTINATION ${dir})
  file(WRITE ${dir}/out.txt "")
  execute_process(COMMAND ${wine_run} ${wine_dir} cmd /c ${line}
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE status ERROR_VARIABLE err)
  file(READ ${dir}/out.txt out)
  file(READ ${dir}/full_rlc.cir description)
  file(READ ${GOLDEN}/full_rlc.cir original)
  if(NOT status EQUAL 2 OR NOT err MATCHES "${message}" OR NOT out STREQUAL "" OR NOT description STREQUAL original)
    message(FATAL_ERROR "cmd /c ${line}: status ${status}, stderr:\n${err}\nout.txt:\n${out}")
  endif()
endforeach()
