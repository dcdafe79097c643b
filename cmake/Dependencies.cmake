# Every outside library the project uses is found here, and only here.
# A missing one stops the configuration with the Debian package to install
# (scripts/install-deps.sh installs them all).

function(kalibet_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found. Install the Debian package '${package}' "
                        "(or run: sudo bash scripts/install-deps.sh)")
  endif()
endfunction()

find_package(Threads REQUIRED)

find_package(CURL QUIET)
kalibet_require(CURL_FOUND "libcurl" "libcurl4-openssl-dev")

find_package(SQLite3 QUIET)
kalibet_require(SQLite3_FOUND "SQLite 3" "libsqlite3-dev")

if(KALIBET_BUILD_UI)
  find_package(Qt6 6.4 QUIET COMPONENTS Core Gui Widgets PrintSupport Concurrent)
  kalibet_require(Qt6_FOUND "Qt 6 (Core, Gui, Widgets, PrintSupport, Concurrent)" "qt6-base-dev")
  if(KALIBET_PDF_VIEW)
    find_package(Qt6PdfWidgets QUIET)
    kalibet_require(Qt6PdfWidgets_FOUND "Qt 6 PDF widgets" "qt6-pdf-dev")
  endif()
  if(KALIBET_BUILD_TESTS)
    # As a component of Qt6: the Windows cache keeps Qt in a folder of its own, found once.
    find_package(Qt6 QUIET COMPONENTS Test)
    kalibet_require(Qt6Test_FOUND "Qt 6 Test" "qt6-base-dev")
  endif()
  set(CMAKE_AUTOMOC ON)
endif()

if(KALIBET_BUILD_TESTS)
  find_package(GTest QUIET)
  kalibet_require(GTest_FOUND "GoogleTest" "libgtest-dev")
endif()

if(KALIBET_BUILD_BENCH)
  find_package(benchmark QUIET)
  kalibet_require(benchmark_FOUND "Google Benchmark" "libbenchmark-dev")
endif()

# The reader of the prize amounts in the results service's JSON answers (header-only).
find_package(nlohmann_json 3.10 QUIET)
kalibet_require(nlohmann_json_FOUND "nlohmann JSON" "nlohmann-json3-dev")
