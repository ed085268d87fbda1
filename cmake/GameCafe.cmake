# Links the engine and the game whole, so that every component type's self-registration object is kept
# even when nothing names it directly (content files name components by type).
function(gamecafe_link_all target)
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive game engine -Wl,--no-whole-archive game engine)
endfunction()

# One GoogleTest executable per folder of tests/.
function(gamecafe_add_test_area area)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # The folder's own files (fixture content), by absolute path whatever the compiler makes of __FILE__.
  target_compile_definitions(${target} PRIVATE GAMECAFE_TEST_AREA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${area}")
  gamecafe_link_all(${target})
  target_link_libraries(${target} PRIVATE gamecafe_test_support GTest::gmock GTest::gtest gamecafe_warnings)
  if(area STREQUAL "app")
    target_link_libraries(${target} PRIVATE gamecafe_host)
  endif()
  # The desktop host's drawing code, where the build has it (its tests of meshes and projections need no window).
  if(area STREQUAL "desktop")
    if(TARGET gamecafe_desktop)
      target_link_libraries(${target} PRIVATE gamecafe_desktop)
      target_compile_definitions(${target} PRIVATE GAMECAFE_TEST_DESKTOP=1)
    else()
      target_compile_definitions(${target} PRIVATE GAMECAFE_TEST_DESKTOP=0)
    endif()
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${area})
endfunction()
