# The laser-output engine, a shared library with a C interface (halvern.h).
# Only the functions marked HALVERN_API are exported; the PIC codec it links
# statically stays inside.
add_library(halvern SHARED
  halvern.h halvern_trace.h halvern_host.h halvern_state.h
  EngineState.h EngineState.cpp
  DefaultPalette.h DefaultPalette.cpp
  Trace.h Trace.cpp
  Tracks.cpp
  Frames.cpp
  Colour.cpp
  OutputParams.cpp
  Pipeline.h Pipeline.cpp
  Devices.cpp
  FileIo.h FileIo.cpp
  IldaFormat.h IldaRead.cpp IldaWrite.cpp
  CatPalFormat.h CatPalFormat.cpp
  FileCommands.cpp
  PicFiles.cpp
  StateQueries.cpp)
target_include_directories(halvern PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(halvern PRIVATE vextor_piccodec)
target_compile_definitions(halvern PRIVATE HALVERN_BUILDING)
target_link_options(halvern PRIVATE "LINKER:--exclude-libs,ALL")
set_target_properties(halvern PROPERTIES
  AUTOMOC OFF
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
