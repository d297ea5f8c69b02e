# Layers the build enforces (docs/architecture.md).
#
# 1. A library's headers are reached through an include tree of its own, build/include/<target>/, which
#    holds one link to the library's folder. A target sees its own folder and the trees of what it links
#    (PUBLIC links of those too), nothing else: a platform library that includes "basket/..." fails to
#    compile, and a feature that uses another library's header must link that library.
# 2. The link graph itself follows the layers: ravla_check_layers() stops the configure step when a
#    library links one of a higher layer, or a feature links another feature not listed below.

function(ravla_headers target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Lowest first. A library may link libraries of its own layer or below; features only the pairs listed.
set(RAVLA_LAYERS platform server rules core features shell)
set(RAVLA_LAYER_platform
  platform_system platform_desktop platform_dbx platform_dataset platform_xls platform_grid platform_widgets)
set(RAVLA_LAYER_server server dscheck_core appserver_core)
set(RAVLA_LAYER_rules rules)
set(RAVLA_LAYER_core core)
set(RAVLA_LAYER_features catalogue basket history sales messages app_login)
set(RAVLA_LAYER_shell app)
# Windows one feature opens from another: the basket's line window is the catalogue's stock detail
# window; the customer selection shows the balances window of the account history.
set(RAVLA_FEATURE_LINKS basket:catalogue sales:history)

function(ravla_check_layers)
  set(level 0)
  foreach(layer IN LISTS RAVLA_LAYERS)
    foreach(target IN LISTS RAVLA_LAYER_${layer})
      set(level_${target} ${level})
      set(layer_${target} ${layer})
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()
  set(errors "")
  foreach(layer IN LISTS RAVLA_LAYERS)
    foreach(target IN LISTS RAVLA_LAYER_${layer})
      if(NOT TARGET ${target})
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      foreach(dep IN LISTS links)
        if(NOT DEFINED level_${dep} OR dep STREQUAL target)
          continue()
        endif()
        if(level_${dep} GREATER level_${target})
          list(APPEND errors "${target} (${layer}) links ${dep} (${layer_${dep}}), a higher layer")
        elseif(layer STREQUAL "features" AND layer_${dep} STREQUAL "features"
               AND NOT "${target}:${dep}" IN_LIST RAVLA_FEATURE_LINKS)
          list(APPEND errors "feature ${target} links feature ${dep}; share a rule in rules/ instead")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Layer rules broken:\n  ${text}")
  endif()
endfunction()
