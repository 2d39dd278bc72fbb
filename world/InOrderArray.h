#pragma once

#include <cstddef>
#include <memory>

// A fixed number of elements, chosen at run time and never changed, built like a plain array:
// default-constructed in index order (those already built are destroyed again if one throws)
// and destroyed in reverse order. Elements never move, so their addresses can be held.
template <class T>
class InOrderArray {
  public:
    explicit InOrderArray(size_t count = 0) : items_(new T[count]), count_(count) {}

    T& operator[](size_t k) { return items_[k]; }
    const T& operator[](size_t k) const { return items_[k]; }
    size_t size() const { return count_; }
    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }

  private:
    std::unique_ptr<T[]> items_;  // delete[] destroys the last element first
    size_t count_;
};
