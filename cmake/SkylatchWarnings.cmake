# Compile options every target of ours shares.
add_library(skylatch_options INTERFACE)
target_compile_options(skylatch_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
target_compile_definitions(skylatch_options INTERFACE QT_NO_KEYWORDS QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_USE_QSTRINGBUILDER)
if(SKYLATCH_WERROR)
  target_compile_options(skylatch_options INTERFACE -Werror)
endif()
if(SKYLATCH_SANITIZE)
  target_compile_options(skylatch_options INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(skylatch_options INTERFACE -fsanitize=address,undefined)
endif()

# skylatch_library(NAME [QT components...] [DEPS targets...] SOURCES files...)
function(skylatch_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE skylatch_options)
endfunction()
if(SKYLATCH_FUZZ)
  # Instrument our libraries too, so the fuzzers are guided by the parsers' coverage.
  target_compile_options(skylatch_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
endif()
