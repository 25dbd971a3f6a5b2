# Turns the engine extension's tables (data/ng/*.tsv) into C++ rows, so that the
# command table and the names are the data itself, never retyped:
#
#   cmake -DDATA_DIR=<folder of the .tsv files> -DOUTPUT=<file.inc> -P GenerateTables.cmake
#
# The output defines kCommandRows (commands.tsv), kConstantRows (constants.tsv),
# kSlotRows and kStaticRows (objects.tsv), in file order. A table that does not look as
# expected (header, column count, a kind or a number this script does not know) stops
# the build with the file and line, rather than compiling a wrong table.
cmake_minimum_required(VERSION 3.25)

if(NOT DATA_DIR OR NOT OUTPUT)
    message(FATAL_ERROR "GenerateTables.cmake needs -DDATA_DIR=... and -DOUTPUT=...")
endif()

# The lines of a table after its header, which must be `header`. Tabs become list
# separators, so each line is a list of its fields (no field holds a ';').
function(read_table name header out)
    set(path "${DATA_DIR}/${name}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${path} is missing: the extension's tables are needed to build")
    endif()
    file(STRINGS "${path}" lines)
    list(POP_FRONT lines first)
    if(NOT first STREQUAL header)
        message(FATAL_ERROR "${path}: unexpected header '${first}'")
    endif()
    foreach(line IN LISTS lines)
        if(line MATCHES ";")
            message(FATAL_ERROR "${path}: a ';' in '${line}'")
        endif()
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(split_fields line count path out)
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields n)
    if(NOT n EQUAL count)
        message(FATAL_ERROR "${path}: ${n} fields instead of ${count} in '${line}'")
    endif()
    set(${out} "${fields}" PARENT_SCOPE)
endfunction()

function(check_name name path)
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "${path}: '${name}' is not a name")
    endif()
endfunction()

function(check_number value path)
    if(NOT value MATCHES "^-?[0-9]+$")
        message(FATAL_ERROR "${path}: '${value}' is not a decimal number")
    endif()
endfunction()

