#pragma once
// A picture held by value in meaning but allocated on its first change: for
// the pictures a document keeps many of and fills only on demand (tool
// previews, the internal clipboard), so that a fresh document does not hold
// megabytes of empty pictures. Reading one that was never changed reads an
// empty picture.

#include "model/C3DObject.h"

#include <memory>

class LazyPicture {
public:
    LazyPicture() = default;
    LazyPicture(const LazyPicture&) = delete;
    LazyPicture& operator=(const LazyPicture&) = delete;

    LazyPicture& operator=(const C3DObject& picture);

    // The picture for changing; allocated here on first use.
    C3DObject& get();
    // The picture for reading; never allocates.
    const C3DObject& get() const;
    bool IsAllocated() const { return m_picture != nullptr; }

    // The empty picture that unallocated pictures read as.
    static const C3DObject& Empty();

    operator C3DObject&() { return get(); }
    operator const C3DObject&() const { return get(); }
    C3DObject* operator->() { return &get(); }
    const C3DObject* operator->() const { return &get(); }

private:
    std::unique_ptr<C3DObject> m_picture;
};
