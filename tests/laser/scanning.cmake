# The scanning parameters: their profile keys and engine transfer, the
# corner-repeat curve, and the scanning-parameter window.
vextor_add_test(scanning_test
  SOURCES scanning_fixture.h scanning_transfer_test.cpp scanning_curve_test.cpp
    scanning_window_test.cpp scanning_test_picture_test.cpp
  LIBS vextor_laser vextor_app)
