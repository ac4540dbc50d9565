#pragma once
// What the program hosting the engine may ask beyond the laser-output calls:
// the reason of the last failed file operation, the outcome of the last
// import, and the hooks of the hardware manager (a window of the host).

#include "engine/halvern.h"

#ifdef __cplusplus
extern "C" {
#endif

// English text for the user about the last file operation that failed or
// imported only part of its file; empty after a complete success.
HALVERN_API const char* halvern_last_error(void);

typedef struct HalvernImportReport {
    int framesStored;    // frames written into the frame memory
    int framesDropped;   // complete frames beyond the library's last frame, not stored
    int palettes;        // palette sections read
    int sectionsSkipped; // sections of an unknown format, skipped
    int truncated;       // 1 when the file ended inside a section
} HalvernImportReport;

// The outcome of the last ILDA, QRB or KVT import (all zero before any).
HALVERN_API void halvern_last_import_report(HalvernImportReport* report);

// Whether a library frame of the track changed (written, cleared, loaded,
// imported) since a catalogue was last read into it or written from it.
HALVERN_API bool halvern_library_modified(int track);
// How many library frames of the track hold points.
HALVERN_API int halvern_library_frame_count(int track);

// The number of frames in an ILDA file: what an import from frame 0 stores.
// Reads the section headers only. -1 when the file cannot be read or is not
// an ILDA file (halvern_last_error says why).
HALVERN_API int halvern_count_ilda_frames(const char* path);

// ShowHWManager(scanner) marks the manager of that scanner open (status 1)
// and calls the handler; the host reports its closing with status 0. Without
// a handler nothing can open, so the status stays 0.
typedef void (*HalvernHwManagerHandler)(int scanner, void* user);
HALVERN_API void halvern_set_hwmanager_handler(HalvernHwManagerHandler handler, void* user);
HALVERN_API void halvern_set_hwmanager_status(int scanner, int status);

#ifdef __cplusplus
}
#endif
