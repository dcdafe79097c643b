# One interface target that every target links: language standard, warnings,
# Qt strictness and the optional sanitizers.
add_library(kalibet_options INTERFACE)
add_library(Kalibet::options ALIAS kalibet_options)

target_compile_features(kalibet_options INTERFACE cxx_std_23)
set(CMAKE_CXX_EXTENSIONS OFF)

target_compile_options(kalibet_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(KALIBET_WERROR)
  target_compile_options(kalibet_options INTERFACE -Werror)
endif()

target_compile_definitions(kalibet_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_NO_KEYWORDS
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

if(KALIBET_SANITIZE)
  target_compile_options(kalibet_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kalibet_options INTERFACE -fsanitize=address,undefined)
endif()
