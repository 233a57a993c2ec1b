# The installed libraries that the framework calls. scripts/packages.txt names their Debian packages.

find_package(Threads REQUIRED)                                              # Threads::Threads
find_package(OpenMP REQUIRED COMPONENTS CXX)                                # OpenMP::OpenMP_CXX
find_package(Boost 1.74 CONFIG REQUIRED
    COMPONENTS filesystem iostreams regex serialization)                    # Boost::headers, Boost::<component>
find_package(fmt 9 REQUIRED)                                                # fmt::fmt
find_package(nlohmann_json 3.11 REQUIRED)                                   # nlohmann_json::nlohmann_json
find_package(Microsoft.GSL REQUIRED)                                        # Microsoft.GSL::GSL
find_package(TBB REQUIRED)                                                  # TBB::tbb, TBB::tbbmalloc
find_package(ZLIB REQUIRED)                                                 # ZLIB::ZLIB
find_package(LibLZMA REQUIRED)                                              # LibLZMA::LibLZMA
find_package(OpenSSL 3 REQUIRED)                                            # OpenSSL::Crypto
find_package(CURL REQUIRED)                                                 # CURL::libcurl
find_package(SQLite3 REQUIRED)                                              # SQLite::SQLite3
find_package(XercesC 3.2 REQUIRED)                                          # XercesC::XercesC
find_package(ICU REQUIRED COMPONENTS uc)                                    # ICU::uc
find_package(Qt5 5.15 REQUIRED
    COMPONENTS Core Gui Widgets Network Svg PrintSupport Test)              # Qt5::<component>
find_package(Python3 REQUIRED COMPONENTS Interpreter)                       # Python3::Interpreter, for generators

find_package(PkgConfig REQUIRED)                                            # PkgConfig::<first argument>
pkg_check_modules(dw REQUIRED IMPORTED_TARGET libdw)
pkg_check_modules(lz4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(tcl REQUIRED IMPORTED_TARGET tcl8.6)
pkg_check_modules(tcmalloc REQUIRED IMPORTED_TARGET libtcmalloc_minimal)
pkg_check_modules(tinyxml2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(unwind REQUIRED IMPORTED_TARGET libunwind)
pkg_check_modules(zstd REQUIRED IMPORTED_TARGET libzstd)
