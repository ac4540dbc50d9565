// The document's memory, made ready on a thread of its own (see
// CTOLVANDoc::PrepareStorage).

#include "app/CTOLVANDoc.h"

#include <cstring>
#include <new>
#include <thread>
#include <utility>

namespace {

class PreparedStorage {
public:
    ~PreparedStorage()
    {
        finish();
        ::operator delete(m_block);
    }

    void start()
    {
        if (m_thread.joinable() || m_block)
            return;
        m_thread = std::thread([this] {
            void* block = ::operator new(sizeof(CTOLVANDoc));
            // Writing every page makes the system supply it now.
            std::memset(block, 0, sizeof(CTOLVANDoc));
            m_block = block;
        });
    }

    // The prepared block when it fits `size`; null otherwise.
    void* take(std::size_t size)
    {
        finish();
        void* block = std::exchange(m_block, nullptr);
        if (block && size != sizeof(CTOLVANDoc)) {
            ::operator delete(block);
            block = nullptr;
        }
        return block;
    }

private:
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::thread m_thread;
    void* m_block = nullptr; // written by the thread, read after joining it
};

PreparedStorage& prepared()
{
    static PreparedStorage storage;
    return storage;
}

} // namespace

void CTOLVANDoc::PrepareStorage()
{
    prepared().start();
}

void* CTOLVANDoc::operator new(std::size_t size)
{
    if (void* block = prepared().take(size))
        return block;
    return ::operator new(size);
}

void CTOLVANDoc::operator delete(void* block)
{
    ::operator delete(block);
}
