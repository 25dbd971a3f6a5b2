# One INTERFACE target that every library and executable of the project links:
# it carries the warning set and, when asked for, the sanitizers.
add_library(quillmark_options INTERFACE)
add_library(quillmark::options ALIAS quillmark_options)

target_compile_features(quillmark_options INTERFACE cxx_std_20)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(quillmark_options INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wold-style-cast -Wnon-virtual-dtor)
    if(QUILLMARK_WERROR)
        target_compile_options(quillmark_options INTERFACE -Werror)
    endif()
    # The fuzz targets steer by the coverage of the libraries they link, so those are
    # instrumented too (the fuzzer's own runtime is linked by the targets alone).
    if(QUILLMARK_FUZZ)
        target_compile_options(quillmark_options INTERFACE -fsanitize=fuzzer-no-link)
    endif()
    if(QUILLMARK_SANITIZE)
        set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
        target_compile_options(quillmark_options INTERFACE ${_sanitizers})
        target_link_options(quillmark_options INTERFACE ${_sanitizers})
    endif()
endif()
