#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// A number that changes whenever what it counts changes: each change takes a fresh value from one
// counter for the whole program, so that no two changes anywhere share one. The renderer compares
// them to see whether a kept picture still shows what would be drawn now.
using Revision = uint64_t;
Revision NextRevision();

// FNV-1a over the bytes of plain values: what a renderer's look or a frame's settings come to.
struct LookHash {
  uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof(v));
  }
  void Add(const std::string& text) { Bytes(text.data(), text.size()); }
};

}  // namespace engine
