# The OpenGL settings dialog of the preview window, on the offscreen platform.
vextor_add_test(opengl_dialog_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/opengl_dialog_test.cpp
  LIBS vextor_laser Qt6::Test)
