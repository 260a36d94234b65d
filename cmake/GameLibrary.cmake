# One library per source folder: every .cpp of the folder (and its sub-folders) is part of it,
# except for a sub-folder with a CMakeLists.txt of its own, which is a library of its own.
# A folder with no sources yet is an interface library, so the layering already links.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(folder ${list_file} DIRECTORY)
    foreach(source ${sources})
      string(FIND "${source}" "${folder}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The libraries from the bottom up; a test program resets the process-wide values of every
# library up to the highest it links, and those of the SDL half when it links that (the shell
# does).
set(GAME_LAYERS platform engine world strategy_ui scenario frontend shell)

# One GoogleTest program per test folder, from every .cpp in it (or only the SOURCES named), with
# the shared test support. TIMEOUT (seconds, default 300) bounds each of its tests.
function(game_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  set(top 0)
  set(sdl OFF)
  foreach(dep ${ARG_DEPS})
    list(FIND GAME_LAYERS ${dep} index)
    if(index GREATER top)
      set(top ${index})
    endif()
    if(dep STREQUAL "platform_sdl" OR dep STREQUAL "shell")
      set(sdl ON)
    endif()
  endforeach()
  set(support ${PROJECT_SOURCE_DIR}/tests/support)
  set(resets)
  foreach(index RANGE ${top})
    list(GET GAME_LAYERS ${index} layer)
    if(EXISTS ${support}/process_values/${layer}.cpp)
      list(APPEND resets ${support}/process_values/${layer}.cpp)
    endif()
  endforeach()
  if(sdl)
    list(APPEND resets ${support}/process_values/platform_sdl.cpp)
  endif()
  add_executable(${name} ${sources} ${support}/test_main.cpp ${resets})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE GAME_DATA_DIR="${GAME_DATA_DIR}"
                             TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                             GAME_FAILURE_FRAME_DIR="${CMAKE_BINARY_DIR}/failure-frames")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       # One variable per property: a ";" list would be split into properties.
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy"
                       ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy"
                       TIMEOUT ${ARG_TIMEOUT})
endfunction()
