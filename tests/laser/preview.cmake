# The laser preview: cameras and OpenGL settings without a window, the window
# on the offscreen platform, and the frame on Mesa's software renderer.
vextor_add_test(preview_settings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_settings_test.cpp
  LIBS vextor_laser)
vextor_add_test(preview_window_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_window_test.cpp
  LIBS vextor_laser Qt6::Test)
# The offscreen platform beside a live X server, as in a desktop terminal
# that asks for it: Qt makes OpenGL contexts there, yet the preview still
# cannot show one and must say so.
add_test(NAME preview_window_offscreen_beside_x_test
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:preview_window_test>)
set_tests_properties(preview_window_offscreen_beside_x_test PROPERTIES LABELS gl TIMEOUT 900
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  ENVIRONMENT_MODIFICATION "${VEXTOR_NO_CALLER_DISPLAY}"
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
vextor_add_test(preview_render_test GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_render_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/preview_gl_support.h
  LIBS vextor_laser vextor_glyphs Qt6::OpenGL)
vextor_add_test(preview_glwindow_test GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_glwindow_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/preview_gl_support.h
  LIBS vextor_laser Qt6::OpenGL Qt6::Test)
vextor_add_test(preview_live_test GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_live_test.cpp
  LIBS vextor_app vextor_laser Qt6::Test)
