#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// A fixed number of elements, chosen at run time and never changed, built like a plain array:
// default-constructed in index order (those already built are destroyed again if one throws)
// and destroyed in reverse order. Elements never move, so their addresses can be held.
// Up to `Inside` elements live in the array object itself, taking no heap memory (the demo's
// world fits); more take one block from the heap.
template <class T, size_t Inside = 0>
class InOrderArray {
  public:
    explicit InOrderArray(size_t count = 0)
        : items_(count <= Inside ? inside() : std::allocator<T>().allocate(count)), count_(count) {
        size_t built = 0;
        try {
            for (; built < count; ++built) ::new (static_cast<void*>(items_ + built)) T();
        } catch (...) {
            release(built);
            throw;
        }
    }
    ~InOrderArray() { release(count_); }
    InOrderArray(const InOrderArray&) = delete;
    InOrderArray& operator=(const InOrderArray&) = delete;

    T& operator[](size_t k) { return items_[k]; }
    const T& operator[](size_t k) const { return items_[k]; }
    size_t size() const { return count_; }
    T* begin() { return items_; }
    T* end() { return items_ + count_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }

  private:
    T* inside() { return reinterpret_cast<T*>(inside_.data()); }

    // Destroys the first `built` elements, the last first, and gives back a block from the heap.
    void release(size_t built) {
        while (built > 0) items_[--built].~T();
        if (items_ != inside()) std::allocator<T>().deallocate(items_, count_);
    }

    std::array<std::aligned_storage_t<sizeof(T), alignof(T)>, Inside> inside_;
    T* items_;
    size_t count_;
};
