// An uninitialised array for the sort's large tables, taken straight from the system
// in huge pages where it allows them: a few page faults instead of one per 4 KB.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <utility>

namespace boxtally {

template <typename T>
class LargeBuffer {
public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t count) { resize(count); }
    ~LargeBuffer() { release(); }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    // Room for count elements; what was there is not kept.
    void resize(std::size_t count) {
        if (count <= capacity_) return;
        release();
        bytes_ = count * sizeof(T);
        void* memory =
            ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        ::madvise(memory, bytes_, MADV_HUGEPAGE); // a hint only
        data_ = static_cast<T*>(memory);
        capacity_ = count;
    }

    T* data() const { return data_; }
    T& operator[](std::size_t i) const { return data_[i]; }

private:
    void release() {
        if (data_ != nullptr) ::munmap(data_, bytes_);
        data_ = nullptr;
        capacity_ = 0;
    }

    T* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace boxtally
