#include "engine/render/revision.h"

#include <atomic>

namespace engine {

Revision NextRevision() {
  static std::atomic<Revision> counter{0};
  return ++counter;
}

}  // namespace engine
