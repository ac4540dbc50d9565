// PIC picture files, every layout, read by the picture model (through the
// archive) and by the engine (by path). What is read must write back and
// read again unchanged, and must go through the engine's output.

#include "FuzzArchive.h"
#include "FuzzSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "model/C3DObject.h"
#include "platform/Archive.h"

#include <memory>

namespace {

// The picture in the file, or nothing when the model refuses the file.
std::unique_ptr<C3DObject> loadPicture(const QByteArray& bytes)
{
    auto picture = std::make_unique<C3DObject>();
    if (!fuzz::loadArchive(bytes, QStringLiteral("fuzz.pic"),
                           [&](Archive& ar) { picture->Serialize(ar); }))
        return nullptr;
    return picture;
}

QByteArray storePicture(C3DObject& picture)
{
    return storedArchive([&](Archive& ar) { picture.Serialize(ar); }, QStringLiteral("fuzz.pic"));
}

} // namespace

VEXTOR_FUZZ_TARGET(pic)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (std::unique_ptr<C3DObject> picture = loadPicture(bytes)) {
        FUZZ_CHECK(picture->GetPointCount() >= 0 &&
                   picture->GetPointCount() <= C3DObject::kMaxPoints);
        const QByteArray written = storePicture(*picture);
        std::unique_ptr<C3DObject> again = loadPicture(written);
        FUZZ_CHECK(again);
        FUZZ_CHECK(again->GetPointCount() == picture->GetPointCount());
        FUZZ_CHECK(storePicture(*again) == written);
    }

    halvern_reset_for_tests();
    DisplayInit();
    const std::string path = fuzz::writeScratchFile(QStringLiteral("in.pic"), bytes);
    if (displayloadpic(1, path.c_str(), 7)) {
        const int count = displaygetpic(1, 7);
        FUZZ_CHECK(count >= 0 && count <= C3DObject::kMaxPoints);
        const std::string out = fuzz::writeScratchFile(QStringLiteral("out.pic"), QByteArray());
        FUZZ_CHECK(displaysavepic(1, out.c_str(), 7));
        FUZZ_CHECK(displayloadpic(2, out.c_str(), 7));
        FUZZ_CHECK(displaygetpic(2, 7) == count);
        displayframe(1, 0, 7);
        displayvisualupdate(1);
    }
    DisplayExit();
    return 0;
}
