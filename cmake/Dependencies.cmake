# Debian packages installed by scripts/install-deps.sh.
find_package(Threads REQUIRED)
find_package(Boost 1.81.0 REQUIRED CONFIG COMPONENTS json system)
find_package(OpenSSL 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# CGAL is unpacked from its Debian package into build/deps (see the script);
# it is header-only and needs only GMP and MPFR to link.
set(BM_CGAL_ROOT ${CMAKE_SOURCE_DIR}/build/deps/cgal/usr CACHE PATH "Unpacked CGAL")
if(NOT CGAL_DIR AND EXISTS ${BM_CGAL_ROOT}/lib/x86_64-linux-gnu/cmake/CGAL)
  set(CGAL_DIR ${BM_CGAL_ROOT}/lib/x86_64-linux-gnu/cmake/CGAL)
endif()
find_library(BM_GMP_LIB gmp REQUIRED)
find_library(BM_MPFR_LIB mpfr REQUIRED)
add_library(bm_cgal INTERFACE)
target_include_directories(bm_cgal SYSTEM INTERFACE ${BM_CGAL_ROOT}/include)
target_link_libraries(bm_cgal INTERFACE ${BM_MPFR_LIB} ${BM_GMP_LIB} Boost::boost)
target_compile_definitions(bm_cgal INTERFACE CGAL_DISABLE_ROUNDING_MATH_CHECK=1)
