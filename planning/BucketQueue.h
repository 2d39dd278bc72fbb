#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Dial's queue for a least-cost search whose step costs are small whole numbers: one bucket of
// cells per key in a ring of maxStep + 1 buckets, since every key queued lies between the
// least key and that plus the largest step. A bitmap of the buckets that hold cells finds the
// next one in a few words, so an empty stretch of keys costs little. A cell may be queued more
// than once; the search skips a cell whose key is no longer its value.
class BucketQueue {
  public:
    // Empties the queue for steps of at most maxStep, the first key to come at least firstKey;
    // keeps the buckets' memory.
    void reset(int32_t maxStep, int32_t firstKey = 0);

    // Queues `cell` with `key`, at least the last key taken and at most that plus maxStep.
    void push(int32_t key, int32_t cell) {
        const int32_t slot = slotOf(key);
        std::vector<int32_t>& bucket = buckets_[size_t(slot)];
        if (bucket.empty()) occupied_[size_t(slot) >> 6] |= uint64_t(1) << (slot & 63);
        bucket.push_back(cell);
    }

    // Takes a cell of the least key; false when the queue is empty.
    bool pop(int32_t* key, int32_t* cell);

  private:
    static constexpr size_t kFirstRoom = 16;  // cells a bucket holds before it first grows

    int32_t slotOf(int32_t key) const {
        const int32_t slot = currentSlot_ + (key - currentKey_);
        return slot >= ringSize_ ? slot - ringSize_ : slot;
    }

    int32_t ringSize_ = 0;
    int32_t currentKey_ = 0, currentSlot_ = 0;
    std::vector<std::vector<int32_t>> buckets_;
    std::vector<uint64_t> occupied_;
};
