# tessaly_program(NAME [SUBFOLDER ...]): a program of the suite. Every .cpp of the program's
# folder (and of the subfolders named) but main.cpp goes into NAME_lib, linked with suitelib,
# so that tests link the dialogue without the executable; main.cpp makes the executable NAME.
function(tessaly_program name)
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARGN})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(sources)
    add_library(${name}_lib STATIC ${sources})
    target_link_libraries(${name}_lib PUBLIC suitelib)
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${name}_lib)
    set_property(GLOBAL APPEND PROPERTY TESSALY_PROGRAMS ${name})
    # F1 runs tessaly-help beside the program when a folder has no HELP.EXE: in the build as
    # in an install (tools/help makes the target helpexe).
    add_dependencies(${name} helpexe)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:helpexe> $<TARGET_FILE_DIR:${name}>/tessaly-help
      VERBATIM)
  endif()
endfunction()
