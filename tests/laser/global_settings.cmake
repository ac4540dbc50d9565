# The global settings of a scanner: the record and its GSX file, the
# true-colour entries, the safety-zone window, and the Global Setting and
# true-colour dialogs driven offscreen.
vextor_add_test(global_settings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/global_settings_support.h
          ${CMAKE_CURRENT_LIST_DIR}/global_settings_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/global_settings_dialog_test.cpp
  LIBS vextor_laser)
