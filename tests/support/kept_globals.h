// Gives globals back as they were: a fixture that sets a switch or fills a
// hook table for its tests keeps them in a member, and they return when the
// fixture goes, after its TearDown and its other members. The shared test
// main fails a test that leaves one of them changed.
#pragma once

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
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) std::memcpy(it->first, it->second.data(), it->second.size());
    }
    KeptGlobals(const KeptGlobals&) = delete;
    KeptGlobals& operator=(const KeptGlobals&) = delete;

private:
    template <typename T>
    void keep(T& global) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values and tables of functions are kept");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&global);
        kept_.emplace_back(static_cast<void*>(&global), std::vector<unsigned char>(bytes, bytes + sizeof global));
    }
    std::vector<std::pair<void*, std::vector<unsigned char>>> kept_;
};
