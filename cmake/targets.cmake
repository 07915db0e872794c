# Helpers shared by the folders' CMakeLists.

# Executables that host extensions: non-PIE, and exporting the engine's
# symbols so that a dlopen'ed extension binds to them.
function(sc_host_executable target)
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    target_link_options(${target} PRIVATE -no-pie)
    target_compile_options(${target} PRIVATE -fno-pie)
endfunction()

# sc_unit_test(NAME sources... LIBS libs...): one GoogleTest suite under ctest.
function(sc_unit_test name)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
    sc_host_executable(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "WIN32_NAMESPACE=test-${name}-${SC_SANITIZE}")
endfunction()
