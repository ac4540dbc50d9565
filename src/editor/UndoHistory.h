#pragma once
// The document's undo and redo histories. Each step belongs to the layer it
// was taken on and holds that layer's used points and its file, so a step is
// only ever restored into its own layer. A history keeps its newest 128
// steps; taking from an empty history gives nothing, so Undo and Redo stop
// at the ends of what was recorded.

#include "model/PictureCopy.h"

#include <QString>

#include <cstddef>
#include <deque>

struct UndoStep {
    int layer = 0;
    PictureCopy picture;
    QString path; // the layer's file when the step was taken
};

class UndoHistory {
public:
    static constexpr int kSize = 128;

    // Adds the newest step; the oldest goes once kSize are held.
    void Push(UndoStep step);
    // Takes the newest step away; the history must not be empty.
    UndoStep Pop();
    bool IsEmpty() const { return m_steps.empty(); }
    int Count() const { return int(m_steps.size()); }
    // Step k, 0 the oldest held, Count() - 1 the newest.
    const UndoStep& At(int k) const { return m_steps[std::size_t(k)]; }
    const UndoStep& Newest() const { return m_steps.back(); }
    // The bytes the steps hold on the heap (their points).
    std::size_t HeapBytes() const;

private:
    std::deque<UndoStep> m_steps;
};
