# The main window's command catalogue: constant menu, toolbar and accelerator
# data, free of widgets so that it is tested without a window.
add_library(vextor_app_catalog STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CommandCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandCatalog.h
  ${CMAKE_CURRENT_LIST_DIR}/CommandIds.h
  ${CMAKE_CURRENT_LIST_DIR}/CommandIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandIcons.h
  ${CMAKE_CURRENT_LIST_DIR}/CommandTable.h
)
target_include_directories(vextor_app_catalog PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vextor_app_catalog PUBLIC vextor_res Qt6::Core Qt6::Gui)
