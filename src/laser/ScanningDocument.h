#pragma once
// What the scanning-parameter window needs of the document it works on: the
// output sub-track and the edited frame, the colour switch and repaint of the
// editing views, and the laser update. The application's document provides
// it, so this folder does not depend on the editor.

class ScanningDocument {
public:
    virtual ~ScanningDocument() = default;

    // The engine sub-track and the frame of the edited picture.
    virtual int ScanningSub() const = 0;
    virtual int ScanningFrame() const = 0;
    // The editing views, in the order the document repaints them.
    virtual int ScanningViewCount() const = 0;
    // Sets a view's RGB switch and repaints it.
    virtual void SetViewRGBDisplay(int view, bool rgb) = 0;
    // Repaints every editing view.
    virtual void RedrawScanningViews() = 0;
    // Sends the edited picture to the laser again.
    virtual void UpdateScanningLaser() = 0;
};
