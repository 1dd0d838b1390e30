# Helpers shared by the project's own targets: warnings, and one glob per source folder.

add_library(corvel_warnings INTERFACE)
target_compile_options(corvel_warnings INTERFACE -Wall -Wextra)

# corvel_sources(<var> <folder>...): every .cpp and .h directly inside the folders, re-globbed at build time.
function(corvel_sources out)
    set(_files)
    foreach(_dir IN LISTS ARGN)
        file(GLOB _found CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
        list(APPEND _files ${_found})
    endforeach()
    list(SORT _files)
    # A library whose folders hold no source yet still builds, from one empty file.
    set(_cpp ${_files})
    list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
    if(NOT _cpp)
        set(_empty "${CMAKE_BINARY_DIR}/corvel-empty.cpp")
        if(NOT EXISTS "${_empty}")
            file(WRITE "${_empty}" "// Stands in for a source folder that holds no file yet.\n")
        endif()
        list(APPEND _files "${_empty}")
    endif()
    set(${out} ${_files} PARENT_SCOPE)
endfunction()

# Every source file listed by a project target, written to one file for the orphan check.
set(CORVEL_SOURCE_LIST "${CMAKE_BINARY_DIR}/corvel-sources.txt" CACHE INTERNAL "")
file(WRITE "${CORVEL_SOURCE_LIST}" "")
function(corvel_record_sources)
    foreach(_f IN LISTS ARGN)
        file(APPEND "${CORVEL_SOURCE_LIST}" "${_f}\n")
    endforeach()
endfunction()
