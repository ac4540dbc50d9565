#include "editor/UndoHistory.h"

#include <utility>

void UndoHistory::Push(UndoStep step)
{
    if (Count() >= kSize)
        m_steps.pop_front();
    m_steps.push_back(std::move(step));
}

UndoStep UndoHistory::Pop()
{
    UndoStep step = std::move(m_steps.back());
    m_steps.pop_back();
    return step;
}

std::size_t UndoHistory::HeapBytes() const
{
    std::size_t bytes = 0;
    for (const UndoStep& step : m_steps)
        bytes += step.picture.HeapBytes();
    return bytes;
}
