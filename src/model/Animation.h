#pragma once
// Engine frames as the animation (ANI) file holds them: CPicture is one frame
// in the engine's own point representation, CAnimation an ordered list of
// frames. Their points are moved, never interpreted.

#include <QString>

#include <cstdint>
#include <vector>

class Archive;

// One engine point: x, y, z words, five attribute bytes, one reserved byte.
struct PicPoint {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t z = 0;
    std::uint8_t attr[5] = {};
    std::uint8_t reserved = 0;
};
static_assert(sizeof(PicPoint) == 12, "an engine point is 12 bytes");

class CPicture {
public:
    // An engine frame holds at most this many points (a 16-bit count).
    static constexpr int kMaxFramePoints = 65535;

    CPicture() = default;
    virtual ~CPicture() = default;
    CPicture(const CPicture&) = default;
    CPicture& operator=(const CPicture&) = default;
    CPicture(CPicture&&) noexcept = default;
    CPicture& operator=(CPicture&&) noexcept = default;

    void Clear();
    void Write(Archive& ar) const;
    // Reads count, name and points; the picture changes only when all of them
    // were read. A count above kMaxFramePoints is refused (ArchiveError).
    void Read(Archive& ar);

    // Raw transfers of one engine frame.
    void ToEngine(int track, std::uint16_t frame) const;
    void FromEngine(int track, std::uint16_t frame);

    int m_nCount = 0;
    QString m_strName;
    std::vector<PicPoint> m_points; // empty when the count is 0
};

class CAnimation {
public:
    static constexpr std::int32_t kVersion = 20091123;
    // One picture per engine frame number at most.
    static constexpr int kMaxPictures = 65536;
    // The picture library's last engine frame; the frames above are the
    // program's own.
    static constexpr int kLastFrame = 65531;

    CAnimation() = default;
    virtual ~CAnimation() = default;

    void Clear();
    void Write(Archive& ar) const;
    // Reads a whole ANI file; the animation changes only when all of it was
    // read. More than kMaxPictures pictures are refused (ArchiveError).
    void Read(Archive& ar);

    // The file dialogs; both return whether a file was read or written. Read
    // and write errors are reported to the user and leave the animation as it was.
    bool LoadDialog();
    bool SaveDialog() const;

    // Fills the animation from the engine's frames and saves it, unless flag is set.
    void Export(int track, int first, int last, bool flag);
    void FromEngine(int track, int from, int to);
    // Lets the user choose an ANI file and writes its frames from first on, up
    // to frame kLastFrame; pictures beyond it are left out and counted in a
    // message to the user.
    void ToEngine(int track, int first);

    QString m_strFirstName;
    QString m_strSecondName;
    int m_nCount = 0;
    std::int32_t m_nVersion = kVersion;
    std::vector<CPicture> m_pictures; // empty when the count is 0
};
