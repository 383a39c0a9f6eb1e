# Batches: the files of a folder compiled a few at a time as one. Most of a file's time goes to the inline functions and
# templates that its headers bring, the records' tables above all, and every file compiled them again; a batch
# compiles them once for all of its files. A batch is a file in <build>/batches that includes its sources by their path
# from the top of the tree, so that it reads the same in every checkout and the checkouts share the compiler cache.
#
# What a file declares at file scope, in an unnamed namespace or not, the later files of its batch see. So two files
# that declare one name at file scope (a constant, a helper, an alias) are never put in one batch, which also keeps a
# helper of one file from quietly becoming an overload of another's, nor are files whose using-directives differ. A
# file that defines or undefines a macro, or holds a pragma, is compiled alone: a macro defined before an include
# would come too late for a header that a batch mate included first, and one defined later would reach the files after.
#
# The files are grouped when the build is configured, and each batch reads its files again before it is compiled: when
# an edit makes a file clash with a batch mate, that batch fails with a message that names both, and the next build
# configures again and puts them apart. This file is also that check, run as a script: cmake -DBATCH=FILE -P batches.cmake.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Reads what decides a file's batch: sets `<prefix>_names` to the names that it declares at file scope,
# `<prefix>_directives` to its using-directives, and `<prefix>_alone` to why it must be compiled alone, if it must.
# The lines read begin at the first column, since clang-format indents nothing in a namespace.
function(read_source prefix file)
    file(READ ${file} text)
    set(alone "")
    if("\n${text}" MATCHES "\n[ \t]*#[ \t]*(define|undef|pragma)[^A-Za-z0-9_]")
        set(alone "it has a #${CMAKE_MATCH_1}")
    endif()
    # Attributes say nothing of the name; semicolons and brackets would split or join CMake's list items.
    string(REGEX REPLACE "\\[\\[[^]]*\\]\\] *" "" text "\n${text}")
    string(REGEX REPLACE "[][;]" "," text "${text}")
    string(REGEX MATCHALL "\n[A-Za-z_][^\n]*" lines "${text}")
    set(found "")
    set(used "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "//.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line MATCHES "^template *<")
            # The declaration after the template's parameters, if it is on the same line.
            while(line MATCHES "<[^<>]*>")
                string(REGEX REPLACE "<[^<>]*>" "" line "${line}")
            endwhile()
            string(REGEX REPLACE "^template *" "" line "${line}")
        endif()
        if(line MATCHES "^using namespace ([A-Za-z0-9_:]+)")
            list(APPEND used ${CMAKE_MATCH_1})
        elseif(line MATCHES "^using ([A-Za-z_][A-Za-z0-9_]*) *=")
            list(APPEND found ${CMAKE_MATCH_1})
        elseif(line MATCHES "^using ([A-Za-z0-9_:]*::[A-Za-z_][A-Za-z0-9_]*) *,")
            list(APPEND found ${CMAKE_MATCH_1})  # qualified
        elseif(line MATCHES "^(namespace|template|extern|typedef|public|private|protected|static_assert)([^A-Za-z0-9_]|$)")
        elseif(line MATCHES "^(struct|class|union|enum)[^,=({]*,$")  # a declaration of one defined elsewhere
        elseif(line MATCHES "^(struct|class|union|enum|enum class|enum struct) +([A-Za-z_][A-Za-z0-9_]*) *(final *)?(:[^:]|{|$)")
            list(APPEND found ${CMAKE_MATCH_2})
        elseif(NOT line MATCHES "operator")
            # A variable or function: the last name before its initialiser or parameters, unless it is qualified.
            string(REGEX REPLACE "[={].*" "" head "${line}")
            while(head MATCHES "<[^<>]*>")
                string(REGEX REPLACE "<[^<>]*>" "" head "${head}")
            endwhile()
            string(REGEX REPLACE "[(,].*" "" head "${head}")
            string(STRIP "${head}" head)
            if(head MATCHES "[A-Za-z0-9_&*>)] +[&*]*([A-Za-z_][A-Za-z0-9_]*)$")
                list(APPEND found ${CMAKE_MATCH_1})
                # More declarators on the line: `constexpr Pixel kRed{…}, kGreen{…}`.
                string(REGEX MATCHALL ", *[A-Za-z_][A-Za-z0-9_]* *[{=]" more "${line}")
                foreach(declarator IN LISTS more)
                    string(REGEX REPLACE "[^A-Za-z0-9_]" "" declarator "${declarator}")
                    list(APPEND found ${declarator})
                endforeach()
            elseif(head MATCHES "^([A-Za-z_][A-Za-z0-9_]*)$" AND line MATCHES "^[A-Za-z_][A-Za-z0-9_]* *\\("
                   AND NOT head MATCHES "^[A-Z0-9_]+$")
                # A function whose result type stands on the line above; a name in capitals is a macro's.
                list(APPEND found ${head})
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    list(SORT used)
    list(REMOVE_DUPLICATES used)
    set(${prefix}_names "${found}" PARENT_SCOPE)
    set(${prefix}_directives "${used}" PARENT_SCOPE)
    set(${prefix}_alone "${alone}" PARENT_SCOPE)
endfunction()

# Sets `clash` to why a file that `read_source` read as `prefix` cannot join a batch whose files declare the plain
# names `names` and the qualified `taken`, and use the using-directives `directives`; to nothing if it can.
function(batch_clash clash prefix names taken directives)
    set(${clash} "" PARENT_SCOPE)
    if(NOT "${${prefix}_directives}" STREQUAL "${directives}")
        set(${clash} "their using-directives differ" PARENT_SCOPE)
        return()
    endif()
    foreach(declared IN LISTS ${prefix}_names)
        # Two using-declarations of one name may share, as long as they name the same thing.
        string(REGEX REPLACE ".*::" "" plain "${declared}")
        if(plain IN_LIST names AND NOT declared IN_LIST taken)
            set(${clash} "both declare `${plain}` at file scope" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Appends the names of the file read as `prefix` to the lists `names` and `taken` of its batch.
macro(batch_add names taken prefix)
    foreach(declared IN LISTS ${prefix}_names)
        if(declared MATCHES "::")
            list(APPEND ${taken} ${declared})
        endif()
        string(REGEX REPLACE ".*::" "" plain "${declared}")
        list(APPEND ${names} ${plain})
    endforeach()
endmacro()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED BATCH)
    # The check before a batch is compiled. ROOT is the top of the tree, REGROUP a file that the build configures
    # again after.
    file(STRINGS ${BATCH} sources REGEX "^#include \"")
    list(TRANSFORM sources REPLACE "^#include \"(.*)\"$" "\\1")
    set(earlier "")
    foreach(source IN LISTS sources)
        read_source(this ${ROOT}/${source})
        set(problem "")
        if(this_alone)
            set(problem "${source} is compiled with the other files of ${BATCH}, but ${this_alone}")
        endif()
        foreach(mate IN LISTS earlier)
            if(NOT problem)
                batch_clash(clash this "${names_${mate}}" "${taken_${mate}}" "${directives_${mate}}")
                if(clash)
                    set(problem "${mate} and ${source}, which are compiled as one, ${clash}")
                endif()
            endif()
        endforeach()
        if(problem)
            file(TOUCH ${REGROUP})
            message(FATAL_ERROR "${problem}. The next build groups the files again.")
        endif()
        set(names_${source} "")
        set(taken_${source} "")
        set(directives_${source} "${this_directives}")
        batch_add(names_${source} taken_${source} this)
        list(APPEND earlier ${source})
    endforeach()
    file(TOUCH ${BATCH}.checked)
    return()
elseif(CMAKE_SCRIPT_MODE_FILE)
    return()  # included by a script for its functions
endif()

option(QUILLMERE_BATCHES "Compile the files of a folder a few at a time as one" ON)
set(BATCH_SIZE 8 CACHE STRING "The most files in one batch")
set(BATCH_REGROUP ${PROJECT_BINARY_DIR}/batches/regroup)
if(NOT EXISTS ${BATCH_REGROUP})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/batches)
    file(TOUCH ${BATCH_REGROUP})
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BATCH_REGROUP})