# "$0010" -> "0x0010"; "" -> "0x0000".
function(bits_of text path out)
    if(text STREQUAL "")
        set(${out} "0x0000" PARENT_SCOPE)
    elseif(text MATCHES "^\\$([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
        set(${out} "0x${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        message(FATAL_ERROR "${path}: '${text}' is not a $hhhh bit")
    endif()
endfunction()

set(known_kinds Bool Word Slot Long String Array ArrayLong ArrayNybble)
set(max_arguments 15) # kMaxArguments in CommandTable.h

# ---- commands.tsv: code, word, max per section, options only, kinds, on/off bits
set(path "${DATA_DIR}/commands.tsv")
read_table(commands.tsv "code\tword\tmax_per_section\toptions_only\targuments\tbool_bits" rows)
set(commands "")
foreach(row IN LISTS rows)
    split_fields("${row}" 6 "${path}" f)
    list(GET f 0 code)
    list(GET f 1 word)
    list(GET f 2 max)
    list(GET f 3 options)
    list(GET f 4 kinds)
    list(GET f 5 bits)
    check_number("${code}" "${path}")
    check_number("${max}" "${path}")
    if(code LESS 0 OR code GREATER 255)
        message(FATAL_ERROR "${path}: code ${code} does not fit a command header")
    endif()
    if(NOT word MATCHES "^[A-Za-z]+=$")
        message(FATAL_ERROR "${path}: '${word}' is not a command word")
    endif()
    if(options STREQUAL "yes")
        set(options true)
    elseif(options STREQUAL "no")
        set(options false)
    else()
        message(FATAL_ERROR "${path}: options_only '${options}' is neither yes nor no")
    endif()
    string(REPLACE ":" ";" kind_list "${kinds}")
    list(LENGTH kind_list kind_count)
    if(kind_count GREATER max_arguments)
        message(FATAL_ERROR "${path}: ${word} has more than ${max_arguments} arguments")
    endif()
    set(cpp_kinds "")
    set(index 0)
    foreach(kind IN LISTS kind_list)
        if(NOT kind IN_LIST known_kinds)
            message(FATAL_ERROR "${path}: unknown argument kind '${kind}' of ${word}")
        endif()
        math(EXPR index "${index} + 1")
        # An array takes every remaining word, so it can only be the last argument.
        if(kind MATCHES "^Array" AND NOT index EQUAL kind_count)
            message(FATAL_ERROR "${path}: ${word} has an array before its last argument")
        endif()
        list(APPEND cpp_kinds "ArgKind::${kind}")
    endforeach()
    list(JOIN cpp_kinds ", " cpp_kinds)
    # On/off commands (code 0, one Bool) name the bit that ENABLED sets and, after a
    # comma, the one that DISABLED sets.
    set(enabled "0x0000")
    set(disabled "0x0000")
    if(code EQUAL 0)
        if(NOT kinds STREQUAL "Bool")
            message(FATAL_ERROR "${path}: ${word} has code 0 but is no on/off command")
        endif()
        string(REPLACE "," ";" bit_list "${bits}")
        list(LENGTH bit_list bit_count)
        if(bit_count LESS 1 OR bit_count GREATER 2)
            message(FATAL_ERROR "${path}: ${word} needs one or two bits, has '${bits}'")
        endif()
        list(GET bit_list 0 first_bit)
        bits_of("${first_bit}" "${path}" enabled)
        if(bit_count EQUAL 2)
            list(GET bit_list 1 second_bit)
            bits_of("${second_bit}" "${path}" disabled)
        endif()
    elseif(NOT bits STREQUAL "" OR kinds MATCHES "Bool")
        message(FATAL_ERROR "${path}: ${word} has a code and on/off bits")
    endif()
    string(APPEND commands "    {${code}, \"${word}\", ${max}, ${options}, ${kind_count}, "
                           "{${cpp_kinds}}, ${enabled}, ${disabled}},\n")
endforeach()

# ---- constants.tsv: name, value
set(path "${DATA_DIR}/constants.tsv")
read_table(constants.tsv "name\tvalue" rows)
set(constants "")
foreach(row IN LISTS rows)
    split_fields("${row}" 2 "${path}" f)
    list(GET f 0 name)
    list(GET f 1 value)
    check_name("${name}" "${path}")
    check_number("${value}" "${path}")
    string(APPEND constants "    {\"${name}\", ${value}},\n")
endforeach()

# ---- objects.tsv: enumeration (slot or static), name, value
set(path "${DATA_DIR}/objects.tsv")
read_table(objects.tsv "enumeration\tname\tvalue" rows)
set(slots "")
set(statics "")
foreach(row IN LISTS rows)
    split_fields("${row}" 3 "${path}" f)
    list(GET f 0 enumeration)
    list(GET f 1 name)
    list(GET f 2 value)
    check_name("${name}" "${path}")
    check_number("${value}" "${path}")
    if(enumeration STREQUAL "slot")
        string(APPEND slots "    {\"${name}\", ${value}},\n")
    elseif(enumeration STREQUAL "static")
        string(APPEND statics "    {\"${name}\", ${value}},\n")
    else()
        message(FATAL_ERROR "${path}: unknown enumeration '${enumeration}'")
    endif()
endforeach()

set(text "// Generated by src/ng/GenerateTables.cmake from data/ng/*.tsv: edit those, not this.

inline constexpr CommandRow kCommandRows[] = {
${commands}};

inline constexpr NamedValue kConstantRows[] = {
${constants}};

inline constexpr NamedValue kSlotRows[] = {
${slots}};

inline constexpr NamedValue kStaticRows[] = {
${statics}};
")
file(WRITE "${OUTPUT}" "${text}")
