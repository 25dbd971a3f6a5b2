# Cross-compiles the program for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# The Qt-free parts (script core, text compiler, quillmark-script and their tests) need
# nothing else; the editor and its tests link the Qt that scripts/build-qt-mingw.sh
# builds from Debian's source, found in QUILLMARK_QT_MINGW_PREFIX (or the environment
# variable of that name, or where the script puts it for the host Qt's version).
# Our executables carry libgcc, libstdc++ and winpthread inside them, so
# quillmark-script.exe needs only the DLLs Windows itself has; Qt's DLLs use the DLLs of
# the same runtime, which ship beside them.
# The tests run under Wine, through cmake/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_AR ${_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Qt for MinGW, built from the same version as the host Qt whose tools (moc, uic, rcc)
# the build runs.
if(NOT QUILLMARK_QT_MINGW_PREFIX AND DEFINED ENV{QUILLMARK_QT_MINGW_PREFIX})
    set(QUILLMARK_QT_MINGW_PREFIX "$ENV{QUILLMARK_QT_MINGW_PREFIX}")
endif()
set(_host_qt_version /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6ConfigVersionImpl.cmake)
if(NOT QUILLMARK_QT_MINGW_PREFIX AND EXISTS ${_host_qt_version})
    file(STRINGS ${_host_qt_version} _version REGEX "^set\\(PACKAGE_VERSION ")
    string(REGEX MATCH "[0-9.]+" _version "${_version}")
    set(_cache "$ENV{XDG_CACHE_HOME}")
    if(NOT _cache)
        set(_cache "$ENV{HOME}/.cache")
    endif()
    foreach(_candidate /opt/quillmark-qt-mingw-${_version}
                       ${_cache}/quillmark/qt-mingw-${_version})
        if(EXISTS ${_candidate}/quillmark-qt-recipe)
            set(QUILLMARK_QT_MINGW_PREFIX ${_candidate})
            break()
        endif()
    endforeach()
endif()
set(QUILLMARK_QT_MINGW_PREFIX "${QUILLMARK_QT_MINGW_PREFIX}"
    CACHE PATH "Qt for MinGW-w64, as scripts/build-qt-mingw.sh builds it")
if(QUILLMARK_QT_MINGW_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${QUILLMARK_QT_MINGW_PREFIX})
    list(APPEND CMAKE_PREFIX_PATH ${QUILLMARK_QT_MINGW_PREFIX})
    set(QT_HOST_PATH /usr CACHE PATH "The host Qt, whose tools the build runs")
endif()

# The DLLs of the MinGW runtime that Qt's DLLs import, as the compiler finds them.
set(QUILLMARK_MINGW_RUNTIME_DLLS)
set(_dll_folders)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_path(NORMAL_PATH _path)
    list(APPEND QUILLMARK_MINGW_RUNTIME_DLLS ${_path})
    cmake_path(GET _path PARENT_PATH _folder)
    list(APPEND _dll_folders ${_folder})
endforeach()

# Wine runs the tests, with its own prefix inside the build tree; they find Qt's DLLs
# and those of the MinGW runtime where they were built.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
if(QUILLMARK_QT_MINGW_PREFIX)
    list(REMOVE_DUPLICATES _dll_folders)
    string(REPLACE ";" ":" _dll_folders "${QUILLMARK_QT_MINGW_PREFIX}/bin;${_dll_folders}")
    set(CMAKE_CROSSCOMPILING_EMULATOR env "QUILLMARK_WINE_DLL_PATH=${_dll_folders}"
                                      ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
