# One helper per kind of target. Each gives its target the include root (src/), the warnings and
# Qt's strict string rules, and records what kind it is, so that sv_check_layering() can refuse a
# link that breaks the layering when the tree is configured: a mistake shows at once instead of
# silently dropping or bending a layer.
#
#   sv_add_layer(NAME SOURCES … LINKS … [PRIVATE_LINKS …])    below the windows: never Widgets
#   sv_add_windows(NAME SOURCES … LINKS …)                    one subsystem's windows
#   sv_add_program(NAME SOURCES … LINKS …)                    an executable
#   sv_add_qtest(NAME SOURCES … LIBS …)                       a Qt Test run by CTest, no display

# Text literals convert to QString; char pointers and QString-to-char conversions must be spelled out.
set(SV_STRICT_DEFINES QT_NO_CAST_TO_ASCII QT_RESTRICTED_CAST_FROM_ASCII QT_NO_FOREACH)

function(sv_target_defaults target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_compile_definitions(${target} PRIVATE ${SV_STRICT_DEFINES})
endfunction()

function(sv_add_layer name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  sv_target_defaults(${name})
  set_property(GLOBAL APPEND PROPERTY SV_LAYERS ${name})
endfunction()

# Platform targets that draw (controls, report preview) and the shared window kit: used by the
# windows of every subsystem, yet above the layers.
function(sv_add_widgets_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LINKS} Qt6::Widgets PRIVATE ${A_PRIVATE_LINKS})
  sv_target_defaults(${name})
  set_property(GLOBAL APPEND PROPERTY SV_WIDGETS_LIBRARIES ${name})
endfunction()

function(sv_add_windows name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LINKS} Qt6::Widgets)
  sv_target_defaults(${name})
  set_property(GLOBAL APPEND PROPERTY SV_WINDOW_TARGETS ${name})
endfunction()

function(sv_add_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  sv_target_defaults(${name})
endfunction()

function(sv_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  sv_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# Every library a target links, directly or through the libraries it links.
function(_sv_all_links target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      if(NOT libs)
        continue()
      endif()
      foreach(l ${libs})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(NOT l IN_LIST seen)
          list(APPEND seen ${l})
          if(TARGET ${l} AND l MATCHES "^sv_")
            list(APPEND todo ${l})
          endif()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Run once, after every target exists.
function(sv_check_layering)
  get_property(layers GLOBAL PROPERTY SV_LAYERS)
  get_property(windows GLOBAL PROPERTY SV_WINDOW_TARGETS)
  foreach(t ${layers})
    _sv_all_links(${t} links)
    if("Qt6::Widgets" IN_LIST links)
      message(FATAL_ERROR "${t} is below the windows but links Qt Widgets")
    endif()
    foreach(w ${windows})
      if(w IN_LIST links)
        message(FATAL_ERROR "${t} is below the windows but links the windows of ${w}")
      endif()
    endforeach()
  endforeach()
  foreach(t ${windows})
    get_target_property(direct ${t} LINK_LIBRARIES)
    foreach(w ${windows})
      if(w IN_LIST direct)
        message(FATAL_ERROR "${t} links the windows of ${w}: subsystems meet only through the command registry")
      endif()
    endforeach()
  endforeach()
endfunction()