# Sets `result` to the sources of the object library `name` as batches, each file in the first batch that has room
# and with which it does not clash. A batch of one is the source itself.
function(batch_sources result name)
    list(LENGTH ARGN count)
    if(NOT QUILLMERE_BATCHES OR count LESS 2)
        set(${result} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    # Batches of even sizes.
    math(EXPR wanted "(${count} + ${BATCH_SIZE} - 1) / ${BATCH_SIZE}")
    math(EXPR most "(${count} + ${wanted} - 1) / ${wanted}")
    set(batches 0)
    set(sources "")
    foreach(source IN LISTS ARGN)
        read_source(this ${PROJECT_SOURCE_DIR}/${source})
        if(this_alone)
            list(APPEND sources ${source})
            continue()
        endif()
        set(batch 0)
        set(chosen 0)
        while(chosen EQUAL 0 AND batch LESS batches)
            math(EXPR batch "${batch} + 1")
            list(LENGTH files_${batch} size)
            if(size LESS most)
                batch_clash(clash this "${names_${batch}}" "${taken_${batch}}" "${directives_${batch}}")
                if(NOT clash)
                    set(chosen ${batch})
                endif()
            endif()
        endwhile()
        if(chosen EQUAL 0)
            math(EXPR batches "${batches} + 1")
            set(chosen ${batches})
            set(directives_${chosen} "${this_directives}")
            set(names_${chosen} "")
            set(taken_${chosen} "")
        endif()
        list(APPEND files_${chosen} ${source})
        batch_add(names_${chosen} taken_${chosen} this)
    endforeach()

    set(batch 0)
    while(batch LESS batches)
        math(EXPR batch "${batch} + 1")
        list(LENGTH files_${batch} size)
        if(size EQUAL 1)
            list(APPEND sources ${files_${batch}})
            continue()
        endif()
        set(content "")
        foreach(source IN LISTS files_${batch})
            string(APPEND content "#include \"${source}\"\n")
        endforeach()
        set(file ${PROJECT_BINARY_DIR}/batches/${name}_${batch}.cpp)
        # Written only when it changes, so that configuring again compiles nothing.
        file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
        set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS "-iquote;${PROJECT_SOURCE_DIR}")
        set(included ${files_${batch}})
        list(TRANSFORM included PREPEND ${PROJECT_SOURCE_DIR}/)
        add_custom_command(OUTPUT ${file}.checked
            COMMAND ${CMAKE_COMMAND} -DBATCH=${file} -DROOT=${PROJECT_SOURCE_DIR} -DREGROUP=${BATCH_REGROUP}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            DEPENDS ${file} ${included} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            COMMENT "Checking that the files of ${name}_${batch}.cpp can be compiled as one" VERBATIM)
        # A source of the library, so that every file of the library is compiled after the check.
        list(APPEND sources ${file} ${file}.checked)
    endwhile()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
