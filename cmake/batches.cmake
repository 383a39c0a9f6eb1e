# Batches: the files of a folder compiled a few at a time as one. Most of a file's time goes to the inline functions and
# templates that its headers bring, the records' tables above all, and every file compiled them again; a batch
# compiles them once for all of its files. A batch is a file in <build>/batches that includes its sources by their path
# from the top of the tree, so that it reads the same in every checkout and the checkouts share the compiler cache.
#
# What a file declares at file scope, in an unnamed namespace or not, the later files of its batch see. So two files
# that declare one name at file scope (a constant, a helper, an alias) are never put in one batch, which also keeps a
# helper of one file from quietly becoming an overload of another's, nor are files whose using-directives differ.
# The names are read when the build is configured: a file that comes to declare a name of a batch mate fails to
# compile until the build is configured again (`touch CMakeLists.txt`).

option(QUILLMERE_BATCHES "Compile the files of a folder a few at a time as one" ON)
set(BATCH_SIZE 8 CACHE STRING "The most files in one batch")

# Sets `names` to the names that the file declares at file scope and `directives` to its using-directives. These lines
# begin at the first column, since clang-format indents nothing in a namespace.
function(file_scope_names names directives file)
    file(READ ${file} text)
    # Semicolons and brackets would split or join CMake's list items.
    string(REGEX REPLACE "[][;]" "," text "\n${text}")
    string(REGEX MATCHALL "\n[A-Za-z_][^\n]*" lines "${text}")
    set(found "")
    set(used "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "//.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line MATCHES "^using namespace ([A-Za-z0-9_:]+)")
            list(APPEND used ${CMAKE_MATCH_1})
        elseif(line MATCHES "^using ([A-Za-z_][A-Za-z0-9_]*) *=")
            list(APPEND found ${CMAKE_MATCH_1})
        elseif(line MATCHES "^using ([A-Za-z0-9_:]*::[A-Za-z_][A-Za-z0-9_]*) *,")
            list(APPEND found ${CMAKE_MATCH_1})  # qualified
        elseif(line MATCHES "^(namespace|template|extern|typedef|public|private|protected)([^A-Za-z0-9_]|$)")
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
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    list(SORT used)
    list(REMOVE_DUPLICATES used)
    set(${names} ${found} PARENT_SCOPE)
    set(${directives} "${used}" PARENT_SCOPE)
endfunction()

# Sets `result` to the sources of the object library `name` as batches, each file in the first batch that has room
# and declares none of its names. A batch of one is the source itself.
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
    foreach(source IN LISTS ARGN)
        file_scope_names(names directives ${PROJECT_SOURCE_DIR}/${source})
        set(batch 0)
        set(chosen 0)
        while(chosen EQUAL 0 AND batch LESS batches)
            math(EXPR batch "${batch} + 1")
            list(LENGTH files_${batch} size)
            if(size LESS most AND "${directives}" STREQUAL "${directives_${batch}}")
                set(chosen ${batch})
                foreach(declared IN LISTS names)
                    # Two using-declarations of one name may share, as long as they name the same thing.
                    string(REGEX REPLACE ".*::" "" plain "${declared}")
                    if(plain IN_LIST names_${batch} AND NOT declared IN_LIST taken_${batch})
                        set(chosen 0)
                        break()
                    endif()
                endforeach()
            endif()
        endwhile()
        if(chosen EQUAL 0)
            math(EXPR batches "${batches} + 1")
            set(chosen ${batches})
            set(directives_${chosen} "${directives}")
        endif()
        list(APPEND files_${chosen} ${source})
        foreach(declared IN LISTS names)
            if(declared MATCHES "::")
                list(APPEND taken_${chosen} ${declared})
            endif()
            string(REGEX REPLACE ".*::" "" plain "${declared}")
            list(APPEND names_${chosen} ${plain})
        endforeach()
    endforeach()

    set(sources "")
    foreach(batch RANGE 1 ${batches})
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
        list(APPEND sources ${file})
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
