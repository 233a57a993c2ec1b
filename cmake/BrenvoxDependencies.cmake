# The installed libraries that the framework calls, and how each is found: a target that the framework's targets link,
# then the arguments of find_package, or "pkg-config" and the module's name. scripts/packages.txt names their Debian
# packages. The build finds them all; an installation finds only those that the libraries a project asks for link.
set(BRENVOX_DEPENDENCIES
    "Threads::Threads = Threads"
    "OpenMP::OpenMP_CXX = OpenMP COMPONENTS CXX"
    "Boost::headers = Boost 1.74 CONFIG"
    "Boost::filesystem = Boost 1.74 CONFIG COMPONENTS filesystem"
    "Boost::iostreams = Boost 1.74 CONFIG COMPONENTS iostreams"
    "Boost::regex = Boost 1.74 CONFIG COMPONENTS regex"
    "Boost::serialization = Boost 1.74 CONFIG COMPONENTS serialization"
    "fmt::fmt = fmt 9"
    "nlohmann_json::nlohmann_json = nlohmann_json 3.11"
    "Microsoft.GSL::GSL = Microsoft.GSL"
    "TBB::tbb = TBB"
    "TBB::tbbmalloc = TBB"
    "ZLIB::ZLIB = ZLIB"
    "LibLZMA::LibLZMA = LibLZMA"
    "OpenSSL::Crypto = OpenSSL 3"
    "CURL::libcurl = CURL"
    "SQLite::SQLite3 = SQLite3"
    "XercesC::XercesC = XercesC 3.2"
    "ICU::uc = ICU COMPONENTS uc"
    "Qt5::Core = Qt5 5.15 COMPONENTS Core"
    "Qt5::Gui = Qt5 5.15 COMPONENTS Gui"
    "Qt5::Widgets = Qt5 5.15 COMPONENTS Widgets"
    "Qt5::Network = Qt5 5.15 COMPONENTS Network"
    "Qt5::Svg = Qt5 5.15 COMPONENTS Svg"
    "Qt5::PrintSupport = Qt5 5.15 COMPONENTS PrintSupport"
    "Qt5::Test = Qt5 5.15 COMPONENTS Test"                      # the tests alone
    "Python3::Interpreter = Python3 COMPONENTS Interpreter"     # the generators of the build alone
    "PkgConfig::dw = pkg-config libdw"
    "PkgConfig::lz4 = pkg-config liblz4"
    "PkgConfig::tcl = pkg-config tcl8.6"
    "PkgConfig::tcmalloc = pkg-config libtcmalloc_minimal"
    "PkgConfig::tinyxml2 = pkg-config tinyxml2"
    "PkgConfig::unwind = pkg-config libunwind"
    "PkgConfig::zstd = pkg-config libzstd"
)

# brenvox_dependency(<target> <variable>): sets the variable to the way of finding the target: the arguments of
# find_package, or "pkg-config" and a module. Empty for a target that the table does not name.
function(brenvox_dependency target variable)
    set(how "")
    foreach(row ${BRENVOX_DEPENDENCIES})
        if(row MATCHES "^([^ ]+) = (.+)$" AND CMAKE_MATCH_1 STREQUAL target)
            separate_arguments(how UNIX_COMMAND "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set(${variable} "${how}" PARENT_SCOPE)
endfunction()

# For the build: finds every row of the table, or stops.
macro(brenvox_find_every_dependency)
    foreach(_brenvox_row ${BRENVOX_DEPENDENCIES})
        string(REGEX REPLACE " = .*" "" _brenvox_target "${_brenvox_row}")
        brenvox_dependency(${_brenvox_target} _brenvox_how)
        if(_brenvox_how MATCHES "^pkg-config;")
            find_package(PkgConfig REQUIRED)
            string(REPLACE "PkgConfig::" "" _brenvox_prefix ${_brenvox_target})
            list(GET _brenvox_how 1 _brenvox_module)
            pkg_check_modules(${_brenvox_prefix} REQUIRED IMPORTED_TARGET ${_brenvox_module})
        elseif(NOT TARGET ${_brenvox_target})
            find_package(${_brenvox_how} REQUIRED)
        endif()
    endforeach()
endmacro()
