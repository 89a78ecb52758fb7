# Compiles FormSource.cpp once per case as a form's source is compiled (without
# QUARVEL_RECORDS_WRITER): the reading case must compile, so a failure of the
# others is theirs and not the command's; each of the others must fail.
set(cases WRITABLE_HEADER WRITE_PRIMITIVES UNIT_OF_WORK_ON_THE_READER STRUCTURE_ON_THE_READER
    CONNECTION_FROM_THE_READER READER_REBOUND WRITABLE_DECLARED_BY_HAND)
function(compile case result)
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SRC}/src -I${SRC}/src/platform -DCASE_${case}
                            ${CMAKE_CURRENT_LIST_DIR}/FormSource.cpp
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    set(${result} ${rc} PARENT_SCOPE)
    set(last_error "${err}" PARENT_SCOPE)
endfunction()
compile(READS rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a form's read through gcnDatabase does not compile:\n${last_error}")
endif()
set(compiled "")
foreach(case IN LISTS cases)
    compile(${case} rc)
    if(rc EQUAL 0)
        list(APPEND compiled ${case})
    endif()
endforeach()
if(compiled)
    message(FATAL_ERROR "a form's source compiles reaching for the records: ${compiled}")
endif()
