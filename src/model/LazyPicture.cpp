/*
 * Implements the lazy picture: assignment and the non-const get allocate, while const reads return
 * one shared static empty picture instead.
 */
#include "model/LazyPicture.h"

LazyPicture& LazyPicture::operator=(const C3DObject& picture)
{
    // Reuses an existing allocation.
    if (m_picture)
        *m_picture = picture;
    else
        m_picture = std::make_unique<C3DObject>(picture);
    return *this;
}

C3DObject& LazyPicture::get()
{
    if (!m_picture)
        m_picture = std::make_unique<C3DObject>();
    return *m_picture;
}

const C3DObject& LazyPicture::get() const
{
    return m_picture ? *m_picture : Empty();
}

const C3DObject& LazyPicture::Empty()
{
    static const C3DObject empty;
    return empty;
}
