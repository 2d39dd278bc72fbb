#include "planning/BucketQueue.h"

void BucketQueue::reset(int32_t maxStep, int32_t firstKey) {
    ringSize_ = maxStep + 1;
    if (buckets_.size() < size_t(ringSize_)) {
        // Each new bucket given room at once: else the first search to reach a bucket pays for
        // its first allocation, thousands of them in the first A* on a fresh queue.
        const size_t grown = buckets_.size();
        buckets_.resize(size_t(ringSize_));
        for (size_t k = grown; k < buckets_.size(); ++k) buckets_[k].reserve(kFirstRoom);
    }
    for (std::vector<int32_t>& bucket : buckets_) bucket.clear();
    occupied_.assign((size_t(ringSize_) + 63) / 64, 0);
    currentKey_ = firstKey;
    currentSlot_ = 0;
}

bool BucketQueue::pop(int32_t* key, int32_t* cell) {
    std::vector<int32_t>* bucket = &buckets_[size_t(currentSlot_)];
    if (bucket->empty()) {
        // The next occupied slot after the current one, going round the ring once at most.
        const size_t words = occupied_.size();
        int32_t found = -1;
        size_t w = size_t(currentSlot_) >> 6;
        uint64_t bits = occupied_[w] & (~uint64_t(0) << (currentSlot_ & 63));
        for (size_t k = 0; k <= words; ++k) {
            if (bits != 0) {
                found = int32_t(w * 64) + __builtin_ctzll(bits);
                break;
            }
            w = w + 1 == words ? 0 : w + 1;
            bits = occupied_[w];
        }
        if (found < 0) return false;
        currentKey_ +=
            found >= currentSlot_ ? found - currentSlot_ : found + ringSize_ - currentSlot_;
        currentSlot_ = found;
        bucket = &buckets_[size_t(found)];
    }
    *key = currentKey_;
    *cell = bucket->back();
    bucket->pop_back();
    if (bucket->empty())
        occupied_[size_t(currentSlot_) >> 6] &= ~(uint64_t(1) << (currentSlot_ & 63));
    return true;
}
