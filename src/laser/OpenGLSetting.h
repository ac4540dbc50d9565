#pragma once
// How the laser preview draws its frame: which passes run, their line widths,
// point size, alphas, blend factors, fog and smoothing, and the scale of the
// preview points. One record is kept in an OGL file: the name as an archive
// string, then 28 little-endian values (int32 and IEEE doubles) in the order
// of ReadOglFile, and nothing after them.

#include <QString>

class Archive;

struct OpenGLSetting {
    // Defaults, then the user's standard setting: the file named by
    // "OpenGL"/"File" when it exists.
    OpenGLSetting();

    void SetOglDefaults();
    // Loads the file into this record. A missing file changes nothing and
    // returns true. A file that cannot be read or ends early changes nothing,
    // shows the file-error message and returns false.
    bool LoadOglFile(const QString& path);
    // The same without a message: the reason goes to *error.
    bool TryLoadOglFile(const QString& path, QString* error = nullptr);
    // Writes the record to the file, replacing it only once complete; throws
    // ArchiveError when that fails.
    void SaveOglFile(const QString& path) const;

    // Reads or writes the name and the 28 values; ReadOglFile throws
    // ArchiveError when the data ends early (the record may then be partly
    // read: read into a copy).
    void ReadOglFile(Archive& ar);
    void WriteOglFile(Archive& ar) const;

    bool operator==(const OpenGLSetting&) const = default;

    QString m_strName;
    int m_bBestQuality;
    int m_bBeamOn;
    int m_bScreenOn;
    double m_dScaleX;
    double m_dScaleY;
    double m_dDragX;
    double m_dDragY;
    double m_dReserved1;
    double m_dReserved2;
    double m_dScreenLineWidth;
    double m_dBeamLineWidth;
    double m_dPointSize;
    double m_dScreenLineAlpha;
    double m_dBeamLineAlpha;
    double m_dPointAlpha;
    double m_dTriangleAlpha;
    int m_nBeamLineSrc;
    int m_nBeamLineDst;
    int m_nTriangleSrc;
    int m_nTriangleDst;
    int m_nScreenSrc;
    int m_nScreenDst;
    int m_bTriangleFog;
    int m_bBeamLineFog;
    int m_bScreenLineSmooth;
    int m_bPointSmooth;
    int m_bBeamLineSmooth;
    int m_bTriangleSmooth;
};

// Profile keys of the settings files.
namespace OpenGLProfile {
inline constexpr const char* kSection = "OpenGL";
inline constexpr const char* kFile = "File"; // the user's standard setting
inline constexpr const char* kPath = "Path"; // where the file dialogs start
} // namespace OpenGLProfile

// The standard setting when the profile names none: "OpenGL/default.ogl" in
// the data folder.
QString defaultOglFile();
