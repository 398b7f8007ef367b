// Gives globals back as they were: a fixture that sets a switch or fills a
// hook table for its tests keeps them in a member, and they return when the
// fixture goes, after its TearDown and its other members. The shared test
// main fails a test that leaves one of them changed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

class KeptGlobals {
public:
    template <typename... T>
    explicit KeptGlobals(T&... globals) {
        (keep(globals), ...);
    }
    ~KeptGlobals() {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) it->give_back();
    }
    KeptGlobals(const KeptGlobals&) = delete;
    KeptGlobals& operator=(const KeptGlobals&) = delete;

private:
    // A global is kept a block at a time, and only the blocks that hold
    // something: a map layer no test has filled is megabytes of zeros the
    // program has never touched, and a copy of it, or writing it back,
    // would cost the system fresh pages in every test. A block is written
    // back only when it changed.
    static constexpr size_t kBlock = 4096;
    static inline const unsigned char kZeros[kBlock] = {};
    struct Kept {
        unsigned char* at;
        size_t size;
        std::vector<bool> filled;          // a block held something
        std::vector<unsigned char> bytes;  // the filled blocks, in order
        void give_back() const {
            size_t copied = 0;
            for (size_t i = 0, offset = 0; offset < size; ++i, offset += kBlock) {
                const size_t n = std::min(kBlock, size - offset);
                const unsigned char* was = filled[i] ? bytes.data() + copied : kZeros;
                if (filled[i]) copied += n;
                if (std::memcmp(at + offset, was, n) != 0) std::memcpy(at + offset, was, n);
            }
        }
    };
    template <typename T>
    void keep(T& global) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values and tables of functions are kept");
        Kept kept{reinterpret_cast<unsigned char*>(&global), sizeof global, {}, {}};
        for (size_t offset = 0; offset < kept.size; offset += kBlock) {
            const size_t n = std::min(kBlock, kept.size - offset);
            const bool filled = std::memcmp(kept.at + offset, kZeros, n) != 0;
            kept.filled.push_back(filled);
            if (filled) kept.bytes.insert(kept.bytes.end(), kept.at + offset, kept.at + offset + n);
        }
        kept_.push_back(std::move(kept));
    }
    std::vector<Kept> kept_;
};
